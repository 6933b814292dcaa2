/*
 * Builds the import visuals page from five group boxes and a "Get styles" button in a three-row
 * grid. Each control writes straight into ctx_.Prefs, mostly ctx_.Prefs.Import. Unless
 * ctx_.Loading is set, it then calls ctx_.ImportSetupHasChanged so the "Loaded profile" box is
 * emptied. Each group also pushes a refresher onto ctx_.Refreshers that copies the stored values
 * back into its controls when the context refreshes. The line and box samples paint from the live
 * values rather than from copies, so every path that edits a line style, pattern or colour must
 * call update() on them afterwards; ChangeLine is the shared path for line style edits.
 */
#include "settings/ui/ImportVisualsPage.h"

#include "messages/ui/WindowLanguage.h"
#include "settings/ui/PrefsWidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace sylvoran {

using namespace prefsui;

TImportVisualsPage::TImportVisualsPage(PrefsContext& context, QWidget* parent)
    : TPrefsPage(context, "ImportVisualsSheet", parent) {
  auto* grid = new QGridLayout(this);
  QWidget* fonts = MakeFontsGroup();
  QWidget* text = MakeTextGroup();
  QWidget* lines = MakeLinesGroup();
  QWidget* boxStyle = MakeBoxGroup();
  QWidget* stamp = MakeStampGroup();

  getVisualsBtn_ = new QPushButton(tr("Get styles"), this);
  getVisualsBtn_->setObjectName(QStringLiteral("GetVisualsBtn"));
  getVisualsBtn_->setToolTip(tr("Get visual styles from selection"));
  // The copied styles land in ctx_.Prefs, so the controls are refreshed to show them before the
  // change is counted against the loaded profile; nothing happens when the host gives no GetStyles
  // or it returns false.
  connect(getVisualsBtn_, &QPushButton::clicked, this, [this] {
    if (ctx_.Host.GetStyles && ctx_.Host.GetStyles()) {
      ctx_.Refresh();
      ctx_.ImportSetupHasChanged();
    }
  });

  grid->addWidget(fonts, 0, 0);
  grid->addWidget(text, 0, 1);
  grid->addWidget(lines, 1, 0);
  grid->addWidget(boxStyle, 1, 1);
  grid->addWidget(stamp, 2, 0);
  grid->addWidget(getVisualsBtn_, 2, 1, Qt::AlignBottom | Qt::AlignRight);
}

void TImportVisualsPage::WindowShowing() {
  // Both callbacks are tested before HasSelection is called, because calling an empty
  // std::function throws.
  getVisualsBtn_->setEnabled(ctx_.Host.HasSelection && ctx_.Host.GetStyles &&
                             ctx_.Host.HasSelection());
}

QWidget* TImportVisualsPage::MakeFontsGroup() {
  auto* fonts = Named(new QGroupBox(tr("Fonts"), this), "FontsGroup");
  auto* f = new QGridLayout(fonts);
  struct FontRow {
    const char* Caption;
    const char* Label;
    const char* Name;
    const char* Button;
    const char* Section; // of the font in the settings
  };
  // One row per font: Section names the font's section in the settings, looked up with an empty
  // key.
  static constexpr FontRow kRows[] = {
      {"Names", "NamesLabel", "NamesFontLabel", "NamesFontBtn", "NamesFont"},
      {"Person details", "DetailsLabel", "DetailsFontLabel", "DetailsFontBtn", "DetailsFont"},
      {"Marriage details", "MarriageLabel", "MarriageFontLabel", "MarriageFontBtn",
       "MarriageFont"}};
  int r = 0;
  for (const FontRow& row : kRows) {
    // The schema row is looked up once per font; the sample label and the click handler both work
    // on that same row.
    const SettingKey<Preferences>& font = PreferenceRow(row.Section, "");
    f->addWidget(Named(new QLabel(tr(row.Caption), fonts), row.Label), r, 0);
    f->addWidget(bind_.FontSample(row.Name, font), r, 1);
    auto* btn = Named(new QPushButton(tr("Change"), fonts), row.Button);
    connect(btn, &QPushButton::clicked, this, [this, &font] { bind_.ChooseFont(font); });
    f->addWidget(btn, r, 2);
    ++r;
  }
  return fonts;
}

