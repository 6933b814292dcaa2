/*
 * Builds the "Appearance" preferences page from three group boxes: the snap grid, enlarged text
 * and display options. bind_ makes each check box and spin box from a settings-table row or a
 * field of ctx_.Prefs, together with a callback for changes. The callbacks test ctx_.Loading, so
 * host hooks that tell the chart of a change or mark it modified are mostly skipped while the page
 * is being filled. UpdateEnabling greys widgets out from the current preference values. The
 * refresher pushed on ctx_.Refreshers runs it again and repaints the grid sample.
 */
#include "settings/ui/AppearancePage.h"

#include "messages/ui/WindowLanguage.h"
#include "settings/ui/PrefsWidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

namespace sylvoran {

using namespace prefsui;

TAppearancePage::TAppearancePage(PrefsContext& context, QWidget* parent)
    : TPrefsPage(context, "AppearanceSheet", parent) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(MakeGridGroup(), 0, 0);
  grid->addWidget(MakeEnlargeGroup(), 0, 1);
  grid->addWidget(MakeDisplayGroup(), 1, 0, 1, 2);
  // Row 2 holds nothing; stretching it keeps both rows of groups at the top when the page is
  // taller than they are.
  grid->setRowStretch(2, 1);
  // Pushed only after the three groups are built, so gridSample_ and the widget lists exist when
  // it runs; refreshed preference values decide which widgets are enabled and what the sample
  // shows.
  ctx_.Refreshers.push_back([this] {
    UpdateEnabling();
    gridSample_->update();
  });
}

