/*
 * Builds the "Dates" preferences page: the output date style (format, separator, leading zeros),
 * the month and weekday words, and the Julian-to-Gregorian change, all held in ctx_.Prefs.Dates.
 * The format list, separator box and zeros box meet in DateStyleChosen, which rebuilds the style
 * from those widgets, stores it and reports an import setup change when it differs. The word grids
 * write straight into the word lists. CheckCalendar checks the two calendar boxes together and
 * stores the change only when both dates pass. The refresher copies the preferences back into
 * every widget, and fillingGrids_ and ctx_.Loading keep those writes from counting as user edits.
 */
#include "settings/ui/DatesPage.h"

#include "dates/CalendarCheck.h"
#include "dates/DateFormatter.h"
#include "dates/DateStyle.h"
#include "messages/Catalogue.h"
#include "messages/ui/WindowLanguage.h"
#include "settings/ui/PrefsWidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace sylvoran {

using namespace prefsui;

namespace {

// The name of a date format as the list shows it, in the letters of the current language
// ("TT MM JJJJ" in German), with the separator between its parts.
QString DateFormatText(int format, char32_t separator) {
  // The English pattern is the fallback when the window's texts have no entry for the key, for
  // example "DateFormat2" for format 2.
  const std::string_view english = DateFormatPattern(format);
  const QByteArray key = "DateFormat" + QByteArray::number(format);
  QString name =
      FormText(key.constData(), QString::fromLatin1(english.data(), qsizetype(english.size())));
  // fromUcs4 keeps a separator beyond the 16-bit range whole; with '/' the German "TT MM JJJJ"
  // becomes "TT/MM/JJJJ".
  return name.replace(u' ', QString::fromUcs4(&separator, 1));
}

// The reasons a typed date is refused, in the current language ("%s" is the separator).
DateErrorTexts DateErrors() {
  DateErrorTexts texts = EnglishDateErrorTexts();
  // Entry 0 keeps its English text; entries from 1 on are looked up as "DateError1", "DateError2"
  // and so on, with English as the fallback.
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
  // An empty text leaves the English default in place, so a catalogue lacking a message cannot
  // blank a field.
  auto set = [](std::string& target, const QString& text) {
    if (!text.isEmpty()) {
      target = text.toStdString();
    }
  };
  // For the window's own keys, the current English value of the field is the fallback text.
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

// A two-column grid of words: the row number, then the editable word.
QTableWidget* MakeWordGrid(const char* name, int rows, QWidget* parent) {
  auto* table = new QTableWidget(rows, 2, parent);
  table->setObjectName(QString::fromLatin1(name));
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setColumnWidth(0, 28);
  table->horizontalHeader()->setStretchLastSection(true);
  // Rows are 1.2 font heights tall, rounded: a 15-pixel font gives 18-pixel rows.
  const int rowHeight = qRound(1.2 * table->fontMetrics().height());
  for (int r = 0; r < rows; ++r) {
    auto* number = new QTableWidgetItem(QString::number(r + 1));
    // With only the enabled flag, a number cell can be neither selected nor edited.
    number->setFlags(Qt::ItemIsEnabled);
    table->setItem(r, 0, number);
    table->setRowHeight(r, rowHeight);
  }
  return table;
}

} // namespace

TDatesPage::TDatesPage(PrefsContext& context, QWidget* parent)
    : TPrefsPage(context, "DatesSheet", parent) {
  auto* grid = new QGridLayout(this);
  formatList_ = new QListWidget(this);
  formatList_->setObjectName(QStringLiteral("OPFormatList"));
  connect(formatList_, &QListWidget::currentRowChanged, this, [this] { DateStyleChosen(); });
  sepEdit_ = new QLineEdit(this);
  sepEdit_->setObjectName(QStringLiteral("OPSepEdit"));
  sepEdit_->setMaxLength(1);
  sepEdit_->setMaximumWidth(40);
  connect(sepEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Emptying the box changes nothing stored. A typed character rebuilds the list, because every
    // format name shows the separator.
    if (!text.isEmpty()) {
      UpdateFormatList();
      ctx_.ImportSetupHasChanged();
    }
  });
  connect(sepEdit_, &QLineEdit::editingFinished, this, [this] {
    // The warning appears only while the window is visible; focus is put back so a separator gets
    // typed.
    if (sepEdit_->text().isEmpty() && ctx_.Window->isVisible()) {
      ctx_.Messages.ShowMessage(Catalogue::Current().Msg(Msg::SeparatorBlank), MessageKind::Warning,
                                ButtonOK, 13);
      sepEdit_->setFocus();
    }
  });
  zerosCB_ = new QCheckBox(tr("Leading zeros"), this);
  zerosCB_->setObjectName(QStringLiteral("OPZerosCB"));
  connect(zerosCB_, &QCheckBox::clicked, this, [this] { DateStyleChosen(); });
  sampleLabel_ = new QLabel(this);
  sampleLabel_->setObjectName(QStringLiteral("SampleLabel"));
  MarkUntranslated(sampleLabel_);

