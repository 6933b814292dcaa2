#pragma once

#include "editor/CommandId.h"
#include "editor/CommandStates.h"

#include <QObject>
#include <array>

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class QWidget;

namespace sylvoran {

class CommandTable;

// The menu items, pop-up twins and buttons of the commands, made from the command table:
// every item runs its command through the table, and Apply sets all of them from one
// computed command state. A menu item and its button are one QAction, so they mirror each
// other; a pop-up twin is a second action with the same handler.
class CommandActions final : public QObject {
  Q_OBJECT
public:
  CommandActions(CommandTable& table, QWidget* owner);

  // The main menu item (with its shortcut and button hint), made at its first use.
  QAction* Action(Cmd id);
  // The pop-up twin, made at its first use.
  QAction* PopupAction(Cmd id);
  // A submenu whose item state is kept here (Pattern, Align, the pop-up's Format).
  void SetSubmenu(Cmd id, QMenu* menu, bool popup);

  // The editing menus of the main window, and the drawing area's pop-up menu.
  void FillEditMenu(QMenu* menu);
  void FillFormatMenu(QMenu* menu);
  void FillToolsMenu(QMenu* menu);
  void FillOptionsMenu(QMenu* menu);
  void FillPopupMenu(QMenu* menu);
  // The tool and editing buttons of the button bar.
  void AddButtons(QToolBar* bar);

  // Enabled, checked and visible states, captions and hints.
  void Apply(const CommandStates& states);

private:
  QAction* Make(Cmd id, bool popup);
  QActionGroup* Group(int radioGroup);

  CommandTable& table_;
  QWidget* owner_;
  std::array<QAction*, kCommandCount> main_{};
  std::array<QAction*, kCommandCount> popup_{};
  std::array<QMenu*, kCommandCount> mainMenus_{};
  std::array<QMenu*, kCommandCount> popupMenus_{};
  std::array<QActionGroup*, 4> groups_{};
};

} // namespace sylvoran
