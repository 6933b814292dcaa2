#pragma once

// The record mapper: turns the GEDCOM lines the reader places in the grammar into rows of the
// temporary database. Pointers between records and all notes are written into three work
// tables (Temp1: record identifiers and codes; Temp2: pending links; Temp3: note texts) that
// the completion passes resolve once the whole file has been read.

#include "dates/DateSettings.h"
#include "gedcom/GedImportOptions.h"
#include "gedcom/GedReader.h"
#include "gedcom/TempDatabase.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace sylvoran {

struct GedCodeRule;
enum class GedRule : uint8_t;

// The next code of one kind of record and how many the import made.
struct TNextCode {
  QByteArray Tag;
  int Next = 1;  // the next code to give
  int First = 1; // Next when the import began
  int Count = 0; // records of this kind the import made
};

// Asked at the first record of an interactive import: the options window with the file's
// header lines; the code page list is enabled when the header names IBMPC or ASCII. False
// cancels the import.
using GedOptionsQuestion = std::function<bool(
    GedImportOptions& options, const QStringList& headerLines, bool codePageEnabled)>;

class TGedMapper final : public GedLineSink {
public:
  TGedMapper(TTempDatabase& db, GedImportOptions& options, const DateSettings& dates);
  ~TGedMapper() override;

  // Creates the work tables and reads the next free codes. False on a database error.
  bool Begin();
  // Writes whatever is still pending at the end of the file: the held-back name, name pieces,
  // the note and the record being filled.
  void Finish(TGEDReader& reader);
  // Drops the work tables.
  void DropWorkTables();

  void ProcessTag(TGEDReader& reader, const TGmrNode& node) override;

  void SetInteractive(bool on) { interactive_ = on; }
  // The version the file is read as ("GEDCOM 7.0"): the first line of the header list.
  void SetVersionText(const QString& text) { versionText_ = text; }
  GedOptionsQuestion AskOptions;

  // What the import found.
  bool Cancelled() const { return cancelled_; }
  const QStringList& HeaderList() const { return headerList_; }
  const QString& SourceSystem() const { return sourceSystem_; }
  const std::vector<TNextCode>& NextCodes() const { return nextCodes_; }
  bool CodePageEnabled() const { return codePageEnabled_; }

  // A GEDCOM date put into the form the date parser reads: "(text)" becomes the phrase
  // "'text", a leading ABT, AFT, BEF or EST stays the qualifier, "B.C." becomes " BC", a double
  // year "1749/50" keeps 1749, and a missing day or month is filled with "??" and "???".
  static QString NormalizeGedcomDate(const QString& value);

  // True for every action code the mapper knows (the grammar may carry only these).
  static bool IsKnownCode(int code);
  // Codes that do not end a pending note.
  static bool KeepsNoteOpen(int code);

private:
  struct RowBuffer;
  enum class RecKind { None, Person, Family, Document, Repository };

  // Steps of one line.
  void FirstRecord(TGEDReader& reader);
  void StartRecord(TGEDReader& reader, const QByteArray& tag, const QByteArray& x);
  void EndRecord();
  void FillPersonSearchFields(RowBuffer& row);
  void AddPointer(TGEDReader& reader, const TGmrNode& node);
  void NoteLine(TGEDReader& reader, const QString& value);
  void Continuation(TGEDReader& reader, const QString& value);
  void Action(TGEDReader& reader, const GedCodeRule* rule, const QString& value);

  // The actions of the rules.
  void StartHeader();
  void ChooseCharSet(TGEDReader& reader, const QString& value);
  void HeaderNote(TGEDReader& reader);
  void PathField(TGEDReader& reader, GedRule kind, const QString& value);
  void FamilyEventYes(TGEDReader& reader, const QString& value);
  void PersonEventYes(TGEDReader& reader, const QString& value);
  void NameChangeDate(TGEDReader& reader, const QString& value);
  void HoldNamePiece(const char* piece, const QString& value);
  void Nicknames(const QString& value);
  void SetSex(const QString& value);
  void FamilyRect(TGEDReader& reader, const QString& value);
  void UserFieldValue(TGEDReader& reader, const QString& value);
  void DefiniteLink(const QString& value);
  void SetNoteMemo(TGEDReader& reader, const QString& value);
  void SetNotePrivacy(TGEDReader& reader, const QString& value);

  // Fields.
  QString FieldForTags(const QByteArray& t1, const QByteArray& t2, const QByteArray& t3,
                       char recType);
  QString LookupUserField(char recType, const QByteArray& t1, const QByteArray& t2,
                          const QByteArray& t3);
  bool StoreText(TGEDReader& reader, const QString& field, const QString& value);
  bool StoreDate(TGEDReader& reader, const QString& field, const QString& value);
  bool StoreDateIn(TGEDReader& reader, RowBuffer& row, const QString& field, const QString& value,
                   bool firstOnly);
  void StoreYes(TGEDReader& reader, const QString& field);
  bool FieldAction(TGEDReader& reader, const QByteArray& t1, const QByteArray& t2,
                   const QByteArray& t3, char recType, bool asDate, const QString& value);
  void ReportUnmapped(TGEDReader& reader, const QByteArray& t1, const QByteArray& t2,
                      const QByteArray& t3, char recType, const QString& value);