  monthGrid_ = MakeWordGrid("MonthGrid", 12, this);
  dayGrid_ = MakeWordGrid("DayGrid", 7, this);
  auto wordEdited = [this](QTableWidgetItem* item, bool month) {
    // Changes made while FillDateGrids writes the grids are ignored, and so is anything in the
    // number column.
    if (fillingGrids_ || item->column() != 1) {
      return;
    }
    // Words are cut to Catalogue::MaxNameLength characters; the grid row is the 0-based index into
    // the month or weekday list.
    const std::string word = item->text().left(Catalogue::MaxNameLength).toStdString();
    if (month) {
      ctx_.Prefs.Dates.Words.Months[size_t(item->row())] = word;
    } else {
      ctx_.Prefs.Dates.Words.Weekdays[size_t(item->row())] = word;
    }
    UpdateSampleDate();
  };
  connect(monthGrid_, &QTableWidget::itemChanged, this,
          [wordEdited](QTableWidgetItem* item) { wordEdited(item, true); });
  connect(dayGrid_, &QTableWidget::itemChanged, this,
          [wordEdited](QTableWidgetItem* item) { wordEdited(item, false); });
  auto* defaults = Named(new QPushButton(tr("Defaults"), this), "DefaultNamesBtn");
  defaults->setToolTip(tr("Default month and weekday names of the language"));
  connect(defaults, &QPushButton::clicked, this, [this] {
    const Catalogue& c = Catalogue::Current();
    // The catalogue numbers months and days from 1 and the word lists from 0, hence m - 1 and d -
    // 1.
    for (int m = 1; m <= 12; ++m) {
      ctx_.Prefs.Dates.Words.Months[size_t(m - 1)] = c.Month(m).toStdString();
    }
    for (int d = 1; d <= 7; ++d) {
      ctx_.Prefs.Dates.Words.Weekdays[size_t(d - 1)] = c.Day(d).toStdString();
    }
    // The grids and the sample are refreshed from the new words; no import setup change is
    // reported here.
    FillDateGrids();
    UpdateSampleDate();
  });
  QWidget* calendar = MakeCalendarGroup();

  grid->addWidget(Named(new QLabel(tr("Output format"), this), "OutputFormatLabel"), 0, 0);
  grid->addWidget(formatList_, 1, 0, 4, 1);
  grid->addWidget(Named(new QLabel(tr("Separator"), this), "SeparatorLabel"), 1, 1);
  grid->addWidget(sepEdit_, 1, 2);
  grid->addWidget(zerosCB_, 2, 1, 1, 2);
  grid->addWidget(sampleLabel_, 3, 1, 1, 2);
  grid->addWidget(calendar, 4, 1, 1, 2);
  grid->addWidget(Named(new QLabel(tr("Month names"), this), "MonthNamesLabel"), 0, 3);
  grid->addWidget(monthGrid_, 1, 3, 4, 1);
  grid->addWidget(Named(new QLabel(tr("Weekday names"), this), "DayNamesLabel"), 0, 4);
  grid->addWidget(dayGrid_, 1, 4, 3, 1);
  grid->addWidget(defaults, 4, 4, Qt::AlignTop);
  grid->setRowStretch(4, 1);
  ctx_.Refreshers.push_back([this] {
    const DateStyle& s = ctx_.Prefs.Dates.Output;
    // The separator and zeros boxes are set before UpdateFormatList, because it and
    // DateStyleChosen read the style back from these widgets rather than from the preferences.
    sepEdit_->setText(QString::fromUcs4(&s.Separator, 1));
    zerosCB_->setChecked(s.LeadingZeros);
    UpdateFormatList();
    FillDateGrids();
    const CalendarChangeTexts texts =
        FormatCalendarChange(ctx_.Prefs.Dates.Calendar, ctx_.Prefs.Dates.Words);
    lastJulianEdit_->setText(QString::fromStdString(texts.LastJulian));
    firstGregEdit_->setText(QString::fromStdString(texts.FirstGregorian));
  });
}

QWidget* TDatesPage::MakeCalendarGroup() {
  auto* calendar = Named(new QGroupBox(tr("Change to Gregorian calendar"), this), "CalendarGroup");
  auto* c = new QGridLayout(calendar);
  lastJulianEdit_ = new QLineEdit(calendar);
  lastJulianEdit_->setObjectName(QStringLiteral("LastJulianEdit"));
  firstGregEdit_ = new QLineEdit(calendar);
  firstGregEdit_->setObjectName(QStringLiteral("FirstGregEdit"));
  auto* calendarDefault = Named(new QPushButton(tr("Default"), calendar), "CalendarDefaultBtn");
  for (QLineEdit* edit : {lastJulianEdit_, firstGregEdit_}) {
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
      // editingFinished also fires when focus just leaves the box. The modified flag limits the
      // check to typed text, and clearing it first keeps the same text from being checked, and
      // warned about, again.
      if (edit->isModified()) {
        edit->setModified(false);
        CheckCalendar();
      }
    });
  }
  connect(calendarDefault, &QPushButton::clicked, this, [this] {
    // Refresh rewrites both boxes from the default; setText leaves them unmodified, so no calendar
    // check follows.
    ctx_.Prefs.Dates.Calendar = kEnglishCalendarChange;
    ctx_.Refresh();
  });
  c->addWidget(Named(new QLabel(tr("Last Julian"), calendar), "LastJulianLabel"), 0, 0);
  c->addWidget(lastJulianEdit_, 0, 1);
  c->addWidget(Named(new QLabel(tr("First Gregorian"), calendar), "FirstGregLabel"), 1, 0);
  c->addWidget(firstGregEdit_, 1, 1);
  c->addWidget(calendarDefault, 2, 1);
  return calendar;
}

