#include "settings/ui/PrefsForm.h"

#include "dates/CalendarCheck.h"
#include "dates/DateFormatter.h"
#include "dates/DateStyle.h"
#include "messages/Catalogue.h"
#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sylvoran {

namespace {

QColor ToColor(uint32_t c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

uint32_t FromColor(const QColor& c) {
  return RgbColour(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

QFont ToFont(const FontSetting& f) {
  QFont font(f.Name);
  font.setPointSize(std::max(1, f.Size));
  font.setBold(f.Style & FontSetting::Bold);
  font.setItalic(f.Style & FontSetting::Italic);
  font.setUnderline(f.Style & FontSetting::Underline);
  font.setStrikeOut(f.Style & FontSetting::StrikeOut);
  return font;
}

Qt::PenStyle PenOf(uint8_t code) {
  switch (code) {
  case 1:
    return Qt::DashLine;
  case 2:
    return Qt::DotLine;
  case 3:
    return Qt::DashDotLine;
  case 4:
    return Qt::DashDotDotLine;
  case 5:
    return Qt::NoPen;
  default:
    return Qt::SolidLine;
  }
}

Qt::BrushStyle BrushOf(int pattern) {
  static constexpr Qt::BrushStyle kStyles[8] = {
      Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern, Qt::BDiagPattern,
      Qt::HorPattern,   Qt::VerPattern,   Qt::NoBrush,          Qt::SolidPattern};
  return pattern >= 1 && pattern <= 8 ? kStyles[pattern - 1] : Qt::SolidPattern;
}

// A small sample box painted by a function.
class SampleBox : public QWidget {
public:
  SampleBox(std::function<void(QPainter&, const QRect&)> paint, QSize size, QWidget* parent)
      : QWidget(parent), paint_(std::move(paint)) {
    setFixedSize(size);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paint_(p, rect());
  }

private:
  std::function<void(QPainter&, const QRect&)> paint_;
};

// A caption whose "&" letter moves the focus to the control it names.
QLabel* BuddyLabel(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, buddy->parentWidget());
  label->setBuddy(buddy);
  return label;
}

QLabel* Explanation(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  return label;
}

// Gives a control the name the language files know it by.
template <typename W> W* Named(W* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// A text of this window that the program completes at run time (a number, a caption passed
// on to another dialog), in the current language.
QString FormText(const char* key, const QString& english) {
  return LanguageText("PrefsForm", key, english);
}

// The name of a date format as the list shows it, in the letters of the current language
// ("TT MM JJJJ" in German), with the separator between its parts.
QString DateFormatText(int format, char32_t separator) {
  const std::string_view english = DateFormatPattern(format);
  const QByteArray key = "DateFormat" + QByteArray::number(format);
  QString name =
      FormText(key.constData(), QString::fromLatin1(english.data(), qsizetype(english.size())));
  return name.replace(u' ', QString::fromUcs4(&separator, 1));
}

// The reasons a typed date is refused, in the current language ("%s" is the separator).
DateErrorTexts DateErrors() {
  DateErrorTexts texts = EnglishDateErrorTexts();
  for (size_t i = 1; i < texts.size(); ++i) {
    const QByteArray key = "DateError" + QByteArray::number(qsizetype(i));
    texts[i] = FormText(key.constData(), QString::fromStdString(texts[i])).toStdString();
  }
  return texts;
}

// The texts of the calendar change check in the current language: the catalogue's messages
// where it has them, this window's texts for the rest.
CalendarCheckTexts CalendarTexts() {
  CalendarCheckTexts t;
  auto set = [](std::string& target, const QString& text) {
    if (!text.isEmpty()) {
      target = text.toStdString();
    }
  };
  auto own = [&set](std::string& target, const char* key) {
    set(target, FormText(key, QString::fromStdString(target)));
  };
  const Catalogue& cat = Catalogue::Current();
  own(t.ParseMoreInfo, "CalendarFormatInfo");
  set(t.ParseWhatToDo, cat.Msg(Msg::DateMustBeExact).Todo);
  set(t.NotExact, cat.Msg(Msg::DateMustBeExact).Message);
  set(t.NotExactMoreInfo, cat.Msg(Msg::DateMustBeExact).Info);
  set(t.NotBefore, cat.Msg(Msg::JulianAfterGregorian).Message);
  set(t.NotBeforeMoreInfo, cat.Msg(Msg::JulianAfterGregorian).Info);
  set(t.ReEnterWhatToDo, cat.Msg(Msg::JulianAfterGregorian).Todo);
  set(t.GapTooLarge, cat.Msg(Msg::CalendarGapTooLarge).Message);
  set(t.GapTooLargeMoreInfo, cat.Msg(Msg::CalendarGapTooLarge).Info);
  own(t.WrongOffset, "CalendarOffsetMsg");
  own(t.WrongOffsetMoreInfo, "CalendarOffsetInfo");
  return t;
}

} // namespace

TPrefsForm::TPrefsForm(Preferences& prefs, FileSettings& fileSettings, ImportProfiles profiles,
                       MessageService& messages, PrefsHost host, QWidget* parent)
    : QDialog(parent), prefs_(prefs), file_(fileSettings), profiles_(std::move(profiles)),
      messages_(messages), host_(std::move(host)) {
  setObjectName(QStringLiteral("PrefsForm"));
  setWindowTitle(tr("Preferences"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl"));
  tabs_->addTab(MakeAppearancePage(), tr("Appearance"));
  tabs_->addTab(MakeImportVisualsPage(), tr("Import visuals"));
  tabs_->addTab(MakeImportFieldsPage(), tr("Import fields"));
  tabs_->addTab(MakeGedcomPage(), tr("GEDCOM"));
  tabs_->addTab(MakeDatesPage(), tr("Dates"));
  tabs_->addTab(MakeReplacePage(), tr("Replace text"));
  tabs_->addTab(MakeFileSettingsPage(), tr("File settings"));
  tabs_->addTab(MakeProfilesPage(), tr("Import profiles"));
  tabs_->addTab(MakeGeneralPage(), tr("General"));
  // This edition has no GEDCOM page.
  tabs_->setTabVisible(Gedcom, false);
  // Every page tab stays in view: the window is as wide as the tabs in the current language.
  tabs_->tabBar()->setUsesScrollButtons(false);
  layout->addWidget(tabs_);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
    // Keyboard paging steps onto a hidden page as well; go on in the same direction.
    if (!tabs_->isTabVisible(page)) {
      const int next = page > shownPage_ ? page + 1 : page - 1;
      tabs_->setCurrentIndex((next + kPageCount) % kPageCount);
      return;
    }
    shownPage_ = page;
    SetHelpTopic(this, HelpTopic());
    if (page == ImportFields) {
      RefreshImportFields();
    } else if (page == ImportProfilesPage) {
      FillSetupsList();
    }
  });

  auto* buttons = new QHBoxLayout;
  auto* help = new QPushButton(tr("&Help"), this);
  help->setObjectName(QStringLiteral("HelpBtn"));
  help->setAutoDefault(false);
  connect(help, &QPushButton::clicked, this, [this] { OpenHelp(HelpTopic()); });
  auto* close = new QPushButton(tr("&Close"), this);
  close->setObjectName(QStringLiteral("CloseBtn"));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addStretch();
  buttons->addWidget(help);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  Refresh();
  SetHelpTopic(this, HelpTopic());
  KeepTranslated(this);
}

TPrefsForm::~TPrefsForm() = default;

int TPrefsForm::CurrentPage() const {
  return tabs_->currentIndex();
}

void TPrefsForm::SetPage(int page) {
  if (page < 0 || page >= kPageCount || !tabs_->isTabVisible(page)) {
    page = lastPage_;
  }
  tabs_->setCurrentIndex(page);
  // Showing: what depends on the main window is brought up to date.
  const int line = host_.SelectionLineHeight ? host_.SelectionLineHeight() : -1;
  getGridBtn_->setEnabled(line > 0);
  getGridBtn_->setToolTip(
      LanguageText("PrefsForm_hints", "GetGridBtn", tr("Get vertical spacing from selection (%1)"))
          .arg(line));
  getVisualsBtn_->setEnabled(host_.HasSelection && host_.GetStyles && host_.HasSelection());
  if (page == ImportFields) {
    RefreshImportFields();
  } else if (page == ImportProfilesPage) {
    FillSetupsList();
  }
}

int TPrefsForm::ShowOnPage(int page) {
  Refresh();
  SetPage(page);
  return exec();
}

void TPrefsForm::done(int result) {
  // Closing: fewer undo levels cut the history; emptied templates take their default back.
  if (formatMemo_->hasFocus()) {
    StoreTemplate();
  }
  if (host_.UndoLevelsChanged) {
    host_.UndoLevelsChanged();
  }
  for (int t = 0; t < ImportTemplate::Count; ++t) {
    QStringList& lines = prefs_.Import.Templates[size_t(t)];
    if (lines.join(QString()).trimmed().isEmpty()) {
      lines = DefaultTemplateLines(t);
    }
  }
  if (templateType_ >= 0) {
    formatMemo_->setPlainText(prefs_.Import.Templates[size_t(templateType_)].join(u'\n'));
  }
  lastPage_ = CurrentPage();
  QDialog::done(result);
}

bool TPrefsForm::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the template box stores its template.
  if (watched == formatMemo_ && event->type() == QEvent::FocusOut) {
    StoreTemplate();
  }
  return QDialog::eventFilter(watched, event);
}

void TPrefsForm::Refresh() {
  loading_ = true;
  for (const auto& refresh : refreshers_) {
    refresh();
  }
  loading_ = false;
}

// ---------------------------------------------------------------- binding helpers

QCheckBox* TPrefsForm::BindCheck(const char* name, const QString& caption, bool& field,
                                 std::function<void()> after) {
  auto* box = new QCheckBox(caption, this);
  box->setObjectName(QString::fromLatin1(name));
  connect(box, &QCheckBox::toggled, this, [&field, after](bool on) {
    field = on;
    if (after) {
      after();
    }
  });
  refreshers_.push_back([box, &field] { box->setChecked(field); });
  return box;
}

QSpinBox* TPrefsForm::BindSpin(const char* name, int32_t& field, SpinRange range,
                               std::function<void()> after) {
  auto* spin = new QSpinBox(this);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(range.Min, range.Max);
  connect(spin, &QSpinBox::valueChanged, this, [&field, after](int v) {
    field = v;
    if (after) {
      after();
    }
  });
  refreshers_.push_back([spin, &field] { spin->setValue(field); });
  return spin;
}

QLabel* TPrefsForm::FontSample(const char* name, FontSetting& font) {
  auto* label = new QLabel(this);
  label->setObjectName(QString::fromLatin1(name));
  label->setMinimumWidth(140);
  MarkUntranslated(label);
  // ConstructFontSample: the font's name and size in that font.
  refreshers_.push_back([label, &font] {
    label->setFont(ToFont(font));
    label->setText(font.Name + QLatin1Char(' ') + QString::number(font.Size));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ToColor(font.Colour));
    label->setPalette(pal);
  });
  return label;
}

void TPrefsForm::ChooseFont(FontSetting& font, bool profileOption) {
  if (!host_.EditFont || !host_.EditFont(font)) {
    return;
  }
  Refresh();
  if (profileOption) {
    ImportSetupHasChanged();
  }
}

void TPrefsForm::ChooseColour(uint32_t& colour, bool profileOption) {
  const QColor chosen = QColorDialog::getColor(ToColor(colour), this);
  if (!chosen.isValid()) {
    return;
  }
  colour = FromColor(chosen);
  Refresh();
  update();
  if (profileOption) {
    ImportSetupHasChanged();
  }
  if (host_.InvalidateDrawingArea) {
    host_.InvalidateDrawingArea();
  }
}

void TPrefsForm::ChangeLine(LineStyleSetting& line, const QString& caption, bool boxOnly) {
  if (!host_.EditLineStyle || !host_.EditLineStyle(line, caption, boxOnly)) {
    return;
  }
  for (QWidget* w : lineSamples_) {
    w->update();
  }
  boxSample_->update();
  ImportSetupHasChanged();
}

// ---------------------------------------------------------------- Appearance

QWidget* TPrefsForm::MakeAppearancePage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("AppearanceSheet"));
  auto* grid = new QGridLayout(page);

  // Grid.
  auto* gridBox = Named(new QGroupBox(tr("Snap to grid"), page), "GridGroup");
  auto* g = new QGridLayout(gridBox);
  gridOnCB_ = BindCheck("GridOnCB", tr("Grid on"), prefs_.GridOn, [this] {
    UpdateAppearanceEnabling();
    if (!loading_ && host_.GridOnChanged) {
      host_.GridOnChanged(prefs_.GridOn);
    }
    if (host_.InvalidateDrawingArea) {
      host_.InvalidateDrawingArea();
    }
  });
  gridVisCB_ = BindCheck("GridVisCB", tr("Grid visible"), prefs_.GridVisible, [this] {
    UpdateAppearanceEnabling();
    if (!loading_ && host_.InvalidateDrawingArea) {
      host_.InvalidateDrawingArea();
    }
  });
  auto spacingChanged = [this] { GridSpacingChanged(); };
  auto* xLabel = Named(new QLabel(tr("Horizontal spacing"), gridBox), "GridXLabel");
  auto* yLabel = Named(new QLabel(tr("Vertical spacing"), gridBox), "GridYLabel");
  QSpinBox* xSpin = BindSpin("GridXSpin", prefs_.GridX, Preferences::kGridRange, [this] {
    if (!loading_) {
      file_.GridX = prefs_.GridX;
    }
    GridSpacingChanged();
  });
  QSpinBox* ySpin = BindSpin("GridYSpin", prefs_.GridY, Preferences::kGridRange, [this] {
    if (!loading_) {
      file_.GridY = prefs_.GridY;
    }
    GridSpacingChanged();
  });
  getGridBtn_ = new QPushButton(tr("Get"), gridBox);
  getGridBtn_->setObjectName(QStringLiteral("GetGridBtn"));
  getGridBtn_->setToolTip(tr("Get vertical spacing from selection (%1)"));
  connect(getGridBtn_, &QPushButton::clicked, this, [this, ySpin] {
    if (host_.SelectionLineHeight && host_.SelectionLineHeight() > 0) {
      ySpin->setValue(host_.SelectionLineHeight());
    }
  });
  gridLinesCB_ = BindCheck("GridLinesCB", tr("Display as lines"), prefs_.GridLines, spacingChanged);
  auto* killLabel = Named(new QLabel(tr("Make grid invisible when zoomed out more than"), gridBox),
                          "GridKillLabel");
  QSpinBox* kill = BindSpin("GridKillSpin", prefs_.GridHideBelowZoom,
                            Preferences::kZoomPercentRange, spacingChanged);
  kill->setSuffix(QStringLiteral("%"));
  auto* colourBtn = new QPushButton(tr("Co&lour"), gridBox);
  colourBtn->setObjectName(QStringLiteral("GridColorBtn"));
  colourBtn->setToolTip(tr("Grid display color"));
  connect(colourBtn, &QPushButton::clicked, this,
          [this] { ChooseColour(prefs_.GridColour, false); });
  gridSample_ = new SampleBox(
      [this](QPainter& p, const QRect& r) {
        // White, the grid's dots or dotted lines every 10 pixels from 5, a black frame.
        p.fillRect(r, Qt::white);
        const QColor colour = ToColor(prefs_.GridColour);
        if (prefs_.GridLines) {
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
        p.drawRect(r.adjusted(0, 0, -1, -1));
      },
      QSize(43, 32), gridBox);
  gridSample_->setObjectName(QStringLiteral("GridSample"));
  g->addWidget(gridOnCB_, 0, 0);
  g->addWidget(gridVisCB_, 0, 1);
  g->addWidget(xLabel, 1, 0);
  g->addWidget(xSpin, 1, 1);
  g->addWidget(yLabel, 2, 0);
  g->addWidget(ySpin, 2, 1);
  g->addWidget(getGridBtn_, 2, 2);
  g->addWidget(gridLinesCB_, 3, 0);
  g->addWidget(colourBtn, 3, 1);
  g->addWidget(gridSample_, 3, 2);
  g->addWidget(killLabel, 4, 0, 1, 2);
  g->addWidget(kill, 4, 2);
  gridSpacingWidgets_ = {gridVisCB_, xLabel, yLabel, xSpin, ySpin};
  gridDisplayWidgets_ = {colourBtn, gridLinesCB_, kill, killLabel};

  // Enlarged text.
  auto* enlargeBox = Named(new QGroupBox(tr("Enlarged text"), page), "EnlargeGroup");
  auto* e = new QGridLayout(enlargeBox);
  enlargeCB_ =
      BindCheck("EnlargeCB", tr("&Enlarge text when cursor over text"), prefs_.EnlargeText, [this] {
        UpdateAppearanceEnabling();
        if (!loading_ && host_.EnlargeChanged) {
          host_.EnlargeChanged(prefs_.EnlargeText);
        }
      });
  auto* enlargeLabel = new QLabel(tr("Enlarge text when &zoomed out past"), enlargeBox);
  QSpinBox* enlargeSpin = BindSpin("EnlargeSpin", prefs_.EnlargeBelowZoom,
                                   Preferences::kZoomPercentRange, spacingChanged);
  enlargeSpin->setSuffix(QStringLiteral("%"));
  enlargeLabel->setBuddy(enlargeSpin);
  QCheckBox* styleCB =
      BindCheck("EnlargeFontStyleCB", tr("Use element font style"), prefs_.EnlargeElementFontStyle);
  auto* enlargeColour = new QPushButton(tr("Co&lour"), enlargeBox);
  enlargeColour->setObjectName(QStringLiteral("EnlargeColorBtn"));
  enlargeColour->setToolTip(tr("Enlarged text background color"));
  connect(enlargeColour, &QPushButton::clicked, this,
          [this] { ChooseColour(prefs_.EnlargeBackColour, false); });
  auto* enlargeFontBtn = new QPushButton(tr("Font"), enlargeBox);
  enlargeFontBtn->setObjectName(QStringLiteral("EnlargeFontBtn"));
  enlargeFontBtn->setToolTip(tr("Change enlarged text font"));
  QLabel* enlargeSample = FontSample("EnlargeFontLabel", prefs_.EnlargeFont);
  refreshers_.push_back([enlargeSample, this] {
    enlargeSample->setAutoFillBackground(true);
    QPalette pal = enlargeSample->palette();
    pal.setColor(QPalette::Window, ToColor(prefs_.EnlargeBackColour));
    enlargeSample->setPalette(pal);
  });
  connect(enlargeFontBtn, &QPushButton::clicked, this,
          [this] { ChooseFont(prefs_.EnlargeFont, false); });
  e->addWidget(enlargeCB_, 0, 0, 1, 3);
  e->addWidget(enlargeLabel, 1, 0);
  e->addWidget(enlargeSpin, 1, 1);
  e->addWidget(styleCB, 2, 0);
  e->addWidget(enlargeColour, 2, 1);
  e->addWidget(enlargeFontBtn, 3, 1);
  e->addWidget(enlargeSample, 3, 0);
  enlargeWidgets_ = {enlargeLabel, enlargeSpin, styleCB, enlargeColour, enlargeFontBtn};

  // Display.
  auto* displayBox = Named(new QGroupBox(tr("Display"), page), "DisplayGroup");
  auto* d = new QGridLayout(displayBox);
  d->addWidget(BindCheck("ImagesCB", tr("Display images"), prefs_.DisplayImages,
                         [this] {
                           if (!loading_ && host_.InvalidateDrawingArea) {
                             host_.InvalidateDrawingArea();
                           }
                         }),
               0, 0, 1, 2);
  d->addWidget(BindCheck("CustLinesCB", tr("Display thick lines"), prefs_.ThickLines,
                         [this] {
                           if (host_.InvalidateDrawingArea) {
                             host_.InvalidateDrawingArea();
                           }
                         }),
               1, 0, 1, 2);
  d->addWidget(Named(new QLabel(tr("Handle size"), displayBox), "HandleLabel"), 2, 0);
  d->addWidget(BindSpin("HandleSpin", prefs_.HandleSize, Preferences::kHandleSizeRange,
                        [this] {
                          if (host_.HandleSizeChanged) {
                            host_.HandleSizeChanged(prefs_.HandleSize);
                          }
                        }),
               2, 1);
  QSpinBox* textWidth = BindSpin("TextWidthSpin", prefs_.TextWidth, Preferences::kTextWidthRange);
  textWidth->setParent(displayBox);
  d->addWidget(BuddyLabel(tr("Default &width for new wrapped text"), textWidth), 3, 0);
  d->addWidget(textWidth, 3, 1);
  d->setColumnStretch(2, 1);
  auto* footerBtn = new QPushButton(tr("Change"), displayBox);
  footerBtn->setObjectName(QStringLiteral("FooterFontBtn"));
  footerBtn->setToolTip(tr("Change page footer font"));
  connect(footerBtn, &QPushButton::clicked, this, [this] { ChooseFont(prefs_.FooterFont, false); });
  d->addWidget(Named(new QLabel(tr("Page footer font"), displayBox), "FooterLabel"), 4, 0);
  d->addWidget(FontSample("FooterFontLabel", prefs_.FooterFont), 5, 0);
  d->addWidget(footerBtn, 5, 1);

  grid->addWidget(gridBox, 0, 0);
  grid->addWidget(enlargeBox, 0, 1);
  grid->addWidget(displayBox, 1, 0, 1, 2);
  grid->setRowStretch(2, 1);
  refreshers_.push_back([this] {
    UpdateAppearanceEnabling();
    gridSample_->update();
  });
  return page;
}

