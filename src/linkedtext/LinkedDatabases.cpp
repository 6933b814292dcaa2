/*
 * Supplies the linked databases window with its list lines, the check that enables Replace, and
 * the replacement itself.
 */
#include "linkedtext/LinkedDatabases.h"

#include "document/ChartDocument.h"

#include <QFileInfo>

namespace sylvoran {

QString LinkedDatabaseLine(const TDBLink& link) {
  return link.FileName + QStringLiteral(" (") + QString::number(link.UseCount) + u')';
}

bool IsFamilyFileName(const QString& name) {
  return name.trimmed().toLower().endsWith(QLatin1String(".fdb"));
}

// Names are compared trimmed and lower-cased, so " Tree.FDB" and "tree.fdb" count as the same file
// and cannot replace each other.
bool CanReplaceDatabase(const TDBLink& entry, const QString& newName) {
  if (!IsFamilyFileName(entry.FileName) || !IsFamilyFileName(newName))
    return false;
  const QFileInfo info(newName.trimmed());
  return info.exists() && info.isFile() &&
         newName.trimmed().toLower() != entry.FileName.trimmed().toLower();
}

bool ReplaceDatabase(ChartDocument& document, int index, const QString& newName) {
  if (index < 0 || size_t(index) >= document.DatabaseList().size() ||
      !CanReplaceDatabase(document.DatabaseList()[size_t(index)], newName))
    return false;
  // The entry is stored with an absolute path, whatever form the user typed.
  const QString name = QFileInfo(newName.trimmed()).absoluteFilePath();
  // Recorded as an undo step before the entry changes.
  document.CopyElementList(uaTreeLink, name);
  document.DatabaseList()[size_t(index)].FileName = name;
  return true;
}

} // namespace sylvoran
