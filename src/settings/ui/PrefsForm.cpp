/*
 * Builds the preferences dialog around one PrefsContext that it owns and shares with nine pages,
 * shown as tabs in Page enum order, plus Help and Close buttons. The context's
 * ImportSetupHasChanged is routed to the profiles page, and the form's profile commands and list
 * accessors forward to that page. ShowOnPage refreshes every control, calls SetPage and runs the
 * dialog. SetPage calls WindowShowing on every page and PageShown on the one in front. done stores
 * template edits, tells the host about undo levels and remembers the page for the next showing.
 */
#include "settings/ui/PrefsForm.h"

#include "messages/ui/HelpRequest.h"
#include "messages/ui/WindowLanguage.h"
#include "settings/ui/AppearancePage.h"
#include "settings/ui/DatesPage.h"
#include "settings/ui/FileSettingsPage.h"
#include "settings/ui/GedcomPage.h"
#include "settings/ui/GeneralPage.h"
#include "settings/ui/ImportFieldsPage.h"
#include "settings/ui/ImportProfilesPage.h"
#include "settings/ui/ImportVisualsPage.h"
#include "settings/ui/PrefsPage.h"
#include "settings/ui/ReplaceTextPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sylvoran {

TPrefsForm::TPrefsForm(Preferences& prefs, FileSettings& fileSettings, ImportProfiles profiles,
                       MessageService& messages, PrefsHost host, QWidget* parent)
    : QDialog(parent),
      ctx_(std::make_unique<PrefsContext>(prefs, fileSettings, messages, std::move(host), this)) {
  // Set before any page is built, so every handler the pages wire up reaches the profiles page.
  ctx_->ImportSetupHasChanged = [this] { ImportSetupHasChanged(); };
  setObjectName(QStringLiteral("PrefsForm"));
  setWindowTitle(tr("Preferences"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl"));
  // The pages in the order of their tabs; each shows its values in the order it was made.
  PrefsContext& ctx = *ctx_;
  pages_[Appearance] = new TAppearancePage(ctx, this);
  pages_[ImportVisuals] = new TImportVisualsPage(ctx, this);
  pages_[ImportFields] = fieldsPage_ = new TImportFieldsPage(ctx, this);
  pages_[Gedcom] = gedcomPage_ = new TGedcomPage(ctx, this);
  pages_[Dates] = new TDatesPage(ctx, this);
  pages_[ReplaceText] = new TReplaceTextPage(ctx, this);
  pages_[FileSettingsPage] = new TFileSettingsPage(ctx, this);
  pages_[ImportProfilesPage] = profilesPage_ =
      new TImportProfilesPage(ctx, std::move(profiles), this);
  pages_[General] = new TGeneralPage(ctx, this);
  // Indexed by Page, so the order must match the enum and kHelpTopics.
  const QString titles[kPageCount] = {
      tr("Appearance"),   tr("Import visuals"), tr("Import fields"),   tr("GEDCOM"), tr("Dates"),
      tr("Replace text"), tr("File settings"),  tr("Import profiles"), tr("General")};
  for (int page = 0; page < kPageCount; ++page) {
    tabs_->addTab(pages_[size_t(page)], titles[page]);
  }
  // This edition has no GEDCOM page.
  tabs_->setTabVisible(Gedcom, false);
  // Every page tab stays in view: the window is as wide as the tabs in the current language.
  tabs_->tabBar()->setUsesScrollButtons(false);
  layout->addWidget(tabs_);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
    // Keyboard paging steps onto a hidden page as well; go on in the same direction.
    if (!tabs_->isTabVisible(page)) {
      // Keyboard paging from Import fields (2) onto the hidden GEDCOM page (3) moves on to Dates
      // (4); going back from 4 lands on 2. Wrap-around uses the modulo: -1 becomes (-1 + 9) % 9 =
      // 8.
      const int next = page > shownPage_ ? page + 1 : page - 1;
      tabs_->setCurrentIndex((next + kPageCount) % kPageCount);
      return;
    }
    // Records the last visible page, which gives the direction for the next skip.
    shownPage_ = page;
    SetHelpTopic(this, HelpTopic());
    pages_[size_t(page)]->PageShown();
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
  // Fills every control once, before the window is first shown.
  Refresh();
  SetHelpTopic(this, HelpTopic());
  KeepTranslated(this);
}

TPrefsForm::~TPrefsForm() = default;

int TPrefsForm::CurrentPage() const {
  return tabs_->currentIndex();
}

void TPrefsForm::SetPage(int page) {
  // -1, an index out of range or the hidden GEDCOM page falls back to the page in front when the
  // window last closed; that is Appearance before the first close.
  if (page < 0 || page >= kPageCount || !tabs_->isTabVisible(page)) {
    page = lastPage_;
  }
  tabs_->setCurrentIndex(page);
  // Showing: what depends on the main window is brought up to date.
  for (TPrefsPage* p : pages_) {
    p->WindowShowing();
  }
  // setCurrentIndex signals only when the index changes, so PageShown is called here too; on a
  // real change it therefore runs twice.
  pages_[size_t(page)]->PageShown();
}

int TPrefsForm::ShowOnPage(int page) {
  Refresh();
  SetPage(page);
  return exec();
}

void TPrefsForm::done(int result) {
  // Closing: fewer undo levels cut the history; emptied templates take their default back.
  fieldsPage_->StoreTemplateBeingEdited();
  if (ctx_->Host.UndoLevelsChanged) {
    ctx_->Host.UndoLevelsChanged();
  }
  fieldsPage_->RestoreEmptyTemplates();
  // Kept for ShowOnPage(-1).
  lastPage_ = CurrentPage();
  QDialog::done(result);
}

void TPrefsForm::Refresh() {
  ctx_->Refresh();
}

bool TPrefsForm::SettingsLoading() const {
  return ctx_->Loading;
}

void TPrefsForm::SetTagTrees(const TagTreeRows& person, const TagTreeRows& family) {
  gedcomPage_->SetTagTrees(person, family);
}

void TPrefsForm::ImportSetupHasChanged() {
  profilesPage_->ImportSetupHasChanged();
}

void TPrefsForm::FillSetupsList() {
  profilesPage_->FillSetupsList();
}

void TPrefsForm::LoadProfile() {
  profilesPage_->LoadProfile();
}

void TPrefsForm::SaveProfile() {
  profilesPage_->SaveProfile();
}

void TPrefsForm::SaveProfileAs(const std::optional<QString>& answer) {
  profilesPage_->SaveProfileAs(answer);
}

void TPrefsForm::RenameProfile(const std::optional<QString>& answer) {
  profilesPage_->RenameProfile(answer);
}

void TPrefsForm::DeleteProfile() {
  profilesPage_->DeleteProfile();
}

QListWidget* TPrefsForm::SetupsList() const {
  return profilesPage_->SetupsList();
}

QLineEdit* TPrefsForm::LoadedProfileBox() const {
  return profilesPage_->LoadedProfileBox();
}

} // namespace sylvoran