void TPrefsForm::UpdateAppearanceEnabling() {
  for (QWidget* w : gridSpacingWidgets_) {
    w->setEnabled(prefs_.GridOn);
  }
  const bool display = gridVisCB_->isChecked() && gridVisCB_->isEnabled();
  for (QWidget* w : gridDisplayWidgets_) {
    w->setEnabled(display);
  }
  for (QWidget* w : enlargeWidgets_) {
    w->setEnabled(prefs_.EnlargeText);
  }
}

void TPrefsForm::GridSpacingChanged() {
  gridSample_->update();
  if (loading_) {
    return;
  }
  if (host_.SetModified) {
    host_.SetModified();
  }
  if (host_.InvalidateDrawingArea) {
    host_.InvalidateDrawingArea();
  }
}

// ---------------------------------------------------------------- Import visuals

QWidget* TPrefsForm::MakeImportVisualsPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("ImportVisualsSheet"));
  auto* grid = new QGridLayout(page);
  ImportOptions& imp = prefs_.Import;

  auto* fonts = Named(new QGroupBox(tr("Fonts"), page), "FontsGroup");
  auto* f = new QGridLayout(fonts);
  struct FontRow {
    const char* Caption;
    const char* Label;
    const char* Name;
    const char* Button;
    FontSetting* Font;
  };
  const FontRow rows[] = {
      {"Names", "NamesLabel", "NamesFontLabel", "NamesFontBtn", &imp.NamesFont},
      {"Person details", "DetailsLabel", "DetailsFontLabel", "DetailsFontBtn", &imp.DetailsFont},
      {"Marriage details", "MarriageLabel", "MarriageFontLabel", "MarriageFontBtn",
       &imp.MarriageFont}};
  int r = 0;
  for (const FontRow& row : rows) {
    f->addWidget(Named(new QLabel(tr(row.Caption), fonts), row.Label), r, 0);
    f->addWidget(FontSample(row.Name, *row.Font), r, 1);
    auto* btn = Named(new QPushButton(tr("Change"), fonts), row.Button);
    FontSetting* font = row.Font;
    connect(btn, &QPushButton::clicked, this, [this, font] { ChooseFont(*font, true); });
    f->addWidget(btn, r, 2);
    ++r;
  }

  auto* text = Named(new QGroupBox(tr("Text"), page), "TextGroup");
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
    const TextAlign a = align;
    connect(button, &QRadioButton::toggled, this, [this, a](bool on) {
      if (on && !loading_) {
        prefs_.Import.Alignment = a;
        ImportSetupHasChanged();
      }
    });
  }
  refreshers_.push_back([this, left, centre, right] {
    (prefs_.Import.Alignment == TextAlign::Centre  ? centre
     : prefs_.Import.Alignment == TextAlign::Right ? right
                                                   : left)
        ->setChecked(true);
  });
  auto changed = [this] { ImportSetupHasChanged(); };
  t->addWidget(left, 0, 0);
  t->addWidget(centre, 0, 1);
  t->addWidget(right, 0, 2);
  t->addWidget(BindCheck("WrapCB", tr("&Word wrap"), imp.WordWrap, changed), 1, 0);
  QSpinBox* impWidth =
      BindSpin("ImpWidthSpin", imp.TextWidth, ImportOptions::kTextWidthRange, changed);
  QSpinBox* link = BindSpin("LinkSpin", imp.LinkLength, ImportOptions::kLinkLengthRange, changed);
  impWidth->setParent(text);
  link->setParent(text);
  t->addWidget(BuddyLabel(tr("Te&xt width"), impWidth), 2, 0);
  t->addWidget(impWidth, 2, 1);
  t->addWidget(BuddyLabel(tr("L&ink length"), link), 3, 0);
  t->addWidget(link, 3, 1);

  auto* lines = Named(new QGroupBox(tr("Line styles"), page), "LinesGroup");
  auto* l = new QGridLayout(lines);
  struct LineRow {
    const char* Caption;
    const char* Dialog;
    const char* Name; // of the label; the button adds "Btn", the dialog caption "Caption"
    LineStyleSetting* Line;
  };
  const LineRow lineRows[] = {
      {"Normal", "Normal line style", "NormalLine", &imp.NormalLine},
      {"Marriage", "Marriage line style", "MarriageLine", &imp.MarriageLine}};
  r = 0;
  for (const LineRow& row : lineRows) {
    LineStyleSetting* line = row.Line;
    auto* sample = new SampleBox(
        [line](QPainter& p, const QRect& box) {
          p.fillRect(box, Qt::white);
          p.setPen(QPen(ToColor(line->Colour), std::max(1, line->Width), PenOf(line->Style)));
          p.drawLine(box.left(), box.center().y(), box.right(), box.center().y());
        },
        QSize(90, 20), lines);
    lineSamples_.push_back(sample);
    const QByteArray name(row.Name);
    auto* btn = Named(new QPushButton(tr("Change"), lines), (name + "Btn").constData());
    const QString caption = tr(row.Dialog);
    connect(btn, &QPushButton::clicked, this, [this, line, caption, name] {
      ChangeLine(*line, FormText((name + "Caption").constData(), caption), false);
    });
    l->addWidget(Named(new QLabel(tr(row.Caption), lines), row.Name), r, 0);
    l->addWidget(sample, r, 1);
    l->addWidget(btn, r, 2);
    ++r;
  }

  auto* boxStyle = Named(new QGroupBox(tr("Box style"), page), "BoxStyleGroup");
  auto* b = new QGridLayout(boxStyle);
  boxSample_ = new SampleBox(
      [this](QPainter& p, const QRect& box) {
        p.fillRect(box, Qt::white);
        const ImportOptions& o = prefs_.Import;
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
    if (loading_ || row < 0) {
      return;
    }
    prefs_.Import.BoxPattern = row + 1;
    ImportSetupHasChanged();
    boxSample_->update();
  });
  refreshers_.push_back([this] {
    patternList_->setCurrentRow(std::clamp(prefs_.Import.BoxPattern, 1, 8) - 1);
    boxSample_->update();
    for (QWidget* w : lineSamples_) {
      w->update();
    }
  });
  auto* outline = Named(new QPushButton(tr("Outline"), boxStyle), "OutlineBtn");
  connect(outline, &QPushButton::clicked, this, [this] {
    ChangeLine(prefs_.Import.BoxLine, FormText("OutlineCaption", tr("Box outline style")), true);
  });
  auto* fill = Named(new QPushButton(tr("Fill colour"), boxStyle), "FillColourBtn");
  connect(fill, &QPushButton::clicked, this, [this] {
    ChooseColour(prefs_.Import.BoxColour, true);
    boxSample_->update();
  });
  b->addWidget(boxSample_, 0, 0, 2, 1);
  b->addWidget(patternList_, 0, 1, 3, 1);
  b->addWidget(outline, 0, 2);
  b->addWidget(fill, 1, 2);

  auto* stamp = Named(new QGroupBox(tr("Text to include in &statistics box"), page), "StampGroup");
  auto* s = new QVBoxLayout(stamp);
  stampMemo_ = new QPlainTextEdit(stamp);
  stampMemo_->setObjectName(QStringLiteral("StampMemo"));
  stampMemo_->setMaximumHeight(70);
  connect(stampMemo_, &QPlainTextEdit::textChanged, this, [this] {
    if (loading_) {
      return;
    }
    prefs_.Import.StampText = stampMemo_->toPlainText().split(u'\n');
    ImportSetupHasChanged();
  });
  refreshers_.push_back([this] {
    if (stampMemo_->toPlainText() != prefs_.Import.StampText.join(u'\n')) {
      stampMemo_->setPlainText(prefs_.Import.StampText.join(u'\n'));
    }
  });
  s->addWidget(stampMemo_);

  getVisualsBtn_ = new QPushButton(tr("Get styles"), page);
  getVisualsBtn_->setObjectName(QStringLiteral("GetVisualsBtn"));
  getVisualsBtn_->setToolTip(tr("Get visual styles from selection"));
  connect(getVisualsBtn_, &QPushButton::clicked, this, [this] {
    if (host_.GetStyles && host_.GetStyles()) {
      Refresh();
      ImportSetupHasChanged();
    }
  });

  grid->addWidget(fonts, 0, 0);
  grid->addWidget(text, 0, 1);
  grid->addWidget(lines, 1, 0);
  grid->addWidget(boxStyle, 1, 1);
  grid->addWidget(stamp, 2, 0);
  grid->addWidget(getVisualsBtn_, 2, 1, Qt::AlignBottom | Qt::AlignRight);
  return page;
}

