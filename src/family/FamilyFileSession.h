#pragma once

#include "family/FamilySource.h"

#include <QString>

#include <memory>

namespace sylvoran {

class JetFamilySource;
class MessageService;

// The three tree imports: 0 descendant tree, 1 ancestral tree, 2 wheel chart.
enum class ImportKind : int { Descendant = 0, Ancestral = 1, Wheel = 2 };

// The program-wide state of the family file: the one open connection, the current family
// file, its version and default media folder, the root record number of the last root
// selection and the previous import.
class FamilyFileSession {
public:
  explicit FamilyFileSession(MessageService& messages);
  ~FamilyFileSession();
  FamilyFileSession(const FamilyFileSession&) = delete;
  FamilyFileSession& operator=(const FamilyFileSession&) = delete;

  // Makes `path` the current family file and opens its tables: with `openAllTables` every
  // table the tree builders use (with "tblEX" from version 8), otherwise the settings table
  // and the people, marriage and event tables. Another file than the current one (compared
  // as canonical paths) closes the connection first and forgets the root record number and
  // the previous import. A file that cannot be opened, or lacks a table, leaves no current
  // family file and shows "%s is not a valid Olbran family file." (a connection failure only
  // when not `quiet`).
  bool OpenOlbranDatabase(const QString& path, bool openAllTables, bool quiet);

  // Full path of the open family file; empty when none is open or the last open failed.
  const QString& CurrentFamilyFile() const { return current_; }
  // The open file (null when none).
  JetFamilySource* Source() const;
  int Version() const;
  QString DefaultMediaFolder() const;

  // The "IDIR" of the last root selection; -1 when none.
  RecordId RootRecordNumber() const { return root_; }
  void SetRootRecordNumber(RecordId idir) { root_ = idir; }

  // The previous import. An empty file name disables it.
  void SetPrevImport(const QString& fileName, ImportKind kind);
  bool PrevImportEnabled() const { return !prevFile_.isEmpty(); }
  ImportKind PrevImportKind() const { return prevKind_; }
  const QString& PrevImportFileName() const { return prevFile_; }
  // "descendant tree from MyTree.fdb"; empty when disabled.
  QString PrevImportText() const;
  // The menu caption: the text with its first letter upper-cased, or "(Previous import)".
  QString PrevImportCaption() const;
  // The button hint: "Import " and the text, or "Previous import".
  QString PrevImportHint() const;
  // The root-selection dialog's caption for a kind: "Import descendant tree from MyTree.fdb".
  QString RootDialogCaption(ImportKind kind) const;

  // The progress maximum of a tree import: the rows of "tblIR" divided by 4, at least 1.
  int ProgressMaximum() const;

  // "descendant tree", "ancestral tree", "wheel chart".
  static QString KindWord(ImportKind kind);
  // Two paths name the same file: equal canonical paths (equal absolute paths when a file
  // does not exist). Letter case counts.
  static bool SameFile(const QString& a, const QString& b);

private:
  void Close();
  bool Fail(const QString& path);

  MessageService& messages_;
  std::unique_ptr<JetFamilySource> source_;
  QString connected_; // canonical path of the open connection
  QString current_;
  RecordId root_ = -1;
  QString prevFile_;
  ImportKind prevKind_ = ImportKind::Descendant;
};

} // namespace sylvoran