QWidget* TImportVisualsPage::MakeTextGroup() {
  auto* text = Named(new QGroupBox(tr("Text"), this), "TextGroup");
  auto* t = new QGridLayout(text);
  auto* left = new QRadioButton(tr("&Left"), text);
  left->setObjectName(QStringLiteral("TextLeftRB"));
  auto* centre = new QRadioButton(tr("C&entre"), text);
  centre->setObjectName(QStringLiteral("TextCentreRB"));
  auto* right = new QRadioButton(tr("&Right"), text);
  right->setObjectName(QStringLiteral("TextRightRB"));
  const std::pair<QRadioButton*, TextAlign> aligns[] = {
      {left, TextAlign::Left}, {centre, TextAlign::Centre}, {right, TextAlign::Right}};
  for (const auto& [button, align] : aligns) {
    // Copied into a plain local because the lambda captures it by value, and structured bindings
    // cannot be captured before C++20.
    const TextAlign a = align;
    connect(button, &QRadioButton::toggled, this, [this, a](bool on) {
      // toggled fires for both the button switched off and the one switched on, so only the new
      // choice writes; the Loading test keeps the refresher's setChecked from counting as a user
      // change.
      if (on && !ctx_.Loading) {
        ctx_.Prefs.Import.Alignment = a;
        ctx_.ImportSetupHasChanged();
      }
    });
  }
  // Any stored alignment other than Centre or Right checks Left.
  ctx_.Refreshers.push_back([this, left, centre, right] {
    const TextAlign align = ctx_.Prefs.Import.Alignment;
    (align == TextAlign::Centre  ? centre
     : align == TextAlign::Right ? right
                                 : left)
        ->setChecked(true);
  });
  t->addWidget(left, 0, 0);
  t->addWidget(centre, 0, 1);
  t->addWidget(right, 0, 2);
  t->addWidget(bind_.Check("WrapCB", tr("&Word wrap"), PreferenceRow("Prefs", "ImpWrap")), 1, 0);
  // The spin boxes take their range from the schema row, and a change of a row that profiles keep
  // empties "Loaded profile".
  QSpinBox* impWidth = bind_.Spin("ImpWidthSpin", PreferenceRow("Prefs", "ImpTextWidth"));
  QSpinBox* link = bind_.Spin("LinkSpin", PreferenceRow("Prefs", "LinkLength"));
  impWidth->setParent(text);
  link->setParent(text);
  t->addWidget(BuddyLabel(tr("Te&xt width"), impWidth), 2, 0);
  t->addWidget(impWidth, 2, 1);
  t->addWidget(BuddyLabel(tr("L&ink length"), link), 3, 0);
  t->addWidget(link, 3, 1);
  return text;
}

QWidget* TImportVisualsPage::MakeLinesGroup() {
  auto* lines = Named(new QGroupBox(tr("Line styles"), this), "LinesGroup");
  auto* l = new QGridLayout(lines);
  struct LineRow {
    const char* Caption;
    const char* Dialog;
    const char* Name; // of the label; the button adds "Btn", the dialog caption "Caption"
    const char* Key;  // of the line style in the settings
  };
  static constexpr LineRow kRows[] = {
      {"Normal", "Normal line style", "NormalLine", "NormalLine"},
      {"Marriage", "Marriage line style", "MarriageLine", "MarrLine"}};
  int r = 0;
  for (const LineRow& row : kRows) {
    const SettingKey<Preferences>& key = PreferenceRow("Prefs", row.Key);
    // The pointer is fetched once, and the painter reads through it each time, so a repaint always
    // shows the current line style.
    const LineStyleSetting* line = key.Field<LineStyleSetting>(ctx_.Prefs);
    auto* sample = new SampleBox(
        [line](QPainter& p, const QRect& box) {
          p.fillRect(box, Qt::white);
          // A stored width of 0 or less is drawn as 1 pixel, so the sample line never vanishes.
          p.setPen(QPen(ToColor(line->Colour), std::max(1, line->Width), PenOf(line->Style)));
          p.drawLine(box.left(), box.center().y(), box.right(), box.center().y());
        },
        QSize(90, 20), lines);
    lineSamples_.push_back(sample);
    // The label name derives the other names: for "NormalLine", the button is "NormalLineBtn" and
    // the caption key is "NormalLineCaption".
    const QByteArray name(row.Name);
    auto* btn = Named(new QPushButton(tr("Change"), lines), (name + "Btn").constData());
    const QString caption = tr(row.Dialog);
    connect(btn, &QPushButton::clicked, this, [this, &key, caption, name] {
      ChangeLine(key, FormText((name + "Caption").constData(), caption), false);
    });
    l->addWidget(Named(new QLabel(tr(row.Caption), lines), row.Name), r, 0);
    l->addWidget(sample, r, 1);
    l->addWidget(btn, r, 2);
    ++r;
  }
  return lines;
}