// ---------------------------------------------------------------- Import fields

QWidget* TPrefsForm::MakeImportFieldsPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("ImportFieldsSheet"));
  auto* grid = new QGridLayout(page);
  databaseBox_ = new QLineEdit(page);
  databaseBox_->setObjectName(QStringLiteral("DatabaseEdit"));
  databaseBox_->setReadOnly(true);
  auto* browse = Named(new QPushButton(tr("&Browse"), page), "BrowseDBBtn");
  browse->setToolTip(tr("Change database"));
  connect(browse, &QPushButton::clicked, this, [this] {
    if (host_.BrowseFamilyFile) {
      host_.BrowseFamilyFile();
    }
    RefreshImportFields();
  });
  dataTypeList_ = new QListWidget(page);
  dataTypeList_->setObjectName(QStringLiteral("DataTypeList"));
  MarkTranslatedList(dataTypeList_);
  dataTypeList_->addItems({tr("Name"), tr("Child's name"), tr("Person details"),
                           tr("Marriage details"), tr("Marriage indicator"), tr("Event"),
                           tr("Address")});
  dataTypeList_->setMaximumHeight(140);
  connect(dataTypeList_, &QListWidget::currentRowChanged, this, [this] {
    StoreTemplate();
    DataTypeChosen();
  });
  fieldList_ = new QListWidget(page);
  fieldList_->setObjectName(QStringLiteral("FieldList"));
  fieldList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fieldList_->setSortingEnabled(true);
  formatMemo_ = new QPlainTextEdit(page);
  formatMemo_->setObjectName(QStringLiteral("FormatMemo"));
  formatMemo_->installEventFilter(this);
  // A double click puts the chosen fields in at the cursor, as a drop does.
  connect(fieldList_, &QListWidget::itemDoubleClicked, this, [this] {
    if (!formatMemo_->isEnabled()) {
      return;
    }
    QString insert;
    for (QListWidgetItem* item : fieldList_->selectedItems()) {
      insert += QStringLiteral(" <") + item->text() + QLatin1Char('>');
    }
    formatMemo_->insertPlainText(insert);
    StoreTemplate();
  });
  defaultFormatBtn_ = new QPushButton(tr("&Default"), page);
  defaultFormatBtn_->setObjectName(QStringLiteral("DefaultFormatBtn"));
  defaultFormatBtn_->setToolTip(tr("Default format for this data type"));
  connect(defaultFormatBtn_, &QPushButton::clicked, this, [this] {
    if (templateType_ < 0) {
      return;
    }
    prefs_.Import.Templates[size_t(templateType_)] = DefaultTemplateLines(templateType_);
    loading_ = true;
    formatMemo_->setPlainText(prefs_.Import.Templates[size_t(templateType_)].join(u'\n'));
    loading_ = false;
  });
  auto changed = [this] { ImportSetupHasChanged(); };
  grid->addWidget(Named(new QLabel(tr("Current database"), page), "DatabaseLabel"), 0, 0);
  grid->addWidget(databaseBox_, 0, 1, 1, 2);
  grid->addWidget(browse, 0, 3);
  grid->addWidget(BuddyLabel(tr("Imported data &type"), dataTypeList_), 1, 0);
  grid->addWidget(Named(new QLabel(tr("Fields"), page), "FieldsLabel"), 1, 2);
  grid->addWidget(dataTypeList_, 2, 0, 1, 2);
  grid->addWidget(fieldList_, 2, 2, 3, 2);
  grid->addWidget(Named(new QLabel(tr("Format"), page), "FormatLabel"), 3, 0);
  grid->addWidget(formatMemo_, 4, 0, 1, 2);
  grid->addWidget(defaultFormatBtn_, 5, 0);
  grid->addWidget(BindCheck("IgnoreBlankCB", tr("&Ignore lines with no data"),
                            prefs_.Import.IgnoreBlankLines, changed),
                  5, 1);
  grid->addWidget(BindCheck("ShortLocCB", tr("&Use short locations"), prefs_.Import.ShortLocations),
                  5, 2);
  refreshers_.push_back([this] { DataTypeChosen(); });
  return page;
}