  // Names.
  struct NameParts {
    std::optional<QString> FirstNames;
    std::optional<QString> Surname;
  };
  NameParts SplitName(const QString& value) const;
  void SetName(RowBuffer& row, const QString& value);
  void PersonName(TGEDReader& reader, const QString& value);
  RowBuffer& AddAlias();
  void WriteHeldName(TGEDReader& reader);
  void StoreNamePieces(TGEDReader& reader);

  // Notes.
  bool HasOwner() const;
  void StartNote(const QString& recordTag, const QString& identifier, const QString& noteTag,
                 const std::optional<QString>& firstLine);
  void LinkNote(TGEDReader& reader, const QString& ownerTag, int ownerCode);
  void LinkNoteToCurrent(TGEDReader& reader);
  void AddNoteLine(TGEDReader& reader, const QString& text);
  void InlineNote(TGEDReader& reader, const QString& text, const QString& noteTag = {});
  void FlushNote(TGEDReader& reader);

  // Citations and sources.
  // The rule of the SOUR line names the citation's field (none: the field of the line above).
  void StartCitation(TGEDReader& reader, const GedCodeRule* rule, const QByteArray& sourceId);
  void InlineSource(TGEDReader& reader, const GedCodeRule& rule, const QString& value);
  void SetCitationPage(const QString& value);
  void SetCitationQuay(TGEDReader& reader, const QString& value);

  bool AddTemp2(const QString& codeTag, int code, const QByteArray& tag, int order,
                const QByteArray& xrefTag, const QByteArray& xref, bool definite);
  TNextCode& Codes(const char* tag);
  int TakeCode(const char* tag);
  bool CodeUsed(RecKind kind, int code);

  TTempDatabase& db_;
  GedImportOptions& options_;
  const DateSettings& dates_;
  bool interactive_ = false;

  // Work table statements.
  SqlStmt insTemp1_, findTemp1_, insTemp2_, insTemp3_, setDefinite_;
  SqlStmt insCitation_, setPage_, setQuay_, insDocument_;
  SqlStmt insAlias_;
  std::map<int, SqlStmt> insertRow_;                                     // by RecKind
  std::map<int, std::shared_ptr<const TempTableColumns>> recordColumns_; // by RecKind
  std::shared_ptr<const TempTableColumns> aliasColumns_;
  // The person columns the search fields are made from; -1 when the table lacks one.
  struct PersonColumns {
    int Code = -1, FirstNames = -1, Surname = -1, BirthPlace = -1, ChristeningPlace = -1,
        SearchPlace = -1, Description = -1;
    int Birth[4] = {-1, -1, -1, -1}; // the date, its text, day number and record
    int Christening[4] = {-1, -1, -1, -1};
    int Search[4] = {-1, -1, -1, -1};
    static PersonColumns Of(const TempTableColumns& table);
  } personColumns_;
  std::shared_ptr<const TempTableColumns> ColumnsOf(RecKind kind) {
    return recordColumns_[int(kind)];
  }
  // UFields rows, read once: "P|TAG1|TAG2|TAG3" in index order.
  struct UField {
    char RecType;
    QByteArray T1, T2, T3;
    QString FieldName;
  };
  std::vector<UField> ufields_;
  QHash<QString, QString> fieldCache_;
  QHash<QByteArray, QString> tagDescriptions_; // unmapped tag paths, described

  // Mapper state.
  QString sourceSystem_;
  bool databaseWasEmpty_ = true;
  bool firstRecordDone_ = false;
  bool cancelled_ = false;
  bool codePageEnabled_ = false;
  QString currentType_;
  int currentCode_ = 0;
  RecKind currentKind_ = RecKind::None;
  QString currentField_;
  int linkOrder_ = 0;
  int citationOrder_ = 0;
  int citationLevel_ = 0;
  // What the current citation's row holds: a page that is not empty, a quality.
  bool citationHasPage_ = false;
  bool citationHasQuay_ = false;
  int nextCitationOrder_ = 1;
  int nextAliasOrder_ = 1;
  std::unique_ptr<RowBuffer> record_;               // the record being filled
  std::vector<std::unique_ptr<RowBuffer>> aliases_; // alias rows of the current person

  QString noteKey_;
  QStringList noteLines_;
  QString noteMemo_;
  int notePrivacy_ = 0;
  bool noteSplit_ = false;
  QString noteTag_;
  QString pendingMemo_;

  std::optional<QString> heldFirstNames_;
  std::optional<QString> heldSurname_;
  bool nameHeld_ = false;
  QString pendingAliasDate_;
  QString namePieces_[5]; // NPFX, GIVN, SPFX, SURN, NSFX

  struct Temp2Key {
    QString CodeTag;
    int Code = 0;
    QByteArray Tag;
    int Order = 0;
    bool Valid = false;
  } lastTemp2_;

  std::vector<TNextCode> nextCodes_;
  QStringList headerList_;
  QString versionText_;
};

} // namespace sylvoran