QWidget* TImportVisualsPage::MakeBoxGroup() {
  auto* boxStyle = Named(new QGroupBox(tr("Box style"), this), "BoxStyleGroup");
  auto* b = new QGridLayout(boxStyle);
  boxSample_ = new SampleBox(
      [this](QPainter& p, const QRect& box) {
        p.fillRect(box, Qt::white);
        const ImportOptions& o = ctx_.Prefs.Import;
        p.setBrush(QBrush(ToColor(o.BoxColour), BrushOf(o.BoxPattern)));
        p.setPen(
            QPen(ToColor(o.BoxLine.Colour), std::max(1, o.BoxLine.Width), PenOf(o.BoxLine.Style)));
        p.drawRect(box.adjusted(2, 2, -3, -3));
      },
      QSize(60, 40), boxStyle);
  boxSample_->setObjectName(QStringLiteral("BoxSample"));
  patternList_ = new QListWidget(boxStyle);
  patternList_->setObjectName(QStringLiteral("PatternList"));
  MarkTranslatedList(patternList_);
  // The item is added before its icon is drawn, so count() is already its row plus one: the first
  // item, "Forward diagonal", gets BrushOf(1), which matches BoxPattern = row + 1 in the handler
  // below.
  for (const QString& name :
       {tr("Forward diagonal"), tr("Cross"), tr("Diagonal cross"), tr("Backward diagonal"),
        tr("Horizontal"), tr("Vertical"), tr("Clear"), tr("Solid")}) {
    auto* item = new QListWidgetItem(name, patternList_);
    QPixmap pm(40, 12);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setBrush(QBrush(Qt::black, BrushOf(patternList_->count())));
    p.drawRect(pm.rect().adjusted(1, 1, -2, -2));
    p.end();
    item->setIcon(QIcon(pm));
  }
  patternList_->setIconSize(QSize(40, 12));
  patternList_->setMaximumHeight(110);
  connect(patternList_, &QListWidget::currentRowChanged, this, [this](int row) {
    // row is negative when the list has no current row; the Loading test ignores the refresher's
    // own setCurrentRow.
    if (ctx_.Loading || row < 0) {
      return;
    }
    ctx_.Prefs.Import.BoxPattern = row + 1;
    ctx_.ImportSetupHasChanged();
    boxSample_->update();
  });
  // This refresher also repaints the line samples, because they have no refresher of their own.
  ctx_.Refreshers.push_back([this] {
    // Out-of-range patterns are clamped before the row is chosen: a stored 0 shows row 0, and 12
    // shows row 7 ("Solid").
    patternList_->setCurrentRow(std::clamp(ctx_.Prefs.Import.BoxPattern, 1, 8) - 1);
    boxSample_->update();
    for (QWidget* w : lineSamples_) {
      w->update();
    }
  });
  auto* outline = Named(new QPushButton(tr("Outline"), boxStyle), "OutlineBtn");
  connect(outline, &QPushButton::clicked, this, [this] {
    // boxOnly is true, so the dialog offers only the styles a box outline can have.
    ChangeLine(PreferenceRow("Prefs", "BoxLine"),
               FormText("OutlineCaption", tr("Box outline style")), true);
  });
  auto* fill = Named(new QPushButton(tr("Fill colour"), boxStyle), "FillColourBtn");
  connect(fill, &QPushButton::clicked, this, [this] {
    // ChooseColour already refreshes the controls and counts the change; the box sample is
    // repainted because it paints from BoxColour.
    bind_.ChooseColour(PreferenceRow("Prefs", "BoxColor"));
    boxSample_->update();
  });
  b->addWidget(boxSample_, 0, 0, 2, 1);
  b->addWidget(patternList_, 0, 1, 3, 1);
  b->addWidget(outline, 0, 2);
  b->addWidget(fill, 1, 2);
  return boxStyle;
}

QWidget* TImportVisualsPage::MakeStampGroup() {
  auto* stamp = Named(new QGroupBox(tr("Text to include in &statistics box"), this), "StampGroup");
  auto* s = new QVBoxLayout(stamp);
  stampMemo_ = new QPlainTextEdit(stamp);
  stampMemo_->setObjectName(QStringLiteral("StampMemo"));
  stampMemo_->setMaximumHeight(70);
  connect(stampMemo_, &QPlainTextEdit::textChanged, this, [this] {
    // textChanged also fires on the refresher's setPlainText, so loading must not write back.
    if (ctx_.Loading) {
      return;
    }
    // Each line becomes one list entry: "a\nb" gives two entries, and an empty memo gives one
    // empty entry.
    ctx_.Prefs.Import.StampText = stampMemo_->toPlainText().split(u'\n');
    ctx_.ImportSetupHasChanged();
  });
  ctx_.Refreshers.push_back([this] {
    // The text is set only when it differs, since setPlainText resets the cursor and the undo
    // history.
    if (stampMemo_->toPlainText() != ctx_.Prefs.Import.StampText.join(u'\n')) {
      stampMemo_->setPlainText(ctx_.Prefs.Import.StampText.join(u'\n'));
    }
  });
  s->addWidget(stampMemo_);
  return stamp;
}

void TImportVisualsPage::ChangeLine(const SettingKey<Preferences>& row, const QString& caption,
                                    bool boxOnly) {
  // A row whose field is not a line style, an empty EditLineStyle or a cancelled dialog all leave
  // everything unchanged; on OK every sample is repainted, the box sample included because the box
  // outline is edited here too.
  LineStyleSetting* line = row.Field<LineStyleSetting>(ctx_.Prefs);
  if (!line || !ctx_.Host.EditLineStyle || !ctx_.Host.EditLineStyle(*line, caption, boxOnly)) {
    return;
  }
  for (QWidget* w : lineSamples_) {
    w->update();
  }
  boxSample_->update();
  bind_.RowChanged(row);
}

} // namespace sylvoran