void TPrefsForm::RefreshImportFields() {
  const QString file = host_.CurrentFamilyFile ? host_.CurrentFamilyFile() : QString();
  databaseBox_->setText(file);
  const bool have = !file.isEmpty();
  fieldList_->setEnabled(have);
  if (!have) {
    fieldList_->clear();
  }
  DataTypeChosen();
}

void TPrefsForm::DataTypeChosen() {
  templateType_ = dataTypeList_->currentRow();
  const bool chosen = templateType_ >= 0 && templateType_ < ImportTemplate::Count;
  if (!chosen) {
    templateType_ = -1;
  }
  formatMemo_->setEnabled(chosen);
  defaultFormatBtn_->setEnabled(chosen);
  const bool wasLoading = loading_;
  loading_ = true;
  formatMemo_->setPlainText(chosen ? prefs_.Import.Templates[size_t(templateType_)].join(u'\n')
                                   : QString());
  loading_ = wasLoading;
  if (chosen && fieldList_->isEnabled() && host_.FieldsOf) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fieldList_->clear();
    fieldList_->addItems(host_.FieldsOf(templateType_));
    QApplication::restoreOverrideCursor();
  }
}

void TPrefsForm::StoreTemplate() {
  if (templateType_ < 0 || loading_) {
    return;
  }
  QStringList lines = formatMemo_->toPlainText().split(u'\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) {
    lines.removeLast();
  }
  if (lines == prefs_.Import.Templates[size_t(templateType_)]) {
    return;
  }
  if (host_.CheckTemplate && !host_.CheckTemplate(lines, templateType_).isEmpty()) {
    formatMemo_->setFocus();
    return; // the check showed its message; nothing is stored
  }
  prefs_.Import.Templates[size_t(templateType_)] = lines;
  ImportSetupHasChanged();
}

