#pragma once

// What the database link dialog decides, without the dialog: the record kinds with their
// texts, the record shown for a number, the field list, the check of an import format, and
// storing the edited link in the chart as one undo step.

#include "chart/ChartText.h"
#include "document/ChartState.h"
#include "family/FamilySource.h"
#include "settings/ImportOptions.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sylvoran {

class ChartDocument;
struct DateSettings;

enum class LinkRecordKind : int { Person = 0, Family = 1, Event = 2 };

// The texts and tables of a record kind.
struct LinkKindInfo {
  QString SelectHint; // "Select person"
  QString CodeLabel;  // "Person &RIN"
  QString RecordLabel;
  QString Table;              // "tblIR"
  QStringList DataTypes;      // "Name", "Child's name", "Person details"
  std::vector<int> Templates; // the import template of each data type
  bool CanSelect = true;      // "&Select" is offered
};
const LinkKindInfo& KindInfo(LinkRecordKind kind);

// The kind a stored table name stands for: "tblIR" person, "tblMR" family, any other event.
LinkRecordKind KindOfTable(const QString& table);

// The fields offered for dragging: every field of the kind's table whose name does not begin
// with "~", under its display name, sorted. Empty when there is no source.
QStringList LinkFieldList(const FamilySource* source, LinkRecordKind kind);

// The text that names the record `id` of the kind in the family file, or nothing when the
// record is not there or cannot be read.
std::optional<QString> LinkRecordDisplay(const FamilySource& source, LinkRecordKind kind,
                                         RecordId id, const DateSettings& dates);

// The result of checking an import format against the fields of a table.
struct FormatCheck {
  bool Ok = true;
  QString Detail; // what is wrong; may be empty for a reference left open at the end
};
// Removes an empty last line of the format (the dialog shows the trimmed format afterwards).
QString TrimFormat(const QString& format);
// Checks every "<...>" reference of the format: nesting, a stray ">" and unknown fields.
FormatCheck CheckImportFormat(const QString& format, const QStringList& tableFields);

// The link as the dialog left it.
struct LinkChoice {
  // Index into the chart's databases; -1 for none. Equal to the list's size for a file added
  // with "&Browse", whose name is then `NewDatabase`.
  int DatabaseIndex = -1;
  QString NewDatabase;
  LinkRecordKind Kind = LinkRecordKind::Person;
  int32_t RecordId = 0;
  QString ImportFormat;
  bool Locked = false;
};

// Stores the edited link of `text` as the undo step "tree link" (the text as description):
// the old database's use count goes down, a database added with "&Browse" is appended, the
// chosen one's count goes up. The text itself changes at the next update. Marks nothing
// modified: the caller does.
void ApplyTreeLink(ChartDocument& document, TChartText& text, const LinkChoice& choice);

} // namespace sylvoran
