#pragma once

// The passes that complete a GEDCOM import once the whole file has been read: the pointers
// and notes of the work tables become links, document and repository references and notes;
// links the family model cannot hold are removed; the derived text fields are recomputed.

#include "gedcom/SqlDb.h"

#include <QStringList>

#include <map>

namespace sylvoran {

class ProgressService;
class TGedErrorLog;
class TTempDatabase;

class TGedCompletion {
public:
  TGedCompletion(TTempDatabase& db, TGedErrorLog& log, ProgressService* progress);

  // The two cross-reference passes over Temp2. False when the user aborted.
  bool ResolveCrossReferences();
  // A child keeps only its first family; a family keeps at most two partners: one man and one
  // woman, or two partners of the same or of unknown sex when it has no other. False on abort.
  bool CheckIntegrity();
  // Search date and place and the descriptions of every imported person and family.
  bool UpdateDescriptions();

  // The lines of the submitter record named by the header (filled by the first pass).
  const QStringList& SubmitterLines() const { return submitterLines_; }

private:
  bool Step(int row);
  void BeginSteps(int count, const QString& caption);
  void FlushOwnerNotes();
  // The statement that adds a note to a field of a source, document or repository row.
  SqlStmt& NoteStatement(const QString& table, const QString& field, const QString& key);

  TTempDatabase& db_;
  TGedErrorLog& log_;
  ProgressService* progress_;
  bool aborted_ = false;
  int stepEvery_ = 1;

  // The notes being collected for one owner.
  QByteArray ownerType_;
  int ownerCode_ = 0;
  QByteArray ownerNoteTag_;
  QStringList lines_;
  QString memo_;
  int privacy_ = 0;
  bool haveOwner_ = false;
  int nextNoteCode_ = 1;
  QStringList submitterLines_;
  SqlStmt insertNote_;
  std::map<QString, SqlStmt> noteStatements_;
};

} // namespace sylvoran
