#pragma once

// The preferences window: nine pages over the program's Preferences and the open chart's file
// settings. There is no OK and no Cancel: every change goes into the Preferences at once and
// the host (the main window) is told where it must act; "&Close" and Esc close the window.
// Each page is a class of its own (AppearancePage.h ... GeneralPage.h); the window holds the
// tabs, the buttons below them and what the pages share.

#include "messages/MessageService.h"
#include "settings/FileSettings.h"
#include "settings/ImportProfiles.h"
#include "settings/Preferences.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QListWidget;
class QTabWidget;

namespace sylvoran {

// What the window asks of the program around it. Every member may be left empty.
struct PrefsHost {
  std::function<void()> SetModified;           // the open chart changed
  std::function<void()> InvalidateDrawingArea; // repaint the chart
  std::function<void(bool)> GridOnChanged;     // mirror "Grid on" in the snap button and item
  std::function<void(bool)> EnlargeChanged;    // mirror "Enlarge text"; hide the window when off
  std::function<void(int)> HandleSizeChanged;  // new handle size in pixels
  std::function<void(bool)> HintsChanged;      // tool tips on or off
  std::function<void()> UndoLevelsChanged;     // the window closed with fewer undo levels
  // The line style dialog, preset with `line`; true and `line` changed on OK. `boxOnly` offers
  // only the styles a box outline can have.
  std::function<bool(LineStyleSetting& line, const QString& caption, bool boxOnly)> EditLineStyle;
  // The program's font dialog, preset with `font`; true and `font` changed on OK.
  std::function<bool(FontSetting& font)> EditFont;
  std::function<bool()> GetStyles;          // "Get styles": copies the selection's styles
  std::function<bool()> HasSelection;       // enables "Get styles"
  std::function<int()> SelectionLineHeight; // -1 when none; "Get" takes it
  std::function<QString()> CurrentFamilyFile;
  std::function<void()> BrowseFamilyFile;
  std::function<QStringList(int templateType)> FieldsOf; // field names of the type's table
  // Checks a template; empty when it passes, else the message already shown to the user.
  std::function<QString(const QStringList& lines, int templateType)> CheckTemplate;
  std::function<bool()> SaveFileSettings; // writes the default file settings
};

struct PrefsContext;
class TPrefsPage;
class TGedcomPage;
class TImportFieldsPage;
class TImportProfilesPage;

// One node of a GEDCOM tag tree as the window shows it: depth (0 top) and caption.
using TagTreeRows = std::vector<std::pair<int, QString>>;

class TPrefsForm : public QDialog {
  Q_OBJECT
public:
  enum Page : int {
    Appearance = 0,
    ImportVisuals = 1,
    ImportFields = 2,
    Gedcom = 3,
    Dates = 4,
    ReplaceText = 5,
    FileSettingsPage = 6,
    ImportProfilesPage = 7,
    General = 8,
  };
  static constexpr int kPageCount = 9;
  static constexpr int kHelpTopics[kPageCount] = {9, 10, 11, 12, 13, 14, 15, 23, 28};

  TPrefsForm(Preferences& prefs, FileSettings& fileSettings, ImportProfiles profiles,
             MessageService& messages, PrefsHost host, QWidget* parent = nullptr);
  ~TPrefsForm() override;

  // Shows the window modally on a page (-1: the page in front when it was last closed).
  int ShowOnPage(int page);
  // Brings a page to the front and refreshes it, without showing the window.
  void SetPage(int page);
  int CurrentPage() const;
  int HelpTopic() const { return kHelpTopics[CurrentPage()]; }

  // Shows the values of the Preferences and file settings again (after they were read, a
  // profile was loaded or a chart was opened); no handler acts on the program meanwhile.
  void Refresh();
  bool SettingsLoading() const;

  void SetTagTrees(const TagTreeRows& person, const TagTreeRows& family);

  // The "Loaded profile" box follows the options: emptied by their first change.
  void ImportSetupHasChanged();
  void FillSetupsList();

  // The profile commands, with the name they would ask for given (tests and scripts); an empty
  // optional asks the user.
  void LoadProfile();
  void SaveProfile();
  void SaveProfileAs(const std::optional<QString>& answer = std::nullopt);
  void RenameProfile(const std::optional<QString>& answer = std::nullopt);
  void DeleteProfile();

  QTabWidget* Tabs() const { return tabs_; }
  QListWidget* SetupsList() const;
  QLineEdit* LoadedProfileBox() const;

protected:
  void done(int result) override;

private:
  std::unique_ptr<PrefsContext> ctx_;
  int lastPage_ = Appearance;
  int shownPage_ = Appearance;

  QTabWidget* tabs_ = nullptr;
  std::array<TPrefsPage*, kPageCount> pages_{};
  TImportFieldsPage* fieldsPage_ = nullptr;
  TGedcomPage* gedcomPage_ = nullptr;
  TImportProfilesPage* profilesPage_ = nullptr;
};

} // namespace sylvoran
