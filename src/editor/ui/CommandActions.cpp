/*
 * Builds the Qt actions, menus and toolbar buttons for the editor's commands from the command
 * table's info, and pushes each command's state onto them. Each command gets at most one main
 * action and one pop-up action, made on first request and cached by command index. Every trigger
 * runs the command through the table. The fill functions and AddButtons reuse the cached main
 * action, so one QAction can stand in several menus and the toolbar at once. Apply walks every
 * command and updates only the actions and registered submenus that have been made.
 */
#include "editor/ui/CommandActions.h"

#include "chart/LineStyle.h"
#include "editor/CommandTable.h"
#include "messages/ui/WindowLanguage.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

namespace sylvoran {

namespace {

// A swatch of a fill pattern for the pattern items.
QIcon PatternIcon(int tag) {
  // A transparent 48×14 swatch; the pattern bar is 8 pixels high at y 3, leaving 3 pixels above
  // and below.
  QPixmap pixmap(48, 14);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::NoPen);
  p.setBrush(QBrush(Qt::black, ToQtBrushStyle(PatternFromTag(tag))));
  p.drawRect(QRect(0, 3, 48, 8));
  return QIcon(pixmap);
}

} // namespace

// Actions are parented to the owner widget; action groups are parented to this object.
CommandActions::CommandActions(CommandTable& table, QWidget* owner)
    : QObject(owner), table_(table), owner_(owner) {}

QActionGroup* CommandActions::Group(int radioGroup) {
  // Group 0 or a number beyond the array gives no group; a group is made on its first use.
  if (radioGroup <= 0 || radioGroup >= static_cast<int>(groups_.size())) {
    return nullptr;
  }
  if (!groups_[radioGroup]) {
    groups_[radioGroup] = new QActionGroup(this);
    // Mixed selections check no item of a group.
    groups_[radioGroup]->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  }
  return groups_[radioGroup];
}

QAction* CommandActions::Make(Cmd id, bool popup) {
  const CommandInfo& info = InfoOf(id);
  auto* action = new QAction(QString::fromUtf8(info.Caption), owner_);
  // The pop-up action takes PopupName, so the two actions of a command get separate object names.
  const char* name = popup ? info.PopupName : info.Name;
  if (name) {
    action->setObjectName(QString::fromLatin1(name));
  }
  // Only main actions get keys, so one key is not bound to two actions.
  if (!popup && info.Shortcut) {
    QList<QKeySequence> keys{QKeySequence(QString::fromLatin1(info.Shortcut))};
    if (id == Cmd::Undo) {
      keys.append(QKeySequence::Undo); // the desktop's own undo key as well
    }
    action->setShortcuts(keys);
  }
  if (info.Hint) {
    action->setToolTip(QString::fromUtf8(info.Hint));
  }
  if (info.Checkable) {
    action->setCheckable(true);
    // Pop-up checkable actions join no group, so only main actions exclude each other.
    if (!popup && info.RadioGroup > 0) {
      Group(info.RadioGroup)->addAction(action);
    }
  }
  // Commands with a nonzero pattern tag show a swatch, in menus as well.
  if (const int tag = PatternTagOfCommand(id)) {
    action->setIcon(PatternIcon(tag));
    action->setIconVisibleInMenu(true);
  }
  connect(action, &QAction::triggered, this, [this, id] { table_.Run(id); });
  return action;
}

QAction* CommandActions::Action(Cmd id) {
  // A reference into the cache, so the new action is stored there.
  QAction*& a = main_[CmdIndex(id)];
  if (!a) {
    a = Make(id, false);
  }
  return a;
}

QAction* CommandActions::PopupAction(Cmd id) {
  QAction*& a = popup_[CmdIndex(id)];
  if (!a) {
    a = Make(id, true);
  }
  return a;
}

void CommandActions::SetSubmenu(Cmd id, QMenu* menu, bool popup) {
  (popup ? popupMenus_ : mainMenus_)[CmdIndex(id)] = menu;
  const char* name = popup ? InfoOf(id).PopupName : InfoOf(id).Name;
  if (name) {
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
  }
}

