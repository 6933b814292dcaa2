// F1 in a dialog, and its Help button, open the help page of that dialog.

#include "document/ChartDocument.h"
#include "editor/ui/ScaleForm.h"
#include "linkedtext/ui/LinksForm.h"
#include "linkedtext/ui/TreeLinkForm.h"
#include "linkedtext/ui/UpdTxtForm.h"
#include "messages/ui/HelpRequest.h"
#include "output/ui/PageSetupForm.h"
#include "output/ui/PrepareForm.h"
#include "output/ui/SavePdfForm.h"
#include "settings/ui/PrefsForm.h"

#include "../support/TestServices.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace sylvoran {
namespace {

struct TopicCase {
  const char* Name;
  int Topic;
  std::function<QWidget*(MessageService&)> Make;
};

TEST(WindowHelpTopicsTest, F1AndTheHelpButtonOpenTheTopicOfTheDialog) {
  testing::ScriptedMessageService messages;
  std::vector<int> opened;
  // Each requested topic is recorded instead of opening help, so a click can be checked. The
  // lambda holds `opened` by reference, so the opener is reset to empty before the vector goes out
  // of scope.
  SetHelpOpener([&opened](int topic) { opened.push_back(topic); });
  ChartDocument document;
  // The linked-databases dialog gets this document by reference, so the document is declared
  // before the cases and outlives every dialog built from them.
  const TopicCase cases[] = {
      {"page setup", 8, [](MessageService& s) { return new TPageSetupForm(s); }},
      {"PDF export", 24, [](MessageService& s) { return new TSavePDFForm(s); }},
      {"scale to fit", 18, [](MessageService&) { return new TScaleForm; }},
      {"database link", 19, [](MessageService& s) { return new TreeLinkForm(s); }},
      {"update text", 20, [](MessageService&) { return new UpdTxtForm; }},
      {"linked databases", 7, [&document](MessageService&) { return new LinksForm(document); }},
      {"prepare to send", 22,
       [](MessageService&) { return new TPrepareForm(nullptr, 2, PrepareSettings{}, true); }},
  };
  for (const TopicCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The window is owned here and destroyed at the end of each iteration, before the next case is
    // built.
    std::unique_ptr<QWidget> window(c.Make(messages));
    EXPECT_EQ(HelpTopicOf(window.get()), c.Topic);
    // Only dialogs that have a button box with a Help button get the click check; the others are
    // checked for their reported topic alone.
    if (auto* box = window->findChild<QDialogButtonBox*>()) {
      if (QPushButton* help = box->button(QDialogButtonBox::Help)) {
        // Cleared so that only this click's request is compared; for page setup the vector must
        // then be exactly {8}.
        opened.clear();
        help->click();
        EXPECT_EQ(opened, std::vector<int>{c.Topic});
      }
    }
  }
  // Resetting the opener drops the lambda that refers to `opened` before the vector is destroyed.
  SetHelpOpener({});
}

// The preferences window has one topic per page; its Help button opens the page in front.
TEST(WindowHelpTopicsTest, PreferencesFollowThePageInFront) {
  testing::ScriptedMessageService messages;
  std::vector<int> opened;
  SetHelpOpener([&opened](int topic) { opened.push_back(topic); });
  Preferences prefs;
  FileSettings file;
  QTemporaryDir folder;
  // The form is built directly with default preferences and file settings, and with a profile
  // folder in a temporary directory that lives as long as the form.
  TPrefsForm form(prefs, file, ImportProfiles(folder.path()), messages, PrefsHost{});
  for (int page : {int(TPrefsForm::Appearance), int(TPrefsForm::Dates), int(TPrefsForm::General)}) {
    form.SetPage(page);
    // The expected topic is read from the form's own table by page index, so the test follows that
    // table rather than fixed numbers.
    EXPECT_EQ(HelpTopicOf(&form), TPrefsForm::kHelpTopics[page]);
    opened.clear();
    // The Help button is found by object name and must exist on every page, or the call
    // dereferences null.
    form.findChild<QPushButton*>("HelpBtn")->click();
    EXPECT_EQ(opened, std::vector<int>{TPrefsForm::kHelpTopics[page]});
  }
  SetHelpOpener({});
}

} // namespace
} // namespace sylvoran