// ---------------------------------------------------------------- GEDCOM

QWidget* TPrefsForm::MakeGedcomPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("GEDCOMSheet"));
  auto* grid = new QGridLayout(page);
  GedcomImportSettings& g = prefs_.Gedcom;
  grid->addWidget(BindCheck("DisplayStatsCB", tr("Display &submitter/statistics when finished"),
                            g.DisplayStatistics),
                  0, 0, 1, 2);
  grid->addWidget(BindCheck("AddNotesCB", tr("Put additional data in &notes"), g.AddNotes), 1, 0, 1,
                  2);
  grid->addWidget(
      BindCheck("AddErrFileCB", tr("List additional data in &GEDERR.TXT"), g.AddErrorFile), 2, 0, 1,
      2);
  grid->addWidget(
      BindCheck("InvalidDatesCB", tr("Convert invalid &dates to text"), g.InvalidDatesAsText), 3, 0,
      1, 2);
  grid->addWidget(BindCheck("SpaceCONCsCB", tr("Space out &CONCed data for notes"), g.SpaceConcs),
                  4, 0, 1, 2);
  grid->addWidget(BindCheck("CapsCB", tr("C&apitalise surnames"), g.CapitaliseSurnames), 5, 0, 1,
                  2);
  personTags_ = new QTreeWidget(page);
  personTags_->setObjectName(QStringLiteral("P_GEDTagList"));
  personTags_->setHeaderLabel(tr("Person tags"));
  familyTags_ = new QTreeWidget(page);
  familyTags_->setObjectName(QStringLiteral("F_GEDTagList"));
  familyTags_->setHeaderLabel(tr("Family tags"));
  grid->addWidget(personTags_, 6, 0);
  grid->addWidget(familyTags_, 6, 1);
  return page;
}

void TPrefsForm::SetTagTrees(const TagTreeRows& person, const TagTreeRows& family) {
  auto fill = [](QTreeWidget* tree, const TagTreeRows& rows) {
    tree->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const auto& [depth, caption] : rows) {
      const size_t d = size_t(std::max(0, depth));
      parents.resize(std::min(parents.size(), d));
      QTreeWidgetItem* item =
          parents.empty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parents.back());
      item->setText(0, caption);
      parents.push_back(item);
    }
  };
  fill(personTags_, person);
  fill(familyTags_, family);
}

// ---------------------------------------------------------------- Dates

QWidget* TPrefsForm::MakeDatesPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("DatesSheet"));
  auto* grid = new QGridLayout(page);
  formatList_ = new QListWidget(page);
  formatList_->setObjectName(QStringLiteral("OPFormatList"));
  connect(formatList_, &QListWidget::currentRowChanged, this, [this] { DateStyleChosen(); });
  sepEdit_ = new QLineEdit(page);
  sepEdit_->setObjectName(QStringLiteral("OPSepEdit"));
  sepEdit_->setMaxLength(1);
  sepEdit_->setMaximumWidth(40);
  connect(sepEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!text.isEmpty()) {
      UpdateFormatList();
      ImportSetupHasChanged();
    }
  });
  connect(sepEdit_, &QLineEdit::editingFinished, this, [this] {
    if (sepEdit_->text().isEmpty() && isVisible()) {
      messages_.ShowMessage(Catalogue::Current().Msg(Msg::SeparatorBlank), MessageKind::Warning,
                            ButtonOK, 13);
      sepEdit_->setFocus();
    }
  });
  zerosCB_ = new QCheckBox(tr("Leading zeros"), page);
  zerosCB_->setObjectName(QStringLiteral("OPZerosCB"));
  connect(zerosCB_, &QCheckBox::clicked, this, [this] { DateStyleChosen(); });
  sampleLabel_ = new QLabel(page);
  sampleLabel_->setObjectName(QStringLiteral("SampleLabel"));
  MarkUntranslated(sampleLabel_);

  auto makeGrid = [page](const char* name, int rows) {
    auto* table = new QTableWidget(rows, 2, page);
    table->setObjectName(QString::fromLatin1(name));
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setColumnWidth(0, 28);
    table->horizontalHeader()->setStretchLastSection(true);
    const int rowHeight = qRound(1.2 * table->fontMetrics().height());
    for (int r = 0; r < rows; ++r) {
      auto* number = new QTableWidgetItem(QString::number(r + 1));
      number->setFlags(Qt::ItemIsEnabled);
      table->setItem(r, 0, number);
      table->setRowHeight(r, rowHeight);
    }
    return table;
  };
  monthGrid_ = makeGrid("MonthGrid", 12);
  dayGrid_ = makeGrid("DayGrid", 7);
  auto wordEdited = [this](QTableWidgetItem* item, bool month) {
    if (fillingGrids_ || item->column() != 1) {
      return;
    }
    const std::string word = item->text().left(Catalogue::MaxNameLength).toStdString();
    if (month) {
      prefs_.Dates.Words.Months[size_t(item->row())] = word;
    } else {
      prefs_.Dates.Words.Weekdays[size_t(item->row())] = word;
    }
    UpdateSampleDate();
  };
  connect(monthGrid_, &QTableWidget::itemChanged, this,
          [wordEdited](QTableWidgetItem* item) { wordEdited(item, true); });
  connect(dayGrid_, &QTableWidget::itemChanged, this,
          [wordEdited](QTableWidgetItem* item) { wordEdited(item, false); });
  auto* defaults = Named(new QPushButton(tr("Defaults"), page), "DefaultNamesBtn");
  defaults->setToolTip(tr("Default month and weekday names of the language"));
  connect(defaults, &QPushButton::clicked, this, [this] {
    const Catalogue& c = Catalogue::Current();
    for (int m = 1; m <= 12; ++m) {
      prefs_.Dates.Words.Months[size_t(m - 1)] = c.Month(m).toStdString();
    }
    for (int d = 1; d <= 7; ++d) {
      prefs_.Dates.Words.Weekdays[size_t(d - 1)] = c.Day(d).toStdString();
    }
    FillDateGrids();
    UpdateSampleDate();
  });

  auto* calendar = Named(new QGroupBox(tr("Change to Gregorian calendar"), page), "CalendarGroup");
  auto* c = new QGridLayout(calendar);
  lastJulianEdit_ = new QLineEdit(calendar);
  lastJulianEdit_->setObjectName(QStringLiteral("LastJulianEdit"));
  firstGregEdit_ = new QLineEdit(calendar);
  firstGregEdit_->setObjectName(QStringLiteral("FirstGregEdit"));
  auto* calendarDefault = Named(new QPushButton(tr("Default"), calendar), "CalendarDefaultBtn");
  auto checkCalendar = [this] {
    const CalendarCheckResult r = CheckCalendarChange(
        lastJulianEdit_->text().toStdString(), firstGregEdit_->text().toStdString(),
        prefs_.Dates.Words, kCalendarChangeStyle, CalendarTexts(), DateErrors());
    if (!r.Ok()) {
      messages_.ShowErrorHelp(QString::fromStdString(r.Message), QString::fromStdString(r.MoreInfo),
                              QString::fromStdString(r.WhatToDo), MessageKind::Warning, ButtonOK,
                              r.HelpTopic);
      (r.Field == CalendarField::FirstGregorian ? firstGregEdit_ : lastJulianEdit_)->setFocus();
      return;
    }
    prefs_.Dates.Calendar = r.Calendar;
  };
  connect(lastJulianEdit_, &QLineEdit::editingFinished, this, [this, checkCalendar] {
    if (lastJulianEdit_->isModified()) {
      lastJulianEdit_->setModified(false);
      checkCalendar();
    }
  });
  connect(firstGregEdit_, &QLineEdit::editingFinished, this, [this, checkCalendar] {
    if (firstGregEdit_->isModified()) {
      firstGregEdit_->setModified(false);
      checkCalendar();
    }
  });
  connect(calendarDefault, &QPushButton::clicked, this, [this] {
    prefs_.Dates.Calendar = kEnglishCalendarChange;
    Refresh();
  });
  c->addWidget(Named(new QLabel(tr("Last Julian"), calendar), "LastJulianLabel"), 0, 0);
  c->addWidget(lastJulianEdit_, 0, 1);
  c->addWidget(Named(new QLabel(tr("First Gregorian"), calendar), "FirstGregLabel"), 1, 0);
  c->addWidget(firstGregEdit_, 1, 1);
  c->addWidget(calendarDefault, 2, 1);

  grid->addWidget(Named(new QLabel(tr("Output format"), page), "OutputFormatLabel"), 0, 0);
  grid->addWidget(formatList_, 1, 0, 4, 1);
  grid->addWidget(Named(new QLabel(tr("Separator"), page), "SeparatorLabel"), 1, 1);
  grid->addWidget(sepEdit_, 1, 2);
  grid->addWidget(zerosCB_, 2, 1, 1, 2);
  grid->addWidget(sampleLabel_, 3, 1, 1, 2);
  grid->addWidget(calendar, 4, 1, 1, 2);
  grid->addWidget(Named(new QLabel(tr("Month names"), page), "MonthNamesLabel"), 0, 3);
  grid->addWidget(monthGrid_, 1, 3, 4, 1);
  grid->addWidget(Named(new QLabel(tr("Weekday names"), page), "DayNamesLabel"), 0, 4);
  grid->addWidget(dayGrid_, 1, 4, 3, 1);
  grid->addWidget(defaults, 4, 4, Qt::AlignTop);
  grid->setRowStretch(4, 1);
  refreshers_.push_back([this] {
    const DateStyle& s = prefs_.Dates.Output;
    sepEdit_->setText(QString::fromUcs4(&s.Separator, 1));
    zerosCB_->setChecked(s.LeadingZeros);
    UpdateFormatList();
    FillDateGrids();
    const CalendarChangeTexts texts =
        FormatCalendarChange(prefs_.Dates.Calendar, prefs_.Dates.Words);
    lastJulianEdit_->setText(QString::fromStdString(texts.LastJulian));
    firstGregEdit_->setText(QString::fromStdString(texts.FirstGregorian));
  });
  return page;
}

