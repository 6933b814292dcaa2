#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

class QAction;
class QTimer;
class QMenu;
class QToolBar;
class QWidget;

namespace sylvoran {

class ButtonBarActions;
class MainWindow;
class TMagnifierForm;
class TNavControl;
class TPalette;
class TRulerForm;
class THistoryForm;
struct PaletteState;

// The View menu's tool windows and bars: the chart view control, the ruler, the magnifier and
// the colour palette, the button bar and status bar toggles, the button bar's pop-up and the
// "Whole chart" zoom; also the undo history window and "Get visual styles".
class ViewToolWindows final : public QObject {
  Q_OBJECT
public:
  explicit ViewToolWindows(MainWindow& window);

  TNavControl* Nav() const { return nav_; }
  TRulerForm* Ruler() const { return ruler_; }
  TMagnifierForm* Magnifier() const { return magnifier_; }
  TPalette* Palette() const { return palette_; }
  ButtonBarActions* ButtonBar() const { return buttonBar_; }
  QAction* Toggle(const char* objectName) const;

  // The zoom changed: the chart view control shows it.
  void ZoomChanged();
  // The view scrolled or was repainted: the magnifier follows.
  void ViewChanged();
  // The command state changed: the palette shows its caption and colours.
  void ShowPalette(const PaletteState& state);
  // A long operation runs: the tool windows are disabled.
  void SetBusy(bool busy);
  // The status text for a drawing-area pixel while the ruler is shown; none otherwise.
  std::optional<QString> RulerStatus(QPoint pixel) const;

  // Small or large buttons (24 or 16 pixel icons).
  void SetSmallButtons(bool small);
  bool SmallButtons() const { return small_; }

  // Remembers and restores the tool windows' places in the preferences.
  void StorePlaces();
  void RestorePlaces();
  // Opens the chart view control and the palette when they were open at the last close; puts
  // the button bar and the status bar back as they were.
  void RestoreVisibility();

  // How long after a tool window stops moving its place is written to the settings.
  static constexpr int kSavePlacesDelayMs = 1000;

  // The main window was minimized: the magnifier, the chart view control and the palette hide,
  // and those that were shown come back when it is restored.
  void MainWindowMinimized(bool minimized);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateWindows();
  void CreateMenuItems();
  void ToggleWindow(QWidget* w, QAction* action, bool on);
  void ButtonBarPopup(QPoint at);
  void ScrollBy(int direction);
  void JoystickTick(QPoint offset);
  void UndoHistory();
  void ScaleToFit();
  void GetVisualStyles();

  MainWindow& window_;
  TNavControl* nav_ = nullptr;
  TRulerForm* ruler_ = nullptr;
  TMagnifierForm* magnifier_ = nullptr;
  TPalette* palette_ = nullptr;
  QAction* navAction_ = nullptr;
  QAction* rulerAction_ = nullptr;
  QAction* magnifierAction_ = nullptr;
  QAction* paletteAction_ = nullptr;
  QAction* buttonBarAction_ = nullptr;
  QAction* statusBarAction_ = nullptr;
  QAction* hideAction_ = nullptr;
  QAction* largeAction_ = nullptr;
  QAction* smallAction_ = nullptr;
  ButtonBarActions* buttonBar_ = nullptr;
  bool small_ = false;
  bool placed_ = false;
  QTimer* saveTimer_ = nullptr;
  std::vector<QWidget*> hiddenByMinimize_; // the tool windows to show again on restore
  bool minimizing_ = false;
};

} // namespace sylvoran
