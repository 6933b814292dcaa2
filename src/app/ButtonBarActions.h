#pragma once

#include "editor/ButtonBarLayout.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QToolBar;

namespace sylvoran {

class MainWindow;

// The button bar's buttons by name: the designed bar (the buttons put on it at start, the
// extra buttons that start hidden and a pool of spare separators), the layout the user chose
// in "Customise button bar", and the bar's place at the window's top, bottom, left or right.
class ButtonBarActions final : public QObject {
  Q_OBJECT
public:
  // Takes the buttons `bar` holds now as the designed bar's shown buttons.
  ButtonBarActions(MainWindow& window, QToolBar* bar);

  // The bar as it stands, in bar order, hidden buttons and spare separators last.
  const std::vector<BarButton>& Layout() const { return layout_; }
  // Puts the shown buttons of `layout` on the bar in its order; names it does not know are
  // ignored and buttons it lacks are left off (hidden at the end).
  void ApplyLayout(const std::vector<BarButton>& layout);

  ToolBarPosition Position() const;
  void SetPosition(ToolBarPosition at);

  // The layout and the position from the preferences (at start) and back (at close).
  void RestoreFromPreferences();
  void StoreInPreferences();

  // "Customise button bar": the dialog, and on OK the bar rebuilt, placed and sized.
  void Customise();

  // Called after the bar was moved or rebuilt (button size, ruler).
  std::function<void()> Changed;
  // Small (true) or large buttons, as the bar's pop-up shows them.
  std::function<bool()> SmallButtons;
  std::function<void(bool)> SetSmallButtons;

  // The action of a button or separator of the bar, or null.
  QAction* ActionOf(const QString& name) const;

private:
  struct Button {
    QString Name;
    QAction* Action;
    bool Separator;
  };
  QString NameOf(QAction* action) const;
  void Add(const QString& name, QAction* action, bool visible);

  MainWindow& window_;
  QToolBar* bar_;
  std::vector<Button> buttons_; // every button the bar can show
  std::vector<BarButton> layout_;
  std::vector<BarButton> designed_;
  int separators_ = 0;
};

} // namespace sylvoran