void TPrefsForm::UpdateFormatList() {
  const QString sep = sepEdit_->text();
  DateStyle style = prefs_.Dates.Output;
  if (!sep.isEmpty()) {
    style.Separator = sep.toUcs4().value(0, U' ');
  }
  const bool wasLoading = loading_;
  loading_ = true;
  formatList_->clear();
  for (int f = 0; f < kDateFormatCount; ++f) {
    formatList_->addItem(DateFormatText(f, style.Separator));
  }
  formatList_->setCurrentRow(std::clamp(style.Format, 0, kDateFormatCount - 1));
  loading_ = wasLoading;
  DateStyleChosen();
}

void TPrefsForm::DateStyleChosen() {
  if (fillingGrids_ || formatList_->currentRow() < 0) {
    return;
  }
  // The list holds the formats in their order; its names are in the window's language.
  DateStyle style = prefs_.Dates.Output;
  style.Format = formatList_->currentRow();
  const QString sep = sepEdit_->text();
  if (!sep.isEmpty()) {
    style.Separator = sep.toUcs4().value(0, U' ');
  }
  style.LeadingZeros = zerosCB_->isChecked();
  const bool changed = !(style == prefs_.Dates.Output);
  prefs_.Dates.Output = style;
  UpdateSampleDate();
  if (changed && !loading_) {
    ImportSetupHasChanged();
  }
}

void TPrefsForm::UpdateSampleDate() {
  const DateSamples samples =
      SampleDates(prefs_.Dates.Output, prefs_.Dates.Words, prefs_.Dates.Calendar);
  sampleLabel_->setText(
      FormText("SampleText", tr("Sample: %1, %2"))
          .arg(QString::fromStdString(samples.First), QString::fromStdString(samples.Second)));
}

void TPrefsForm::FillDateGrids() {
  fillingGrids_ = true;
  for (int m = 0; m < 12; ++m) {
    monthGrid_->setItem(
        m, 1, new QTableWidgetItem(QString::fromStdString(prefs_.Dates.Words.Months[size_t(m)])));
  }
  for (int d = 0; d < 7; ++d) {
    dayGrid_->setItem(
        d, 1, new QTableWidgetItem(QString::fromStdString(prefs_.Dates.Words.Weekdays[size_t(d)])));
  }
  fillingGrids_ = false;
}

// ---------------------------------------------------------------- Replace text

QWidget* TPrefsForm::MakeReplacePage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("ReplaceSheet"));
  auto* grid = new QGridLayout(page);
  ruleList_ = new QListWidget(page);
  ruleList_->setObjectName(QStringLiteral("ImpTextList"));
  ruleList_->setContextMenuPolicy(Qt::CustomContextMenu);
  findEdit_ = new QLineEdit(page);
  findEdit_->setObjectName(QStringLiteral("ImpTextEdit"));
  withEdit_ = new QLineEdit(page);
  withEdit_->setObjectName(QStringLiteral("ReplaceEdit"));
  withLabel_ = new QLabel(tr("&Replace with"), page);
  withLabel_->setBuddy(withEdit_);
  caseCB_ = new QCheckBox(tr("C&ase sensitive"), page);
  caseCB_->setObjectName(QStringLiteral("CaseCB"));
  addBtn_ = new QPushButton(tr("&Add"), page);
  addBtn_->setObjectName(QStringLiteral("AddBtn"));
  addBtn_->setToolTip(tr("Add replacement"));
  delBtn_ = new QPushButton(tr("&Delete"), page);
  delBtn_->setObjectName(QStringLiteral("DelBtn"));
  upBtn_ = Named(new QPushButton(tr("Move up"), page), "UpBtn");
  downBtn_ = Named(new QPushButton(tr("Move down"), page), "DownBtn");
  for (QPushButton* b : {addBtn_, delBtn_, upBtn_, downBtn_}) {
    b->setAutoDefault(false);
  }

  connect(findEdit_, &QLineEdit::textEdited, this, [this] { UpdateReplaceButtons(); });
  connect(ruleList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { SelectRule(ruleList_->row(item)); });
  connect(ruleList_, &QListWidget::customContextMenuRequested, this, [this] {
    // Ready for a new rule.
    ruleList_->setCurrentRow(-1);
    ruleList_->clearSelection();
    findEdit_->clear();
    withEdit_->clear();
    caseCB_->setChecked(false);
    UpdateReplaceButtons();
    findEdit_->setFocus();
  });
  auto ruleEdited = [this] {
    const int row = ruleList_->currentRow();
    auto& rules = prefs_.Replace.Rules;
    if (row >= 0 && size_t(row) < rules.size() && rules[size_t(row)].Find == findEdit_->text()) {
      rules[size_t(row)].With = withEdit_->text();
      rules[size_t(row)].MatchCase = caseCB_->isChecked();
      UpdateRepDelBtnHint();
    }
  };
  connect(withEdit_, &QLineEdit::textEdited, this, ruleEdited);
  connect(caseCB_, &QCheckBox::clicked, this, ruleEdited);
  connect(addBtn_, &QPushButton::clicked, this, [this] {
    auto& rules = prefs_.Replace.Rules;
    if (findEdit_->text().isEmpty() || rules.size() >= 1000) {
      return;
    }
    const TReplacement rule{findEdit_->text(), withEdit_->text(), caseCB_->isChecked()};
    int row = ruleList_->currentRow();
    if (row < 0 || size_t(row) >= rules.size()) {
      rules.push_back(rule);
      row = int(rules.size()) - 1;
    } else {
      rules.insert(rules.begin() + row, rule);
    }
    FillRuleList();
    ruleList_->setCurrentRow(row);
    addBtn_->setEnabled(false);
    UpdateReplaceButtons();
  });
  connect(delBtn_, &QPushButton::clicked, this, [this] {
    const int row = ruleList_->currentRow();
    auto& rules = prefs_.Replace.Rules;
    if (row < 0 || size_t(row) >= rules.size()) {
      return;
    }
    rules.erase(rules.begin() + row);
    FillRuleList();
    ruleList_->setCurrentRow(-1);
    caseCB_->setChecked(false);
    withEdit_->clear();
    findEdit_->clear();
    UpdateReplaceButtons();
    findEdit_->setFocus();
  });
  auto moveRule = [this](int by) {
    const int row = ruleList_->currentRow();
    auto& rules = prefs_.Replace.Rules;
    const int to = row + by;
    if (row < 0 || to < 0 || size_t(to) >= rules.size()) {
      return;
    }
    std::swap(rules[size_t(row)], rules[size_t(to)]);
    FillRuleList();
    ruleList_->setCurrentRow(to);
    UpdateReplaceButtons();
    ruleList_->setFocus();
  };
  connect(upBtn_, &QPushButton::clicked, this, [moveRule] { moveRule(-1); });
  connect(downBtn_, &QPushButton::clicked, this, [moveRule] { moveRule(+1); });

  grid->addWidget(ruleList_, 0, 0, 7, 1);
  grid->addWidget(BuddyLabel(tr("&Imported text"), findEdit_), 0, 1);
  grid->addWidget(findEdit_, 0, 2);
  grid->addWidget(withLabel_, 1, 1);
  grid->addWidget(withEdit_, 1, 2);
  grid->addWidget(caseCB_, 2, 2);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {addBtn_, delBtn_, upBtn_, downBtn_}) {
    buttons->addWidget(b);
  }
  grid->addLayout(buttons, 3, 1, 1, 2);
  grid->addWidget(BindCheck("RepImpCB", tr("R&eplace during import"), prefs_.Replace.DuringImport),
                  4, 1, 1, 2);
  grid->addWidget(BindCheck("RepUpdCB", tr("Replace during &update"), prefs_.Replace.DuringUpdate),
                  5, 1, 1, 2);
  grid->setRowStretch(6, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);
  refreshers_.push_back([this] {
    FillRuleList();
    findEdit_->clear();
    withEdit_->clear();
    caseCB_->setChecked(false);
    UpdateReplaceButtons();
  });
  return page;
}

