#pragma once

// The check of a box-text template made when the user leaves the template box of the
// Preferences window.

#include <QString>
#include <QStringList>

namespace sylvoran {

class MessageService;

struct TTemplateCheck {
  bool Ok = true;
  // Why it is not: "Unexpected \"<\" found in \"...\"", "Unexpected \">\" found in \"...\"" or
  // "Unknown field \"<...>\"".
  QString Detail;
  // The template as it is stored when it is valid: without an empty last line.
  QStringList Lines;
};

// Checks a template. `fields` are the names of the columns of the data type's table; a
// reference must name one of them (letter case ignored, lookup references through their
// friendly prefix). With no fields given, only the brackets are checked. A "<" inside a
// reference, a ">" outside one and a reference still open at the end are faults; the first two
// quote ten characters of the template from four before the fault.
TTemplateCheck CheckTemplate(const QStringList& lines, const QStringList& fields);

// Shows the Warning "Format invalid" with the detail under it.
void ShowTemplateError(MessageService& messages, const QString& detail);

} // namespace sylvoran
