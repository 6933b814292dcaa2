#pragma once

// The box-text templates: the engine that fills a template such as
// "b. <BirthD> <'LocationBirth>" from a record of the family data, the "Replace text" rules
// applied to the result, and the text of a linked text element.

#include "dates/DateSettings.h"
#include "family/FamilySource.h"
#include "settings/ImportOptions.h"
#include "settings/Preferences.h"

#include <QString>

#include <vector>

namespace sylvoran {

struct TTreeLink;

// A friendly prefix of a lookup reference ("<'LocationBirth>") and the field-name prefix it
// stands for ("IDLR").
struct TFriendlyPrefix {
  QStringView Friendly;
  QStringView Field;
};

// The eight friendly prefixes, in the order of the Preferences field list.
const std::vector<TFriendlyPrefix>& FriendlyPrefixes();

// What a reference between "<" and ">" names.
struct TFieldReference {
  QString Field;         // the field name of the record's table ("IDLRBirth")
  bool Capitals = false; // the value is written in capitals
  bool Valid = false;    // a lookup reference whose prefix is not one of the friendly ones is not
};

// Maps a reference name to its field: a plain name names the field itself and asks for
// capitals when it has letters and none of them is lower case ("<SURNAME>"); a name that begins
// with an apostrophe starts with a friendly prefix (the longest that matches, letter case
// ignored) followed by the rest of the field name, and asks for capitals when that prefix is
// written in capitals ("<'LOCATIONBIRTH>").
TFieldReference ResolveReference(const QString& name);

// The name a field is shown under in the Preferences field list: "ID", one of the codes AR, ER,
// ET, IR, LR, MR, MS, TR and more letters become an apostrophe, the friendly prefix and the
// rest ("IDLRBirth" is shown as "'LocationBirth"); every other name is shown unchanged.
QString FriendlyFieldName(const QString& field);

// The field names a data type's references may use: the columns of the type's table
// ("tblIR" for the names and person details, "tblMR" for the marriage texts, "tblER" for
// events, "tblAR" for addresses).
QString TemplateTable(int templateType);

// Applies the replacement rules in order. Each rule replaces every occurrence of its find text
// (case sensitive or not), scanning on after the inserted replacement, so that a replacement
// that contains its own find text does not loop. A rule with an empty find text is skipped.
QString ApplyReplacements(const QString& text, const std::vector<TReplacement>& rules);

// The switches of the root-selection dialog that the box texts depend on.
struct TBoxTextPrivacy {
  bool KeepBirthsPrivate = false; // "&Keep births private": no birth or christening of the living
  bool PrivateRecords = false;    // "Private records": private addresses are shown too
};

// Fills templates from the records of one family data source.
class TBoxTextEngine {
public:
  TBoxTextEngine(const FamilySource& source, const ImportOptions& options,
                 const DateSettings& dates, const ReplaceSettings& replace,
                 TBoxTextPrivacy privacy);

  // The template engine. `record` is the row the references are read from; a null record gives
  // empty values. See the .cpp for the walk.
  QString FillTemplate(const QString& templ, const FamilyRecord& record) const;

  // The text of a link: the record of the link's table ("tblIR" by "IDIR", "tblMR" by "IDMR",
  // "tblER" by "IDER") filled with the link's template, then the replacement rules when
  // importing with "R&eplace during import" or updating with "Replace during &update". Any other
  // table, or a record that is not found, gives an empty text. The link's database index is
  // the caller's business: this engine reads the source it was made with.
  QString LinkText(const TTreeLink& link, bool updating) const;

  // The text of a template line list as the links store it: the lines joined by "\r\n".
  static QString TemplateText(const QStringList& lines);

  const FamilySource& Source() const { return source_; }
  const ImportOptions& Options() const { return options_; }

private:
  QString ReferenceValue(const QString& name, const FamilyRecord& record, int depth) const;
  QString FieldValue(const QString& field, const FamilyRecord& record, int depth) const;
  QString Fill(const QString& templ, const FamilyRecord& record, int depth) const;

  const FamilySource& source_;
  ImportOptions options_;
  DateSettings dates_;
  ReplaceSettings replace_;
  TBoxTextPrivacy privacy_;
};

} // namespace sylvoran
