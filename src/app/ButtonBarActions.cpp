/*
 * Keeps a register of the actions the main button bar can show, each under its own name, together
 * with the order and visibility in which they are shown. The constructor takes the bar's current
 * actions as shown, adds the hidden extras and the spare separators, and saves that layout as the
 * designed one. ApplyLayout rebuilds the bar from a layout, which RestoreFromPreferences and
 * Customise supply. SetPosition moves the bar to a window edge. Both call Changed when they are
 * done.
 */
#include "app/ButtonBarActions.h"

#include "app/MainWindow.h"
#include "editor/CommandId.h"
#include "editor/ui/CommandActions.h"
#include "editor/ui/CustomButtonForm.h"
#include "settings/Preferences.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace sylvoran {

namespace {

// Buttons that are not commands of the command table, by their item's name.
struct NamedButton {
  const char* ItemName;
  const char* ButtonName;
};
// Translates item object names into the button names that layouts store.
constexpr NamedButton kNamedButtons[] = {
    {"Displaypagebreaks1", "PageBreaksBtn"},
    {"Colourpalette1", "PaletteBtn"},
    {"Nav1", "NavBtn"},
    {"Coordinates1", "CoordBtn"},
    {"Ruler1", "RulerBtn"},
    {"Magnifier1", "MagBtn"},
    {"PDFfile1", "PDFBtn"},
};

// The extra buttons: on the designed bar, hidden until the user drags them onto it.
constexpr Cmd kExtraCommands[] = {Cmd::New, Cmd::Open, Cmd::Save, Cmd::PdfFile};
// Each item is looked up by object name in the window; an item that is not there is skipped.
constexpr const char* kExtraItems[] = {"Colourpalette1", "Nav1", "Ruler1", "Magnifier1",
                                       "Coordinates1"};
// Spare separators, for the "<space>" entry of the customising dialog.
constexpr int kSpareSeparators = 6;

Qt::ToolBarArea AreaOf(ToolBarPosition at) {
  switch (at) {
  case ToolBarPosition::Bottom:
    return Qt::BottomToolBarArea;
  case ToolBarPosition::Left:
    return Qt::LeftToolBarArea;
  case ToolBarPosition::Right:
    return Qt::RightToolBarArea;
  case ToolBarPosition::Top:
    break;
  }
  return Qt::TopToolBarArea;
}

} // namespace

ButtonBarActions::ButtonBarActions(MainWindow& window, QToolBar* bar)
    : QObject(&window), window_(window), bar_(bar) {
  for (QAction* a : bar_->actions()) {
    if (a->isSeparator()) {
      // Separators are named in bar order, and the counter carries on into the spares: with three
      // separators on the bar, the spares are Separator4 to Separator9.
      a->setObjectName(QStringLiteral("Separator%1").arg(++separators_));
      Add(a->objectName(), a, true);
    } else {
      Add(NameOf(a), a, true);
    }
  }
  CommandActions& actions = window_.Actions();
  for (Cmd id : kExtraCommands) {
    QAction* a = actions.Action(id);
    if (id == Cmd::PdfFile) {
      a->setToolTip(tr("Export PDF"));
    }
    Add(NameOf(a), a, false);
  }
  for (const char* item : kExtraItems) {
    if (QAction* a = window_.findChild<QAction*>(QString::fromLatin1(item))) {
      Add(NameOf(a), a, false);
    }
  }
  for (int i = 0; i < kSpareSeparators; ++i) {
    auto* a = new QAction(bar_);
    a->setSeparator(true);
    a->setObjectName(QStringLiteral("Separator%1").arg(++separators_));
    Add(a->objectName(), a, false);
  }
  // The designed layout is the base onto which stored preferences are applied.
  designed_ = layout_;
}

void ButtonBarActions::Add(const QString& name, QAction* action, bool visible) {
  const auto known = std::find_if(buttons_.begin(), buttons_.end(),
                                  [&](const Button& b) { return b.Name == name; });
  // The first action added under a name wins. So a command that is already on the bar keeps its
  // shown state when it comes round again among the extras.
  if (name.isEmpty() || known != buttons_.end()) {
    return; // one button per name
  }
  buttons_.push_back({name, action, action->isSeparator()});
  layout_.push_back({name, action->isSeparator(), visible});
}

QString ButtonBarActions::NameOf(QAction* action) const {
  // The name comes from the widget action's widget if there is one, then from the named-button
  // table, then from the command table's button name for the item, and otherwise from the item's
  // own name.
  if (auto* w = qobject_cast<QWidgetAction*>(action); w && w->defaultWidget()) {
    return w->defaultWidget()->objectName();
  }
  const QString item = action->objectName();
  for (const NamedButton& n : kNamedButtons) {
    if (item == QLatin1String(n.ItemName)) {
      return QString::fromLatin1(n.ButtonName);
    }
  }
  for (size_t i = 0; i < kCommandCount; ++i) {
    const CommandInfo& info = InfoOf(static_cast<Cmd>(i));
    if (info.ButtonName && info.Name && item == QLatin1String(info.Name)) {
      return QString::fromLatin1(info.ButtonName);
    }
  }
  return item;
}