void TDatesPage::CheckCalendar() {
  const CalendarCheckResult r = CheckCalendarChange(
      lastJulianEdit_->text().toStdString(), firstGregEdit_->text().toStdString(),
      ctx_.Prefs.Dates.Words, kCalendarChangeStyle, CalendarTexts(), DateErrors());
  // On failure the stored calendar is kept, and focus goes to the box the check blames; any field
  // other than first-Gregorian sends it to the last-Julian box.
  if (!r.Ok()) {
    ctx_.Messages.ShowErrorHelp(
        QString::fromStdString(r.Message), QString::fromStdString(r.MoreInfo),
        QString::fromStdString(r.WhatToDo), MessageKind::Warning, ButtonOK, r.HelpTopic);
    (r.Field == CalendarField::FirstGregorian ? firstGregEdit_ : lastJulianEdit_)->setFocus();
    return;
  }
  ctx_.Prefs.Dates.Calendar = r.Calendar;
}

void TDatesPage::UpdateFormatList() {
  const QString sep = sepEdit_->text();
  DateStyle style = ctx_.Prefs.Dates.Output;
  if (!sep.isEmpty()) {
    // value(0, U' ') gives a space should the converted text be empty.
    style.Separator = sep.toUcs4().value(0, U' ');
  }
  // Each clear, add and setCurrentRow can call DateStyleChosen, so Loading is set meanwhile. The
  // earlier value is restored rather than false, so a load in progress stays loading.
  const bool wasLoading = ctx_.Loading;
  ctx_.Loading = true;
  formatList_->clear();
  for (int f = 0; f < kDateFormatCount; ++f) {
    formatList_->addItem(DateFormatText(f, style.Separator));
  }
  // A stored format outside the list is clamped: 99 selects the last format, -1 the first.
  formatList_->setCurrentRow(std::clamp(style.Format, 0, kDateFormatCount - 1));
  ctx_.Loading = wasLoading;
  // Called again with the caller's Loading state, so the style is stored and, for a user edit,
  // reported once.
  DateStyleChosen();
}

void TDatesPage::DateStyleChosen() {
  // A row of -1 occurs while the list is cleared during a rebuild.
  if (fillingGrids_ || formatList_->currentRow() < 0) {
    return;
  }
  // The list holds the formats in their order; its names are in the window's language.
  DateStyle style = ctx_.Prefs.Dates.Output;
  style.Format = formatList_->currentRow();
  const QString sep = sepEdit_->text();
  if (!sep.isEmpty()) {
    style.Separator = sep.toUcs4().value(0, U' ');
  }
  style.LeadingZeros = zerosCB_->isChecked();
  // The comparison is made before storing, so only a real difference is reported as an import
  // setup change.
  const bool changed = !(style == ctx_.Prefs.Dates.Output);
  ctx_.Prefs.Dates.Output = style;
  UpdateSampleDate();
  if (changed && !ctx_.Loading) {
    ctx_.ImportSetupHasChanged();
  }
}

void TDatesPage::UpdateSampleDate() {
  // The sample is built from the stored style, words and calendar, so it is refreshed after each
  // store into ctx_.Prefs.Dates.
  const DateSamples samples =
      SampleDates(ctx_.Prefs.Dates.Output, ctx_.Prefs.Dates.Words, ctx_.Prefs.Dates.Calendar);
  sampleLabel_->setText(
      FormText("SampleText", tr("Sample: %1, %2"))
          .arg(QString::fromStdString(samples.First), QString::fromStdString(samples.Second)));
}

void TDatesPage::FillDateGrids() {
  // The flag makes wordEdited and DateStyleChosen ignore changes while the grids are written; each
  // setItem puts a new item in the word column of its row.
  fillingGrids_ = true;
  for (int m = 0; m < 12; ++m) {
    monthGrid_->setItem(
        m, 1,
        new QTableWidgetItem(QString::fromStdString(ctx_.Prefs.Dates.Words.Months[size_t(m)])));
  }
  for (int d = 0; d < 7; ++d) {
    dayGrid_->setItem(
        d, 1,
        new QTableWidgetItem(QString::fromStdString(ctx_.Prefs.Dates.Words.Weekdays[size_t(d)])));
  }
  fillingGrids_ = false;
}

} // namespace sylvoran