void TPrefsForm::FillRuleList() {
  ruleList_->clear();
  for (const TReplacement& rule : prefs_.Replace.Rules) {
    ruleList_->addItem(rule.Find);
  }
}

void TPrefsForm::SelectRule(int row) {
  const auto& rules = prefs_.Replace.Rules;
  if (row < 0 || size_t(row) >= rules.size()) {
    return;
  }
  findEdit_->setText(rules[size_t(row)].Find);
  withEdit_->setText(rules[size_t(row)].With);
  caseCB_->setChecked(rules[size_t(row)].MatchCase);
  UpdateReplaceButtons();
  addBtn_->setEnabled(false);
}

void TPrefsForm::UpdateReplaceButtons() {
  const QString text = findEdit_->text();
  const int row = ruleList_->currentRow();
  const bool selected = row >= 0 && row < ruleList_->count();
  bool known = false;
  for (const TReplacement& rule : prefs_.Replace.Rules) {
    known = known || rule.Find.compare(text, Qt::CaseInsensitive) == 0;
  }
  addBtn_->setEnabled(!text.isEmpty() && !known);
  const bool fields = !text.isEmpty() || selected;
  withEdit_->setEnabled(fields);
  withLabel_->setEnabled(fields);
  caseCB_->setEnabled(fields);
  delBtn_->setEnabled(selected);
  upBtn_->setEnabled(selected && row > 0);
  downBtn_->setEnabled(selected && row < ruleList_->count() - 1);
  UpdateRepDelBtnHint();
}

void TPrefsForm::UpdateRepDelBtnHint() {
  const int row = ruleList_->currentRow();
  const auto& rules = prefs_.Replace.Rules;
  if (row < 0 || size_t(row) >= rules.size()) {
    delBtn_->setToolTip(LanguageText("PrefsForm_hints", "DelBtn", tr("Remove")));
    return;
  }
  delBtn_->setToolTip(QStringLiteral("%1 \"%2\" = \"%3\"")
                          .arg(LanguageText("PrefsForm_hints", "DelBtn", tr("Remove")),
                               rules[size_t(row)].Find, rules[size_t(row)].With));
}

// ---------------------------------------------------------------- File settings

QWidget* TPrefsForm::MakeFileSettingsPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("FileSettingsSheet"));
  auto* v = new QVBoxLayout(page);
  v->addWidget(Explanation(
      "FileSettingsInfo",
      tr("The following options are saved as part of each Sylvoran chart. This means that when "
         "you re-open a chart file, these options will change to match those of the file."),
      page));
  v->addWidget(Explanation(
      "GridInfo", tr("Snap to grid spacing. Click on the \"Appearance\" tab to change these."),
      page));
  v->addWidget(Explanation("PageInfo",
                           tr("Page size, margins, orientation and page footer settings. See the "
                              "\"Page setup\" form."),
                           page));
  auto* pagesRow = new QHBoxLayout;
  pagesRow->addWidget(
      Explanation("PagesInfo",
                  tr("Selected pages. Use the \"Select pages\" tool to choose the pages to print."),
                  page),
      1);
  auto* clear = new QPushButton(tr("C&lear"), page);
  clear->setObjectName(QStringLiteral("ClearPagesBtn"));
  clear->setToolTip(tr("Make no pages selected"));
  connect(clear, &QPushButton::clicked, this, [this] {
    file_.SelPageLeft = -1;
    if (host_.SetModified) {
      host_.SetModified();
    }
    if (host_.InvalidateDrawingArea) {
      host_.InvalidateDrawingArea();
    }
  });
  pagesRow->addWidget(clear);
  v->addLayout(pagesRow);
  auto* autoRow = new QHBoxLayout;
  QCheckBox* autoCB = BindCheck("AutoCB", tr("&Auto-update text"), file_.AutoUpdate, [this] {
    if (!loading_ && host_.SetModified) {
      host_.SetModified();
    }
  });
  autoRow->addWidget(autoCB);
  autoRow->addWidget(Explanation("AutoInfo",
                                 tr("Sylvoran will automatically update all the linked Olbran "
                                    "text in this file each time it is opened if this option is "
                                    "selected."),
                                 page),
                     1);
  v->addLayout(autoRow);
  v->addWidget(Explanation(
      "ImageFolderInfo",
      tr("Full-sized image folder. Sylvoran knows where the original image files are but enter a "
         "folder path here if you want the program to get images from here instead."),
      page));
  auto* folderRow = new QHBoxLayout;
  auto* folder = new QLineEdit(page);
  folder->setObjectName(QStringLiteral("ImageFolderEdit"));
  connect(folder, &QLineEdit::textEdited, this,
          [this](const QString& t) { file_.ImageFolder = t; });
  refreshers_.push_back([this, folder] { folder->setText(file_.ImageFolder); });
  auto* browse = Named(new QPushButton(tr("&Browse"), page), "ImageFolderBtn");
  browse->setToolTip(tr("Find image folder"));
  connect(browse, &QPushButton::clicked, this, [this, folder] {
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), folder->text());
    if (!chosen.isEmpty()) {
      folder->setText(chosen);
      file_.ImageFolder = chosen;
    }
  });
  folderRow->addWidget(folder, 1);
  folderRow->addWidget(browse);
  v->addLayout(folderRow);
  v->addWidget(Explanation("SaveInfo",
                           tr("If you want to use the current options settings for all new "
                              "Sylvoran charts, click on this button."),
                           page));
  auto* save = new QPushButton(tr("&Save settings"), page);
  save->setObjectName(QStringLiteral("SaveSettingsBtn"));
  save->setToolTip(tr("Save file settings"));
  connect(save, &QPushButton::clicked, this, [this] {
    if (host_.SaveFileSettings && host_.SaveFileSettings()) {
      messages_.ShowErrorHelp(FormText("SavedText", tr("New default file settings saved.")), {}, {},
                              MessageKind::Information, ButtonOK, 0);
    }
  });
  v->addWidget(save, 0, Qt::AlignLeft);
  v->addStretch();
  return page;
}

// ---------------------------------------------------------------- Import profiles

QWidget* TPrefsForm::MakeProfilesPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("ImportSetupsSheet"));
  auto* grid = new QGridLayout(page);
  grid->addWidget(
      Explanation("ProfilesInfo",
                  tr("You can store all the settings related to importing trees in separate "
                     "profiles. This allows you to change all of the options at once simply by "
                     "loading in a particular profile. Please see the help file for a list of "
                     "options included in a profile."),
                  page),
      0, 0, 1, 3);
  grid->addWidget(Named(new QLabel(tr("Import profiles"), page), "SetupsLabel"), 1, 0);
  setupsList_ = new QListWidget(page);
  setupsList_->setObjectName(QStringLiteral("SetupsList"));
  connect(setupsList_, &QListWidget::itemSelectionChanged, this, [this] { CheckSetupBtns(); });
  grid->addWidget(setupsList_, 2, 0, 6, 1);
  grid->addWidget(Named(new QLabel(tr("Loaded profile"), page), "LoadedLabel"), 1, 1);
  loadedBox_ = new QLineEdit(page);
  loadedBox_->setObjectName(QStringLiteral("ImportSetupName"));
  loadedBox_->setReadOnly(true);
  grid->addWidget(loadedBox_, 1, 2);
  refreshers_.push_back([this] { loadedBox_->setText(prefs_.ImportSetupName); });
  struct Btn {
    const char* Caption;
    const char* Name;
    const char* Explain;
    QPushButton** Store;
    void (TPrefsForm::*Run)();
  };
  QPushButton* saveAs = nullptr;
  const Btn buttons[] = {
      {"Load", "LoadSetupBtn", "Load this profile", &loadBtn_, &TPrefsForm::LoadProfile},
      {"Save", "SaveSetupBtn", "Save current options as selected profile", &saveBtn_,
       &TPrefsForm::SaveProfile},
      {"Save as", "SaveAsSetupBtn", "Save current options as a new profile", &saveAs, nullptr},
      {"Rename", "RenameSetupBtn", "Change the name of the selected profile", &renameBtn_, nullptr},
      {"Delete", "DeleteSetupBtn", "Delete the selected profile", &deleteBtn_,
       &TPrefsForm::DeleteProfile},
  };
  int row = 2;
  for (const Btn& b : buttons) {
    auto* btn = new QPushButton(tr(b.Caption), page);
    btn->setObjectName(QString::fromLatin1(b.Name));
    btn->setAutoDefault(false);
    *b.Store = btn;
    grid->addWidget(btn, row, 1);
    auto* explain = new QLabel(tr(b.Explain), page);
    explain->setObjectName(QString::fromLatin1(b.Name).replace(QLatin1String("Btn"), "Info"));
    grid->addWidget(explain, row, 2);
    if (b.Run) {
      connect(btn, &QPushButton::clicked, this, b.Run);
    }
    ++row;
  }
  connect(saveAs, &QPushButton::clicked, this, [this] { SaveProfileAs(); });
  connect(renameBtn_, &QPushButton::clicked, this, [this] { RenameProfile(); });
  grid->setRowStretch(row, 1);
  return page;
}

