/*
 * Gives the window's actions their icons from two tables. One table lists commands, reached
 * through CommandActions by their Cmd id; the other lists View items, found by object name among
 * the window's child actions. Every icon name goes through ThemeIcon, which uses an SVG of that
 * name in the data folder's "icons" folder as the fallback for the desktop theme. ApplyIcons
 * reaches only actions and button bars that already exist when it runs, and sets every button bar
 * it finds to show icons without text.
 */
#include "app/AppIcons.h"

#include "editor/CommandId.h"
#include "editor/ui/CommandActions.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QToolBar>
#include <QWidget>

namespace sylvoran {

QIcon ThemeIcon(const QString& name, const QString& dataFolder) {
  const QString file = QDir(dataFolder).filePath(QStringLiteral("icons/%1.svg").arg(name));
  // When the file is missing the fallback is a null icon, so a name that neither the theme nor the
  // folder has ends up with no icon.
  const QIcon fallback = QFileInfo::exists(file) ? QIcon(file) : QIcon();
  // Names of our own start with the program's name and are never looked up in a theme.
  if (name.startsWith(QLatin1String("sylvoran-"))) {
    return fallback;
  }
  // QIcon::fromTheme returns the fallback when the current theme has no icon of that name.
  return QIcon::fromTheme(name, fallback);
}

namespace {

struct CommandIcon {
  Cmd Id;
  const char* Name;
};

// Each Cmd listed here needs an action in CommandActions, because ApplyIcons calls setIcon on
// Action(c.Id) directly.
constexpr CommandIcon kCommandIcons[] = {
    {Cmd::New, "document-new"},
    {Cmd::Open, "document-open"},
    {Cmd::Save, "document-save"},
    {Cmd::SaveAs, "document-save-as"},
    {Cmd::Print, "document-print"},
    {Cmd::PdfFile, "sylvoran-export-pdf"},
    {Cmd::Undo, "edit-undo"},
    {Cmd::Redo, "edit-redo"},
    {Cmd::Cut, "edit-cut"},
    {Cmd::Copy, "edit-copy"},
    {Cmd::Paste, "edit-paste"},
    {Cmd::Delete, "edit-delete"},
    {Cmd::SelectAll, "edit-select-all"},
    {Cmd::FindText, "edit-find"},
    {Cmd::ToolPointer, "sylvoran-tool-pointer"},
    {Cmd::ToolLine, "sylvoran-tool-line"},
    {Cmd::ToolEllipse, "sylvoran-tool-ellipse"},
    {Cmd::ToolRoundRect, "sylvoran-tool-round-rectangle"},
    {Cmd::ToolRectangle, "sylvoran-tool-rectangle"},
    {Cmd::ToolText, "sylvoran-tool-text"},
    {Cmd::ToolRightLine, "sylvoran-tool-right-angled-line"},
    {Cmd::ToolSelectPages, "sylvoran-tool-select-pages"},
    {Cmd::ToolCurvedLine, "sylvoran-tool-curved-line"},
    {Cmd::Group, "object-group"},
    {Cmd::Ungroup, "object-ungroup"},
    {Cmd::Unjoin, "sylvoran-unjoin"},
    {Cmd::SnapToGrid, "sylvoran-snap-to-grid"},
    {Cmd::EnlargeText, "sylvoran-enlarge-text"},
};

struct NamedIcon {
  const char* ObjectName;
  const char* Name;
};

// Matched by object name: one entry can reach several actions of that name, and a name with no
// action is skipped.
constexpr NamedIcon kNamedIcons[] = {
    {"ZoomInItem", "zoom-in"},
    {"ZoomOutItem", "zoom-out"},
    {"NormalItem", "zoom-original"},
    {"WholeChartItem", "zoom-fit-best"},
    {"Colourpalette1", "sylvoran-colour-palette"},
    {"Nav1", "sylvoran-chart-view-control"},
    {"Ruler1", "sylvoran-ruler"},
    {"Magnifier1", "sylvoran-magnifier"},
    {"Displaypagebreaks1", "sylvoran-page-breaks"},
    {"Coordinates1", "sylvoran-status-bar"},
};

} // namespace

void ApplyIcons(QWidget* window, CommandActions& actions, const QString& dataFolder) {
  for (const CommandIcon& c : kCommandIcons) {
    actions.Action(c.Id)->setIcon(ThemeIcon(QString::fromLatin1(c.Name), dataFolder));
  }
  for (const NamedIcon& n : kNamedIcons) {
    for (QAction* a : window->findChildren<QAction*>(QString::fromLatin1(n.ObjectName))) {
      a->setIcon(ThemeIcon(QString::fromLatin1(n.Name), dataFolder));
    }
  }
  // This covers every button bar under the window, including ones that neither table mentions.
  for (QToolBar* bar : window->findChildren<QToolBar*>()) {
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
}

} // namespace sylvoran