void CommandActions::FillEditMenu(QMenu* m) {
  for (Cmd id : {Cmd::Undo, Cmd::Redo, Cmd::UndoHistory}) {
    m->addAction(Action(id));
  }
  m->addSeparator();
  for (Cmd id : {Cmd::Cut, Cmd::Copy, Cmd::Paste, Cmd::Delete, Cmd::SelectAll}) {
    m->addAction(Action(id));
  }
  m->addSeparator();
  for (Cmd id : {Cmd::EditText, Cmd::DatabaseLink, Cmd::UpdateText, Cmd::FindText}) {
    m->addAction(Action(id));
  }
  m->addSeparator();
  for (Cmd id : {Cmd::Group, Cmd::Ungroup, Cmd::Unjoin}) {
    m->addAction(Action(id));
  }
}

void CommandActions::FillFormatMenu(QMenu* m) {
  m->addAction(Action(Cmd::Font));
  // This submenu is not registered through SetSubmenu, so Apply does not touch it.
  QMenu* align = m->addMenu(tr("Text &align"));
  align->setObjectName(QStringLiteral("TextAlignMenu"));
  for (Cmd id : {Cmd::TextAlignLeft, Cmd::TextAlignCentre, Cmd::TextAlignRight}) {
    align->addAction(Action(id));
  }
  m->addAction(Action(Cmd::WordWrap));
  m->addAction(Action(Cmd::TextRotation));
  m->addSeparator();
  m->addAction(Action(Cmd::LineStyle));
  QMenu* pattern = m->addMenu(QString::fromUtf8(InfoOf(Cmd::PatternMenu).Caption));
  SetSubmenu(Cmd::PatternMenu, pattern, false);
  // Pattern tags run from 1 to 8.
  for (int tag = 1; tag <= 8; ++tag) {
    pattern->addAction(Action(CommandOfPatternTag(tag)));
  }
  m->addSeparator();
  m->addAction(Action(Cmd::RepeatFormat));
  m->addAction(Action(Cmd::GetStyles));
  m->addSeparator();
  for (Cmd id : {Cmd::SendToBack, Cmd::BringToFront, Cmd::SendBackward, Cmd::BringForward}) {
    m->addAction(Action(id));
  }
  QMenu* alignMenu = m->addMenu(QString::fromUtf8(InfoOf(Cmd::AlignMenu).Caption));
  SetSubmenu(Cmd::AlignMenu, alignMenu, false);
  for (Cmd id : {Cmd::AlignLeft, Cmd::AlignCentre, Cmd::AlignRight}) {
    alignMenu->addAction(Action(id));
  }
  alignMenu->addSeparator();
  for (Cmd id : {Cmd::AlignTop, Cmd::AlignMiddle, Cmd::AlignBottom}) {
    alignMenu->addAction(Action(id));
  }
  alignMenu->addSeparator();
  for (Cmd id : {Cmd::SpaceHorizontal, Cmd::SpaceVertical, Cmd::CentreArcs}) {
    alignMenu->addAction(Action(id));
  }
  m->addSeparator();
  m->addAction(Action(Cmd::ScaleToFit));
}

void CommandActions::FillToolsMenu(QMenu* m) {
  // Tools 0 to 8: nine actions, the same ones AddButtons puts on the toolbar.
  for (int tool = 0; tool <= 8; ++tool) {
    m->addAction(Action(CommandOfTool(tool)));
  }
}

void CommandActions::FillOptionsMenu(QMenu* m) {
  m->addAction(Action(Cmd::SnapToGrid));
  m->addAction(Action(Cmd::EnlargeText));
}