void TPrefsForm::ImportSetupHasChanged() {
  if (loading_) {
    return;
  }
  prefs_.ImportSetupName.clear();
  loadedBox_->clear();
  CheckSetupBtns();
}

void TPrefsForm::FillSetupsList() {
  setupsList_->clear();
  setupsList_->addItems(profiles_.List());
  CheckSetupBtns();
}

QString TPrefsForm::SelectedSetup() const {
  const QList<QListWidgetItem*> selected = setupsList_->selectedItems();
  return selected.isEmpty() ? QString() : selected.front()->text();
}

void TPrefsForm::CheckSetupBtns() {
  const bool selected = !SelectedSetup().isEmpty();
  loadBtn_->setEnabled(selected);
  renameBtn_->setEnabled(selected);
  deleteBtn_->setEnabled(selected);
  saveBtn_->setEnabled(selected && loadedBox_->text().isEmpty());
}

void TPrefsForm::LoadProfile() {
  const QString name = SelectedSetup();
  if (name.isEmpty()) {
    return;
  }
  QString error;
  if (!profiles_.Load(name, prefs_, &error)) {
    messages_.ShowErrorHelp(error, {}, {}, MessageKind::Warning, ButtonOK, 0);
    return;
  }
  prefs_.ImportSetupName = name;
  Refresh();
  CheckSetupBtns();
}

void TPrefsForm::SaveProfile() {
  const QString name = SelectedSetup();
  if (name.isEmpty()) {
    return;
  }
  QString error;
  if (!profiles_.Save(name, prefs_, &error)) {
    messages_.ShowErrorHelp(error, {}, {}, MessageKind::Error, ButtonOK, 0);
    return;
  }
  prefs_.ImportSetupName = name;
  loadedBox_->setText(name);
  CheckSetupBtns();
}

bool TPrefsForm::CheckProfileName(const QString& name) {
  switch (ImportProfiles::CheckName(name)) {
  case ProfileNameCheck::Ok:
    return true;
  case ProfileNameCheck::Empty:
    messages_.ShowMessage(Catalogue::Current().Msg(Msg::ProfileNameRequired), MessageKind::Warning,
                          ButtonOK, 0);
    return false;
  case ProfileNameCheck::Forbidden:
  case ProfileNameCheck::TooLong:
    break;
  }
  // A profile is a file, so besides the characters the message lists a name must not hold
  // control characters and must fit in a file name.
  MessageText text = FillMessage(Catalogue::Current().Msg(Msg::InvalidProfileName), {name});
  text.Info += QStringLiteral("\r\n") +
               FormText("ProfileNameRuleMore", tr("nor control characters, and must fit in a "
                                                  "file name."));
  messages_.ShowMessage(text, MessageKind::Warning, ButtonOK, 0);
  return false;
}

bool TPrefsForm::ConfirmOverwrite(const QString& name) {
  return messages_.ShowMessage(FillMessage(Catalogue::Current().Msg(Msg::OverwriteFile), {name}),
                               MessageKind::Confirm, ButtonYes | ButtonNo, 0) == ModalResult::Yes;
}

void TPrefsForm::SaveProfileAs(const std::optional<QString>& answer) {
  QString name;
  if (answer) {
    name = *answer;
  } else {
    bool ok = false;
    name = QInputDialog::getText(this, FormText("SaveProfileCaption", tr("Save import profile")),
                                 FormText("SaveProfilePrompt", tr("Enter a name for this profile")),
                                 QLineEdit::Normal, {}, &ok);
    if (!ok) {
      return;
    }
  }
  name = name.trimmed();
  if (!CheckProfileName(name)) {
    return;
  }
  if (profiles_.Exists(name) && !ConfirmOverwrite(name)) {
    return;
  }
  QString error;
  if (!profiles_.Save(name, prefs_, &error)) {
    messages_.ShowErrorHelp(error, {}, {}, MessageKind::Error, ButtonOK, 0);
    return;
  }
  prefs_.ImportSetupName = name;
  loadedBox_->setText(name);
  FillSetupsList();
}

void TPrefsForm::RenameProfile(const std::optional<QString>& answer) {
  const QString oldName = SelectedSetup();
  if (oldName.isEmpty()) {
    return;
  }
  QString name;
  if (answer) {
    name = *answer;
  } else {
    bool ok = false;
    name = QInputDialog::getText(
        this, FormText("RenameProfileCaption", tr("Rename import profile")),
        FormText("RenameProfilePrompt", tr("Enter a new name for the profile")) +
            QStringLiteral(" \"%1\"").arg(oldName),
        QLineEdit::Normal, {}, &ok);
    if (!ok) {
      return;
    }
  }
  name = name.trimmed();
  if (!CheckProfileName(name)) {
    return;
  }
  ProfileRename result = profiles_.Rename(oldName, name, false);
  // Renaming onto another profile asks first; the rename then replaces it in one step.
  if (result == ProfileRename::TargetExists) {
    if (!ConfirmOverwrite(name)) {
      return;
    }
    result = profiles_.Rename(oldName, name, true);
  }
  switch (result) {
  case ProfileRename::Renamed:
    FillSetupsList();
    return;
  case ProfileRename::SameName:
    messages_.ShowMessage(Catalogue::Current().Msg(Msg::ProfileNameSame), MessageKind::Warning,
                          ButtonOK, 0);
    return;
  case ProfileRename::OldMissing:
    messages_.ShowMessage(
        FillMessage(Catalogue::Current().Msg(Msg::FileDoesNotExist), {profiles_.PathOf(oldName)}),
        MessageKind::Warning, ButtonOK, 0);
    return;
  case ProfileRename::CannotReplace: {
    // The catalogue's advice names a file manager of another system; ours says what to check.
    MessageText text =
        FillMessage(Catalogue::Current().Msg(Msg::FileNotOverwritten), {profiles_.PathOf(name)});
    text.Todo = FormText("NotReplacedTodo", tr("Check that you may write to the profile folder "
                                               "and that no other program is using the file."));
    messages_.ShowMessage(text, MessageKind::Warning, ButtonOK, 0);
    return;
  }
  case ProfileRename::BadName:
  case ProfileRename::TargetExists:
    return;
  }
}

void TPrefsForm::DeleteProfile() {
  const QString name = SelectedSetup();
  if (name.isEmpty()) {
    return;
  }
  if (!profiles_.Exists(name)) {
    return;
  }
  if (messages_.ShowMessage(FillMessage(Catalogue::Current().Msg(Msg::DeleteProfile), {name}),
                            MessageKind::Confirm, ButtonYes | ButtonNo, 0) != ModalResult::Yes) {
    return;
  }
  profiles_.Remove(name);
  FillSetupsList();
  if (loadedBox_->text() == name) {
    prefs_.ImportSetupName.clear();
    loadedBox_->clear();
    CheckSetupBtns();
  }
}

// ---------------------------------------------------------------- General

QWidget* TPrefsForm::MakeGeneralPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("GeneralSheet"));
  auto* v = new QVBoxLayout(page);
  v->addWidget(BindCheck("HintsCB", tr("Show hints"), prefs_.ShowHints, [this] {
    if (host_.HintsChanged) {
      host_.HintsChanged(prefs_.ShowHints);
    }
  }));
  v->addWidget(
      BindCheck("UpdatesCB", tr("Check for program updates automatically"), prefs_.CheckUpdates));
  v->addWidget(
      BindCheck("AdjustGridCB", tr("Query grid spacing on import"), prefs_.QueryGridOnImport));
  v->addWidget(BindCheck("ClearPrepCB", tr("Warn of clearing folder in \"Prepare to send\""),
                         prefs_.WarnClearPrepare));
  v->addWidget(BindCheck("SplashCB", tr("Show splash logo"), prefs_.ShowSplash));
  v->addWidget(BindCheck("HandleSnapCB", tr("Snap handles to cursor"), prefs_.SnapHandles));
  v->addWidget(BindCheck("WheelZoomCB", tr("Mouse wheel zooms"), prefs_.WheelZooms));
  auto* undo = new QHBoxLayout;
  undo->addWidget(Named(new QLabel(tr("Undo levels"), page), "UndoLabel"));
  undo->addWidget(BindSpin("UndoSpin", prefs_.UndoLevels, Preferences::kUndoLevelsRange));
  undo->addStretch();
  v->addLayout(undo);
  v->addWidget(BindCheck("ClearUndoCB", tr("Save clears undo history"), prefs_.SaveClearsUndo));
  v->addStretch();
  return page;
}

} // namespace sylvoran