QWidget* TAppearancePage::MakeGridGroup() {
  Preferences& prefs = ctx_.Prefs;
  auto* gridBox = Named(new QGroupBox(tr("Snap to grid"), this), "GridGroup");
  auto* g = new QGridLayout(gridBox);
  QCheckBox* gridOnCB =
      bind_.Check("GridOnCB", tr("Grid on"), PreferenceRow("Prefs", "GridOn"), [this] {
        // Enabling is updated even while loading. The host hears of the new GridOn only for a user
        // change, and each Host hook is tested before the call because any of them may be empty.
        UpdateEnabling();
        if (!ctx_.Loading && ctx_.Host.GridOnChanged) {
          ctx_.Host.GridOnChanged(ctx_.Prefs.GridOn);
        }
        if (ctx_.Host.InvalidateDrawingArea) {
          ctx_.Host.InvalidateDrawingArea();
        }
      });
  gridVisCB_ =
      bind_.Check("GridVisCB", tr("Grid visible"), PreferenceRow("Prefs", "GridVis"), [this] {
        UpdateEnabling();
        if (!ctx_.Loading && ctx_.Host.InvalidateDrawingArea) {
          ctx_.Host.InvalidateDrawingArea();
        }
      });
  auto spacingChanged = [this] { GridSpacingChanged(); };
  auto* xLabel = Named(new QLabel(tr("Horizontal spacing"), gridBox), "GridXLabel");
  auto* yLabel = Named(new QLabel(tr("Vertical spacing"), gridBox), "GridYLabel");
  // The spacing in use; every chart file keeps its own, which follows the boxes.
  const SpinRange spacing = FileSettingRow("Prefs", "GridX").Range;
  QSpinBox* xSpin = bind_.Spin("GridXSpin", prefs.GridX, spacing, [this] {
    // Only a user change copies the spacing into the open chart's settings; while loading, the
    // chart keeps its own value.
    if (!ctx_.Loading) {
      ctx_.File.GridX = ctx_.Prefs.GridX;
    }
    GridSpacingChanged();
  });
  QSpinBox* ySpin =
      bind_.Spin("GridYSpin", prefs.GridY, FileSettingRow("Prefs", "GridY").Range, [this] {
        if (!ctx_.Loading) {
          ctx_.File.GridY = ctx_.Prefs.GridY;
        }
        GridSpacingChanged();
      });
  getGridBtn_ = new QPushButton(tr("Get"), gridBox);
  getGridBtn_->setObjectName(QStringLiteral("GetGridBtn"));
  // The %1 stays in this text until WindowShowing replaces the tooltip with one that carries the
  // selection's line height.
  getGridBtn_->setToolTip(tr("Get vertical spacing from selection (%1)"));
  connect(getGridBtn_, &QPushButton::clicked, this, [this, ySpin] {
    // No hook, or a height of zero or less, leaves the spacing alone; the hook is called a second
    // time to get the value that is set.
    if (ctx_.Host.SelectionLineHeight && ctx_.Host.SelectionLineHeight() > 0) {
      ySpin->setValue(ctx_.Host.SelectionLineHeight());
    }
  });
  QCheckBox* gridLinesCB = bind_.Check("GridLinesCB", tr("Display as lines"),
                                       PreferenceRow("Prefs", "GridLines"), spacingChanged);
  auto* killLabel = Named(new QLabel(tr("Make grid invisible when zoomed out more than"), gridBox),
                          "GridKillLabel");
  QSpinBox* kill = bind_.Spin("GridKillSpin", PreferenceRow("Prefs", "GridKill"), spacingChanged);
  kill->setSuffix(QStringLiteral("%"));
  auto* colourBtn = new QPushButton(tr("Co&lour"), gridBox);
  colourBtn->setObjectName(QStringLiteral("GridColorBtn"));
  colourBtn->setToolTip(tr("Grid display color"));
  connect(colourBtn, &QPushButton::clicked, this,
          [this] { bind_.ChooseColour(PreferenceRow("Prefs", "GridColour")); });
  gridSample_ = new SampleBox(
      [this](QPainter& p, const QRect& r) {
        // White, the grid's dots or dotted lines every 10 pixels from 5, a black frame.
        p.fillRect(r, Qt::white);
        const QColor colour = ToColor(ctx_.Prefs.GridColour);
        // With the 43 by 32 box, columns fall at x 5, 15, 25, 35 and rows at y 5, 15, 25, so the
        // dot form draws 4 × 3 = 12 dots.
        if (ctx_.Prefs.GridLines) {
          p.setPen(QPen(colour, 1, Qt::DotLine));
          for (int x = 5; x < r.width(); x += 10) {
            p.drawLine(x, 0, x, r.height());
          }
          for (int y = 5; y < r.height(); y += 10) {
            p.drawLine(0, y, r.width(), y);
          }
        } else {
          p.setPen(colour);
          for (int x = 5; x < r.width(); x += 10) {
            for (int y = 5; y < r.height(); y += 10) {
              p.drawPoint(x, y);
            }
          }
        }
        p.setPen(Qt::black);
        // The rectangle is shrunk by one pixel at the right and bottom so the 1-pixel frame lies
        // inside r on those edges too.
        p.drawRect(r.adjusted(0, 0, -1, -1));
      },
      QSize(43, 32), gridBox);
  gridSample_->setObjectName(QStringLiteral("GridSample"));
  g->addWidget(gridOnCB, 0, 0);
  g->addWidget(gridVisCB_, 0, 1);
  g->addWidget(xLabel, 1, 0);
  g->addWidget(xSpin, 1, 1);
  g->addWidget(yLabel, 2, 0);
  g->addWidget(ySpin, 2, 1);
  g->addWidget(getGridBtn_, 2, 2);
  g->addWidget(gridLinesCB, 3, 0);
  g->addWidget(colourBtn, 3, 1);
  g->addWidget(gridSample_, 3, 2);
  g->addWidget(killLabel, 4, 0, 1, 2);
  g->addWidget(kill, 4, 2);
  // These lists drive UpdateEnabling: the spacing widgets follow GridOn, and the display widgets
  // follow whether grid-visible is both checked and enabled.
  gridSpacingWidgets_ = {gridVisCB_, xLabel, yLabel, xSpin, ySpin};
  gridDisplayWidgets_ = {colourBtn, gridLinesCB, kill, killLabel};
  return gridBox;
}