void CommandActions::FillPopupMenu(QMenu* m) {
  for (Cmd id : {Cmd::Undo, Cmd::Redo}) {
    m->addAction(PopupAction(id));
  }
  m->addSeparator();
  for (Cmd id : {Cmd::Cut, Cmd::Copy, Cmd::Paste, Cmd::Delete, Cmd::SelectAll}) {
    m->addAction(PopupAction(id));
  }
  m->addSeparator();
  for (Cmd id : {Cmd::EditText, Cmd::DatabaseLink, Cmd::Group, Cmd::Ungroup, Cmd::Unjoin}) {
    m->addAction(PopupAction(id));
  }
  m->addSeparator();
  QMenu* format = m->addMenu(QString::fromUtf8(InfoOf(Cmd::FormatMenu).Caption));
  SetSubmenu(Cmd::FormatMenu, format, true);
  format->addAction(PopupAction(Cmd::Font));
  for (Cmd id : {Cmd::TextAlignLeft, Cmd::TextAlignCentre, Cmd::TextAlignRight}) {
    format->addAction(PopupAction(id));
  }
  format->addAction(PopupAction(Cmd::WordWrap));
  format->addAction(PopupAction(Cmd::TextRotation));
  format->addAction(PopupAction(Cmd::LineStyle));
  QMenu* pattern = format->addMenu(QString::fromUtf8(InfoOf(Cmd::PatternMenu).Caption));
  SetSubmenu(Cmd::PatternMenu, pattern, true);
  for (int tag = 1; tag <= 8; ++tag) {
    pattern->addAction(PopupAction(CommandOfPatternTag(tag)));
  }
  // Repeat format goes back to the top level of the pop-up menu, not into the Format submenu.
  m->addAction(PopupAction(Cmd::RepeatFormat));
  m->addSeparator();
  for (Cmd id : {Cmd::SendToBack, Cmd::BringToFront, Cmd::SendBackward, Cmd::BringForward}) {
    m->addAction(PopupAction(id));
  }
  QMenu* align = m->addMenu(QString::fromUtf8(InfoOf(Cmd::AlignMenu).Caption));
  SetSubmenu(Cmd::AlignMenu, align, true);
  // Unlike the main Align menu, this list has no separators.
  for (Cmd id : {Cmd::AlignLeft, Cmd::AlignCentre, Cmd::AlignRight, Cmd::AlignTop, Cmd::AlignMiddle,
                 Cmd::AlignBottom, Cmd::SpaceHorizontal, Cmd::SpaceVertical, Cmd::CentreArcs}) {
    align->addAction(PopupAction(id));
  }
}

void CommandActions::AddButtons(QToolBar* bar) {
  for (Cmd id :
       {Cmd::Undo, Cmd::Redo, Cmd::Cut, Cmd::Copy, Cmd::Paste, Cmd::Delete, Cmd::SelectAll}) {
    bar->addAction(Action(id));
  }
  bar->addSeparator();
  for (int tool = 0; tool <= 8; ++tool) {
    bar->addAction(Action(CommandOfTool(tool)));
  }
  bar->addSeparator();
  for (Cmd id :
       {Cmd::Group, Cmd::Ungroup, Cmd::Unjoin, Cmd::FindText, Cmd::SnapToGrid, Cmd::EnlargeText}) {
    bar->addAction(Action(id));
  }
  // Copying the tooltip into the icon text lets a button shown as text carry the hint. Apply later
  // spots this by comparing the two.
  for (QAction* a : bar->actions()) {
    if (!a->isSeparator() && !a->toolTip().isEmpty()) {
      a->setIconText(a->toolTip());
    }
  }
}

void CommandActions::Apply(const CommandStates& states) {
  for (size_t i = 0; i < kCommandCount; ++i) {
    const CommandState& s = states.Items[i];
    // Indices 0 to kCommandCount - 1 are taken to be the command values.
    const CommandInfo& info = InfoOf(static_cast<Cmd>(i));
    // Without a caption of its own the item shows its caption in the current language.
    const QString fixed = QString::fromUtf8(info.Caption);
    if (QAction* a = main_[i]) {
      const QString caption = s.Caption.isEmpty() ? BaseCaption(a, fixed) : s.Caption;
      a->setEnabled(s.Enabled);
      if (a->isCheckable()) {
        a->setChecked(s.Checked);
      }
      a->setText(caption);
      if (!s.Hint.isEmpty()) {
        // Compared before the tooltip changes, so the icon text follows the hint only where it
        // mirrored the old tooltip.
        const bool buttonShowsHint = a->iconText() == a->toolTip();
        a->setToolTip(s.Hint);
        if (buttonShowsHint) {
          a->setIconText(s.Hint);
        }
      }
    }
    if (QAction* a = popup_[i]) {
      // Only pop-up actions are hidden by PopupVisible; main actions are only disabled.
      a->setVisible(s.PopupVisible);
      a->setEnabled(s.Enabled);
      if (a->isCheckable()) {
        a->setChecked(s.Checked);
      }
      a->setText(s.Caption.isEmpty() ? BaseCaption(a, fixed) : s.Caption);
    }
    if (QMenu* m = mainMenus_[i]) {
      m->menuAction()->setEnabled(s.Enabled);
    }
    // A pop-up submenu is both enabled and shown from its command's state.
    if (QMenu* m = popupMenus_[i]) {
      m->menuAction()->setEnabled(s.Enabled);
      m->menuAction()->setVisible(s.PopupVisible);
    }
  }
}

} // namespace sylvoran
