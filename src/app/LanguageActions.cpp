/*
 * Loads the program language and switches it at run time, and keeps the help window in step with
 * it. A language comes from two sources: the catalogue table, and the window-text language file
 * that also decides the help folder. `CatalogueTemplates` and `ApplyLanguageDefaults` derive
 * preference values from a catalogue. `SwitchLanguage` compares the current preferences with the
 * values of the old catalogue, so texts the user typed survive a switch. The help window and the
 * language dialog are made on first use and held in `QPointer`s. The constructor registers
 * `ShowHelp` as the opener for help requests, and the destructor removes it again.
 */
#include "app/LanguageActions.h"

#include "app/MainWindow.h"
#include "app/SettingsActions.h"
#include "dates/DateWords.h"
#include "helpdocs/HelpLibrary.h"
#include "helpdocs/ui/HelpForm.h"
#include "messages/MessageService.h"
#include "messages/ui/HelpRequest.h"
#include "messages/ui/LanguageForm.h"
#include "messages/ui/WindowLanguage.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

namespace sylvoran {

namespace {

// The question before the box-text templates the user changed are replaced, and the message
// for a language file that cannot be read: catalogue entries 64 and 65.
constexpr int kReplaceTemplatesMsg = Msg::ReplaceTemplates;
constexpr int kLanguageFileMsg = Msg::LanguageFileUnreadable;

// `QString::toStdString` converts to UTF-8, which the date words are stored in.
std::string Utf8(const QString& s) {
  return s.toStdString();
}

QStringList StampLines(const Catalogue& c) {
  // The version placeholder is filled with a fixed value, so the stamps built from two catalogues
  // can be compared with the user's stamp text in `SwitchLanguage`.
  return {c.Str(Str::StampPrepared), FillPlaceholders(c.Str(Str::StampVersion), {"4"})};
}

} // namespace

std::array<QStringList, ImportTemplate::Count> CatalogueTemplates(const Catalogue& c) {
  std::array<QStringList, ImportTemplate::Count> t;
  t[ImportTemplate::Name] = {c.Str(Str::TemplateName)};
  // When the catalogue has no child's-name template, the entry copies the name template, so both
  // compare equal to what a user left unchanged.
  t[ImportTemplate::ChildName] = c.Str(Str::TemplateChildName).isEmpty()
                                     ? t[ImportTemplate::Name]
                                     : QStringList{c.Str(Str::TemplateChildName)};
  t[ImportTemplate::PersonDetails] = {c.Str(Str::TemplateBirth), c.Str(Str::TemplateChristening),
                                      c.Str(Str::TemplateDeath), c.Str(Str::TemplateBurial)};
  t[ImportTemplate::MarriageDetails] = {c.Str(Str::TemplateMarriageDetails)};
  t[ImportTemplate::MarriageIndicator] = {c.Str(Str::TemplateMarriageIndicator)};
  t[ImportTemplate::Event] = {c.Str(Str::TemplateEvent)};
  t[ImportTemplate::Address] = {c.Str(Str::TemplateAddress1), c.Str(Str::TemplateAddress2),
                                c.Str(Str::TemplateCity), c.Str(Str::TemplateStateZipCountry)};
  return t;
}

void ApplyLanguageDefaults(Preferences& prefs, const Catalogue& c, int language) {
  prefs.Import.StampText = StampLines(c);
  DateWords& words = prefs.Dates.Words;
  // The catalogue counts months and weekdays from 1 and the arrays from 0. Slot 0 gets `Month(1)`,
  // slot 11 gets `Month(12)`.
  for (int m = 0; m < Catalogue::MonthCount; ++m) {
    words.Months[static_cast<size_t>(m)] = LimitDateName(Utf8(c.Month(m + 1)));
  }
  for (int d = 0; d < Catalogue::DayCount; ++d) {
    words.Weekdays[static_cast<size_t>(d)] = LimitDateName(Utf8(c.Day(d + 1)));
  }
  for (int q = 0; q < Catalogue::QualifierCount; ++q) {
    words.Qualifiers[static_cast<size_t>(q)] = Utf8(c.QualifierWord(q));
  }
  prefs.Dates.Calendar = CalendarChange{c.FirstGregorianDay(), c.LastJulianDay()};
  // Only English and German set a date output style; every other language keeps the style already
  // in the preferences.
  if (language == Lang::English) {
    prefs.Dates.Output = DateStyle{.Format = 1, .Separator = U' ', .LeadingZeros = false};
  } else if (language == Lang::German) {
    prefs.Dates.Output = DateStyle{.Format = 0, .Separator = U'.', .LeadingZeros = true};
  }
}

LanguageActions::LanguageActions(MainWindow& window, MessageService& messages, AppPaths paths)
    : QObject(&window), window_(window), messages_(messages), paths_(std::move(paths)) {
  // The help opener captures `this`; clearing it in the destructor keeps help requests from
  // reaching a destroyed object.
  SetHelpTopic(&window_, HelpTopic::MainWindow);
  SetHelpOpener([this](int topic) { ShowHelp(topic); });
  InstallHelpKey(HelpTopic::MainWindow);
}

LanguageActions::~LanguageActions() {
  SetHelpOpener({});
}

void LanguageActions::AddMenuItems(QMenu* options, QMenu* help) {
  options->addSeparator();
  options->addAction(tr("&Language..."), this, &LanguageActions::LanguageCommand)
      ->setObjectName(QStringLiteral("Language1"));
  // `CreateMenus` adds the About item before calling this, so the new items go above it. Without a
  // first item, `insertAction(nullptr, …)` appends and no separator is added.
  QAction* first = help->actions().value(0);
  auto* contents = new QAction(tr("&Contents"), help);
  contents->setObjectName(QStringLiteral("Contents1"));
  contents->setShortcutVisibleInContextMenu(true);
  connect(contents, &QAction::triggered, this, [this] { ShowHelp(HelpTopic::Contents); });
  auto* search = new QAction(tr("&Search for help on..."), help);
  search->setObjectName(QStringLiteral("SearchforHelpon1"));
  // Search opens the contents page first, so `help_` exists before its tab and edit field are
  // used.
  connect(search, &QAction::triggered, this, [this] {
    ShowHelp(HelpTopic::Contents);
    help_->Tabs->setCurrentWidget(help_->SearchTab);
    help_->SearchEdit->setFocus();
  });
  help->insertAction(first, contents);
  help->insertAction(first, search);
  if (first) {
    help->insertSeparator(first);
  }
}

void LanguageActions::ReadLanguageFile(int language) {
  QString error;
  // A failed read only shows the message. The help folder below still follows whatever language
  // the window texts ended up in.
  if (!WindowLanguage::Instance().ReadLanguageFile(language, paths_.DataFolder, &error)) {
    const MessageText& text = Catalogue::Current().Msg(kLanguageFileMsg);
    messages_.ShowErrorHelp(FillPlaceholders(text.Message, {LanguageFileName(language)}),
                            FillPlaceholders(text.Info, {error}), text.Todo, MessageKind::Error,
                            ButtonOK, 0);
  }
  if (help_) {
    help_->SetFolder(HelpFolder(paths_.DataFolder, WindowLanguage::Instance().FileLanguage()));
  }
}

void LanguageActions::ApplyStartLanguage() {
  const int language = window_.Prefs().Language;
  Catalogue::Current().LoadLanguageTable(language);
  ReadLanguageFile(language);
  window_.RefreshCaptions();
}

bool LanguageActions::SwitchLanguage(int language) {
  Preferences& prefs = window_.Prefs();
  // Returns false for the current language or any value outside English..Swedish, before anything
  // is loaded.
  if (language == prefs.Language || language < Lang::English || language > Lang::Swedish) {
    return false;
  }
  // The copy keeps the outgoing catalogue's texts, because `LoadLanguageTable` refills the current
  // catalogue in place.
  const Catalogue old = Catalogue::Current();
  Catalogue& current = Catalogue::Current();
  // If the table cannot be loaded, the preferences and the language file stay as they were.
  if (!current.LoadLanguageTable(language)) {
    return false;
  }
  prefs.Language = language;
  ReadLanguageFile(language);

  // Templates the user wrote are kept unless the user agrees to lose them.
  const auto newTemplates = CatalogueTemplates(current);
  // Templates equal to the old catalogue's or to the defaults are replaced silently. Otherwise the
  // user is asked only when they also differ from the new ones. For example, an edited name
  // template differs from both, so Yes/No decides, and No keeps the user's text.
  bool replace = prefs.Import.Templates == CatalogueTemplates(old) ||
                 prefs.Import.Templates == DefaultTemplates();
  if (!replace && prefs.Import.Templates != newTemplates) {
    replace = messages_.ShowMessage(current.Msg(kReplaceTemplatesMsg), MessageKind::Confirm,
                                    ButtonYes | ButtonNo) == ModalResult::Yes;
  }
  if (replace) {
    prefs.Import.Templates = newTemplates;
  }
  // `ApplyLanguageDefaults` overwrites the stamp text. It is put back unless it was exactly the
  // old catalogue's stamp.
  const QStringList oldStamp = prefs.Import.StampText;
  ApplyLanguageDefaults(prefs, current, language);
  if (oldStamp != StampLines(old)) {
    prefs.Import.StampText = oldStamp; // the user's own text stays
  }
  FileSettings& settings = window_.Document().Settings;
  // The page-number text follows the language only while it still equals the old catalogue's word
  // for page.
  if (settings.NumberText == old.Str(Str::Page)) {
    settings.NumberText = current.Str(Str::Page);
  }
  window_.RefreshCaptions();
  return true;
}

void LanguageActions::LanguageCommand() {
  if (!dialog_) {
    dialog_ = new TLanguageForm(&window_);
  }
  dialog_->SetLanguage(window_.Prefs().Language);
  // Settings are written at once only when the dialog was accepted, a language above 0 was chosen
  // and the switch changed something.
  if (dialog_->exec() == QDialog::Accepted && dialog_->SelectedLanguage() > 0 &&
      SwitchLanguage(dialog_->SelectedLanguage())) {
    window_.Settings().WriteNow();
  }
}

void LanguageActions::ShowHelp(int topic) {
  const QString folder = HelpFolder(paths_.DataFolder, WindowLanguage::Instance().FileLanguage());
  if (!help_) {
    help_ = new THelpForm(&window_);
    help_->SetFolder(folder);
  } else if (help_->Library().Folder() != folder) {
    help_->SetFolder(folder);
  }
  help_->ShowTopic(topic);
  // While a modal dialog runs, the help window must be modal itself to take input.
  const bool overModal = QApplication::activeModalWidget() != nullptr &&
                         QApplication::activeModalWidget() != help_.data();
  const Qt::WindowModality modality = overModal ? Qt::ApplicationModal : Qt::NonModal;
  // Qt applies a new window modality only after the window is hidden and shown again, so it is
  // hidden first; `show()` below makes it visible again.
  if (help_->windowModality() != modality) {
    help_->hide();
    help_->setWindowModality(modality);
  }
  // Placing happens only when the window is hidden, so a help window the user moved stays where it
  // is.
  if (!help_->isVisible()) {
    help_->PlaceBeside(&window_); // on screen, beside the main window
  }
  help_->show();
  help_->raise();
  help_->activateWindow();
}

} // namespace sylvoran