QWidget* TAppearancePage::MakeEnlargeGroup() {
  auto* enlargeBox = Named(new QGroupBox(tr("Enlarged text"), this), "EnlargeGroup");
  auto* e = new QGridLayout(enlargeBox);
  QCheckBox* enlargeCB = bind_.Check("EnlargeCB", tr("&Enlarge text when cursor over text"),
                                     PreferenceRow("Prefs", "ETOn"), [this] {
                                       UpdateEnabling();
                                       if (!ctx_.Loading && ctx_.Host.EnlargeChanged) {
                                         ctx_.Host.EnlargeChanged(ctx_.Prefs.EnlargeText);
                                       }
                                     });
  auto* enlargeLabel = new QLabel(tr("Enlarge text when &zoomed out past"), enlargeBox);
  QSpinBox* enlargeSpin =
      bind_.Spin("EnlargeSpin", PreferenceRow("Prefs", "ETSpin"), [this] { GridSpacingChanged(); });
  enlargeSpin->setSuffix(QStringLiteral("%"));
  enlargeLabel->setBuddy(enlargeSpin);
  QCheckBox* styleCB = bind_.Check("EnlargeFontStyleCB", tr("Use element font style"),
                                   PreferenceRow("Prefs", "EFSOn"));
  auto* enlargeColour = new QPushButton(tr("Co&lour"), enlargeBox);
  enlargeColour->setObjectName(QStringLiteral("EnlargeColorBtn"));
  enlargeColour->setToolTip(tr("Enlarged text background color"));
  connect(enlargeColour, &QPushButton::clicked, this,
          [this] { bind_.ChooseColour(PreferenceRow("Prefs", "TextOver")); });
  auto* enlargeFontBtn = new QPushButton(tr("Font"), enlargeBox);
  enlargeFontBtn->setObjectName(QStringLiteral("EnlargeFontBtn"));
  enlargeFontBtn->setToolTip(tr("Change enlarged text font"));
  QLabel* enlargeSample = bind_.FontSample("EnlargeFontLabel", PreferenceRow("EnlargeFont", ""));
  ctx_.Refreshers.push_back([enlargeSample, this] {
    // Without auto-fill the label does not paint its Window palette colour, so the enlarged-text
    // background colour would not show behind the sample.
    enlargeSample->setAutoFillBackground(true);
    QPalette pal = enlargeSample->palette();
    pal.setColor(QPalette::Window, ToColor(ctx_.Prefs.EnlargeBackColour));
    enlargeSample->setPalette(pal);
  });
  connect(enlargeFontBtn, &QPushButton::clicked, this,
          [this] { bind_.ChooseFont(PreferenceRow("EnlargeFont", "")); });
  e->addWidget(enlargeCB, 0, 0, 1, 3);
  e->addWidget(enlargeLabel, 1, 0);
  e->addWidget(enlargeSpin, 1, 1);
  e->addWidget(styleCB, 2, 0);
  e->addWidget(enlargeColour, 2, 1);
  e->addWidget(enlargeFontBtn, 3, 1);
  e->addWidget(enlargeSample, 3, 0);
  // The enable check box is not in this list, so it stays usable to switch enlargement back on.
  enlargeWidgets_ = {enlargeLabel, enlargeSpin, styleCB, enlargeColour, enlargeFontBtn};
  return enlargeBox;
}