QAction* ButtonBarActions::ActionOf(const QString& name) const {
  for (const Button& b : buttons_) {
    if (b.Name == name) {
      return b.Action;
    }
  }
  return nullptr;
}

void ButtonBarActions::ApplyLayout(const std::vector<BarButton>& layout) {
  std::vector<BarButton> next;
  // The first pass keeps known names in the given order and drops unknown or repeated ones. The
  // second pass appends every remaining button as hidden, so the result lists each registered
  // button exactly once.
  for (const BarButton& b : layout) {
    if (ActionOf(b.Name) && std::none_of(next.begin(), next.end(),
                                         [&](const BarButton& n) { return n.Name == b.Name; })) {
      next.push_back(b);
    }
  }
  for (const Button& b : buttons_) {
    if (std::none_of(next.begin(), next.end(),
                     [&](const BarButton& n) { return n.Name == b.Name; })) {
      next.push_back({b.Name, b.Separator, false});
    }
  }
  // The bar holds only its shown buttons: a hidden action would vanish from the menus too.
  bar_->clear();
  for (const BarButton& b : next) {
    if (b.Visible) {
      bar_->addAction(ActionOf(b.Name));
    }
  }
  layout_ = std::move(next);
  if (Changed) {
    Changed();
  }
}

ToolBarPosition ButtonBarActions::Position() const {
  switch (window_.toolBarArea(bar_)) {
  case Qt::BottomToolBarArea:
    return ToolBarPosition::Bottom;
  case Qt::LeftToolBarArea:
    return ToolBarPosition::Left;
  case Qt::RightToolBarArea:
    return ToolBarPosition::Right;
  default:
    return ToolBarPosition::Top;
  }
}

void ButtonBarActions::SetPosition(ToolBarPosition at) {
  if (at == Position()) {
    return;
  }
  // The bar's visibility is saved here and restored after the move, so moving it never shows or
  // hides it.
  const bool shown = !bar_->isHidden();
  // At the top the buttons come first and the zoom box gets a row of its own below them.
  QToolBar* zoom = window_.findChild<QToolBar*>(QStringLiteral("ZoomBar"));
  // Any break before the zoom bar is removed first. It is put back only when the bar goes to the
  // top ahead of a zoom bar that is also at the top.
  if (zoom && window_.toolBarBreak(zoom)) {
    window_.removeToolBarBreak(zoom);
  }
  if (at == ToolBarPosition::Top && zoom && window_.toolBarArea(zoom) == Qt::TopToolBarArea) {
    window_.insertToolBar(zoom, bar_);
    window_.insertToolBarBreak(zoom);
  } else {
    // For any other edge, or with no zoom bar at the top, the bar is appended to that edge's area.
    window_.addToolBar(AreaOf(at), bar_);
  }
  bar_->setVisible(shown);
  if (Changed) {
    Changed();
  }
}

void ButtonBarActions::RestoreFromPreferences() {
  const WindowSettings& w = window_.Prefs().Windows;
  // The stored list is combined with the designed layout, and ApplyLayout still filters the
  // result. The layout is set before the position, so Changed runs once for each step.
  ApplyLayout(ApplyStoredLayout(designed_, w.ToolBarButtons));
  SetPosition(w.ToolBarAt);
}

void ButtonBarActions::StoreInPreferences() {
  WindowSettings& w = window_.Prefs().Windows;
  w.ToolBarButtons = StoredLayout(layout_);
  w.ToolBarAt = Position();
}

void ButtonBarActions::Customise() {
  TCustomButtonForm form(&window_);
  form.Prepare(
      layout_,
      [this](const QString& name) {
        // Builds the dialog's text and icon for a name. A widget action uses its widget's tooltip,
        // and also the icon when that widget is a tool button. Any other action uses its own
        // tooltip and icon. When no text is found, the name itself is used.
        BarButtonLook look;
        if (QAction* a = ActionOf(name)) {
          if (auto* w = qobject_cast<QWidgetAction*>(a); w && w->defaultWidget()) {
            look.Text = w->defaultWidget()->toolTip();
            if (auto* button = qobject_cast<QToolButton*>(w->defaultWidget())) {
              look.Icon = button->icon();
            }
          } else {
            look.Text = a->toolTip();
            look.Icon = a->icon();
          }
        }
        if (look.Text.isEmpty()) {
          look.Text = name;
        }
        return look;
      },
      Position(), SmallButtons ? SmallButtons() : true);
  if (form.exec() != QDialog::Accepted) {
    return;
  }
  ApplyLayout(form.Bar());
  SetPosition(form.Position());
  if (SetSmallButtons) {
    SetSmallButtons(form.SmallButtons());
  }
  // After OK the bar is shown even if the user had hidden it.
  bar_->show();
}

} // namespace sylvoran