QWidget* TAppearancePage::MakeDisplayGroup() {
  auto* displayBox = Named(new QGroupBox(tr("Display"), this), "DisplayGroup");
  auto* d = new QGridLayout(displayBox);
  d->addWidget(bind_.Check("ImagesCB", tr("Display images"), PreferenceRow("Prefs", "Images"),
                           [this] {
                             if (!ctx_.Loading && ctx_.Host.InvalidateDrawingArea) {
                               ctx_.Host.InvalidateDrawingArea();
                             }
                           }),
               0, 0, 1, 2);
  d->addWidget(bind_.Check("CustLinesCB", tr("Display thick lines"),
                           PreferenceRow("Prefs", "ThickLines"),
                           [this] {
                             if (ctx_.Host.InvalidateDrawingArea) {
                               ctx_.Host.InvalidateDrawingArea();
                             }
                           }),
               1, 0, 1, 2);
  d->addWidget(Named(new QLabel(tr("Handle size"), displayBox), "HandleLabel"), 2, 0);
  d->addWidget(bind_.Spin("HandleSpin", PreferenceRow("Prefs", "HandleSpin"),
                          [this] {
                            if (ctx_.Host.HandleSizeChanged) {
                              ctx_.Host.HandleSizeChanged(ctx_.Prefs.HandleSize);
                            }
                          }),
               2, 1);
  QSpinBox* textWidth = bind_.Spin("TextWidthSpin", PreferenceRow("Prefs", "TextWidth"));
  textWidth->setParent(displayBox);
  d->addWidget(BuddyLabel(tr("Default &width for new wrapped text"), textWidth), 3, 0);
  d->addWidget(textWidth, 3, 1);
  d->setColumnStretch(2, 1);
  auto* footerBtn = new QPushButton(tr("Change"), displayBox);
  footerBtn->setObjectName(QStringLiteral("FooterFontBtn"));
  footerBtn->setToolTip(tr("Change page footer font"));
  connect(footerBtn, &QPushButton::clicked, this,
          [this] { bind_.ChooseFont(PreferenceRow("FooterFont", "")); });
  d->addWidget(Named(new QLabel(tr("Page footer font"), displayBox), "FooterLabel"), 4, 0);
  d->addWidget(bind_.FontSample("FooterFontLabel", PreferenceRow("FooterFont", "")), 5, 0);
  d->addWidget(footerBtn, 5, 1);
  return displayBox;
}

void TAppearancePage::WindowShowing() {
  // -1 stands for a missing hook; like a height of 0, it leaves the button disabled.
  const int line = ctx_.Host.SelectionLineHeight ? ctx_.Host.SelectionLineHeight() : -1;
  getGridBtn_->setEnabled(line > 0);
  // The hint comes from the language's "PrefsForm_hints" texts, with the tr() text as fallback; a
  // height of 14 makes "(%1)" read "(14)".
  getGridBtn_->setToolTip(
      LanguageText("PrefsForm_hints", "GetGridBtn", tr("Get vertical spacing from selection (%1)"))
          .arg(line));
}

void TAppearancePage::UpdateEnabling() {
  // The spacing loop must run first: it enables gridVisCB_ from GridOn, and the display test reads
  // that enabled state, so switching the grid off disables the display widgets even when
  // grid-visible stays checked.
  for (QWidget* w : gridSpacingWidgets_) {
    w->setEnabled(ctx_.Prefs.GridOn);
  }
  const bool display = gridVisCB_->isChecked() && gridVisCB_->isEnabled();
  for (QWidget* w : gridDisplayWidgets_) {
    w->setEnabled(display);
  }
  for (QWidget* w : enlargeWidgets_) {
    w->setEnabled(ctx_.Prefs.EnlargeText);
  }
}

void TAppearancePage::GridSpacingChanged() {
  // The sample repaints even while loading, because it reads GridLines and GridColour at paint
  // time; marking the chart modified and redrawing it happen only for user changes.
  gridSample_->update();
  if (ctx_.Loading) {
    return;
  }
  if (ctx_.Host.SetModified) {
    ctx_.Host.SetModified();
  }
  if (ctx_.Host.InvalidateDrawingArea) {
    ctx_.Host.InvalidateDrawingArea();
  }
}

} // namespace sylvoran
