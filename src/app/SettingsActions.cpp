/*
 * Connects the main window to the settings file. At start it loads the file (when a settings
 * folder was given), copies its preferences and the new-chart defaults into the window and the
 * document, and places the window. At close it gathers the recent files, the chart folder and the
 * window geometry back into the preferences and commits them. The preferences form is made on
 * first use and reaches the window only through the PrefsHost callbacks set in Form().
 * AddMenuItems must run before AddButton, because the button reuses the pages menu it builds, and
 * tool tips are switched off by an application-wide event filter that ApplyHints installs or
 * removes.
 */
#include "app/SettingsActions.h"

#include "app/MainWindow.h"
#include "editor/ChartEditor.h"
#include "editor/ui/FontDialog.h"
#include "editor/ui/LineStyleForm.h"
#include "family/ui/RootSelectionDialog.h"
#include "gedcom/GedTagTree.h"
#include "messages/Catalogue.h"
#include "messages/ui/WindowLanguage.h"
#include "settings/ImportProfiles.h"
#include "settings/SettingsSchema.h"
#include "settings/ui/PrefsForm.h"
#include "treeimport/TemplateCheck.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace sylvoran {

namespace {

// Turns the tag tree into rows in depth-first order, each node followed by its children one level
// deeper: a tree A{B, C{D}} gives (0,A), (1,B), (1,C), (2,D).
void Flatten(const GedTagTree& tree, int depth, TagTreeRows& rows) {
  for (const GedTagNode& node : tree) {
    rows.emplace_back(depth, node.Caption);
    Flatten(node.Children, depth + 1, rows);
  }
}

// A folder read from the file that no longer exists is forgotten (the documents folder is
// used instead).
void ForgetMissingFolder(QString& folder) {
  // An empty folder is left as it is; only a non-empty path that is not an existing directory is
  // cleared.
  if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
    folder.clear();
  }
}

// The object name and translatable caption of one pages-menu item; the array below is indexed by
// page number, so its order must match the form's page numbers.
struct PageItem {
  const char* Name;
  const char* Caption;
};
// The pop-up menu of the preferences button: one item per page, in page order.
constexpr PageItem kPageItems[TPrefsForm::kPageCount] = {
    {"Appearance1", "&Appearance..."},
    {"ImportGraphics1", "Import &visuals..."},
    {"Importfields1", "Import &fields..."},
    {"GEDCOM1", "G&EDCOM..."},
    {"Dates1", "&Dates..."},
    {"Replacetext1", "&Replace text..."},
    {"Filesettings1", "File &settings..."},
    {"Importsetups1", "I&mport profiles..."},
    {"Options2", "&General..."},
};

} // namespace

// Without a settings folder the settings file is given an empty user file path beside the system
// settings file; the object is parented to the window.
SettingsActions::SettingsActions(MainWindow& window, const AppPaths& paths,
                                 MessageService& messages)
    : QObject(&window), window_(window), paths_(paths), messages_(messages),
      file_(paths.SettingsFolder.isEmpty() ? QString() : paths.SettingsFile(),
            paths.SystemSettingsFile()) {}

bool SettingsActions::HasFile() const {
  return !paths_.SettingsFolder.isEmpty();
}

SettingsActions::~SettingsActions() {
  // The filter may or may not be installed (see ApplyHints); removing it in both cases leaves no
  // filter pointing at this object once it is gone.
  qApp->removeEventFilter(this);
  delete form_; // before the window's Preferences it refers to
}

// Starts from a default-constructed FileSettings and fills it from file_'s ini.
FileSettings SettingsActions::DefaultFileSettings() const {
  FileSettings settings;
  ReadFileSettings(file_.Ini(), settings);
  return settings;
}

void SettingsActions::ReadAtStart() {
  Preferences& prefs = window_.prefs_;
  if (HasFile()) {
    // Only loaded when a settings folder exists; otherwise the reads below use file_'s ini as it
    // stands.
    file_.Load();
  }
  ReadPreferences(file_.Ini(), prefs);
  // The GEDCOM-import flag of older files is cleared at every start; folders that are gone are
  // forgotten; the loaded profile is kept only when its file is there.
  ForgetMissingFolder(prefs.ChartFolder);
  ForgetMissingFolder(prefs.GedcomFolder);
  // The saved profile name is checked against the profiles folder; an empty name is left alone.
  ImportProfiles profiles(paths_.ProfilesFolder());
  if (!prefs.ImportSetupName.isEmpty() && !profiles.Exists(prefs.ImportSetupName)) {
    prefs.ImportSetupName.clear();
  }
  // The language number of the file is applied at once.
  if (prefs.Language != Catalogue::Current().LanguageNumber()) {
    // The table is loaded only when the saved number differs from the catalogue's current one.
    Catalogue::Current().LoadLanguageTable(prefs.Language);
  }
  // The defaults of a new chart, which the open (empty) chart takes now.
  FileSettings settings = DefaultFileSettings();
  // The open chart takes the defaults, and their grid spacing is copied into the preferences so
  // both start alike.
  window_.document_.Settings = settings;
  prefs.GridX = settings.GridX;
  prefs.GridY = settings.GridY;
  // Undo depth and recent files come from the preferences; the recent menu is rebuilt after the
  // list has been copied to the document.
  window_.document_.SetUndoLevels(prefs.UndoLevels);
  window_.document_.RecentFiles = prefs.RecentFiles;
  window_.RebuildRecentMenu();
  // Installs or removes the tool-tip filter according to the saved hint setting.
  ApplyHints(prefs.ShowHints);

  // At the first start the current import options become the profile "Default".
  if (HasFile() && !file_.UserFileExisted() && !profiles.Exists(QStringLiteral("Default"))) {
    // Only on a first start with a real settings folder, and never over an existing Default
    // profile, so later starts leave it alone.
    profiles.Save(QStringLiteral("Default"), prefs);
  }

  // Window placement: maximized, or the saved place pulled back onto the desktop.
  const WindowSettings& w = prefs.Windows;
  // Placement happens only when a geometry was saved. A rectangle whose right edge lies left of
  // the desktop's left edge plus 10, or whose left edge lies past its right edge minus 10, is
  // moved to the desktop's left: with a 0..1919 desktop, left -900 and right -5 gives right < 10,
  // so left becomes 0. The vertical test looks only at the top edge. The size is kept as saved.
  if (w.MainGeometry) {
    QRect r = *w.MainGeometry;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024 by 768 desktop at the origin is assumed.
    const QRect desk = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    if (r.right() < desk.left() + 10 || r.left() > desk.right() - 10) {
      r.moveLeft(desk.left());
    }
    if (r.top() < desk.top() + 10 || r.top() > desk.bottom() - 10) {
      r.moveTop(desk.top());
    }
    window_.resize(r.size());
    window_.move(r.topLeft());
  }
  // Maximizing comes after resize and move, so the saved normal geometry is what the window
  // returns to when restored.
  if (w.Maximized) {
    window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
  }
  // When the form already exists it is made to show the values just read.
  if (form_) {
    form_->Refresh();
  }
  window_.UpdateCommands();
}

bool SettingsActions::WriteAtClose() {
  Preferences& prefs = window_.prefs_;
  // The document's recent list and the folder of the open chart go back into the preferences; a
  // chart with no file name leaves ChartFolder as it was.
  prefs.RecentFiles = window_.document_.RecentFiles;
  if (!window_.document_.ChartFileName.isEmpty()) {
    prefs.ChartFolder = QFileInfo(window_.document_.ChartFileName).absolutePath();
  }
  prefs.Windows.Maximized = window_.isMaximized();
  // The place the window has when it is not maximized, its frame included (as move() takes it).
  const QRect normal = window_.normalGeometry();
  if (normal.isValid()) {
    // frame is the offset of the client area inside the window frame: a client at (108,131) with
    // its frame at (100,100) gives (8,31), so a normal top-left of (108,131) is stored as
    // (100,100).
    const QPoint frame = window_.geometry().topLeft() - window_.frameGeometry().topLeft();
    prefs.Windows.MainGeometry = QRect(normal.topLeft() - frame, normal.size());
  }
  return WriteNow();
}

bool SettingsActions::WriteNow() {
  const Preferences& prefs = window_.prefs_;
  QString error;
  // Without a settings folder nothing is written and true is returned; otherwise Commit runs
  // WritePreferences on the ini and fills error when it fails.
  if (!HasFile() ||
      file_.Commit([&prefs](TIniFile& ini) { WritePreferences(ini, prefs); }, &error)) {
    return true;
  }
  const QString title = QString::fromLatin1(MainWindow::ProgramTitle);
  // The message is the commit's error followed by the translated notes, with the program title and
  // the user file's folder, in native separators, filled into %1.
  messages_.ShowErrorHelp(
      error + QStringLiteral("\r\n") +
          LanguageText("MainForm", "SettingsNotSavedMsg",
                       QStringLiteral("Changes to your options/settings have not been saved.")),
      LanguageText("MainForm", "SettingsNotSavedInfo",
                   QStringLiteral("%1 was unable to write to the options file Sylvoran.INI for "
                                  "the reason given above."))
          .arg(title),
      LanguageText("MainForm", "SettingsNotSavedTodo",
                   QStringLiteral("The file Sylvoran.INI may be read-only or you may not have "
                                  "sufficient permission to access it. Try changing the "
                                  "properties of the Sylvoran.INI file in the folder %1."))
          .arg(QDir::toNativeSeparators(QFileInfo(file_.UserFile()).absolutePath())),
      MessageKind::Error, ButtonOK, 0);
  return false;
}

bool SettingsActions::SaveFileSettings() {
  // A copy of the open chart's settings is committed; with no settings folder false is returned
  // and nothing is shown, unlike WriteNow.
  const FileSettings settings = window_.document_.Settings;
  QString error;
  if (!HasFile()) {
    return false;
  }
  if (file_.Commit([&settings](TIniFile& ini) { WriteFileSettings(ini, settings); }, &error)) {
    return true;
  }
  // This failure is shown with the bare error and no extra notes.
  messages_.ShowErrorHelp(error, {}, {}, MessageKind::Error, ButtonOK, 0);
  return false;
}

TPrefsForm& SettingsActions::Form() {
  // The form is built once, on first use, and kept until the destructor deletes it.
  if (form_) {
    return *form_;
  }
  PrefsHost host;
  // The grid and enlarge flags only refresh the command states; their new values are not used
  // here.
  host.SetModified = [this] { window_.SetModified(); };
  host.InvalidateDrawingArea = [this] { window_.InvalidateDrawingArea(); };
  host.GridOnChanged = [this](bool) { window_.UpdateCommands(); };
  host.EnlargeChanged = [this](bool) { window_.UpdateCommands(); };
  // A new handle size rebuilds the handles: they are hidden, placed again by the editor, and the
  // area is repainted.
  host.HandleSizeChanged = [this](int) {
    window_.HideHandles();
    window_.Editor().PlaceSingleHandles();
    window_.InvalidateDrawingArea();
  };
  host.HintsChanged = [this](bool on) { ApplyHints(on); };
  host.UndoLevelsChanged = [this] {
    window_.document_.SetUndoLevels(window_.prefs_.UndoLevels);
    window_.UpdateCommands();
  };
  // The dialog starts from the current style, width and colour; only the parts the user chose are
  // written back, so a dialog closed with nothing chosen returns false and leaves the line
  // unchanged. The third argument is ignored.
  host.EditLineStyle = [this](LineStyleSetting& line, const QString& caption, bool) {
    LineStyleDialogState start;
    start.Record = TLineStyle{line.Style, line.Width, line.Colour};
    const std::optional<LineStyleChoice> choice = TLineStyleForm::Ask(form_, caption, start);
    if (!choice || !choice->Any()) {
      return false;
    }
    line.Style = choice->Style.value_or(line.Style);
    line.Width = choice->Width.value_or(line.Width);
    line.Colour = choice->Colour.value_or(line.Colour);
    return true;
  };
  // The chosen attributes are applied over the current font and the result replaces the setting; a
  // cancelled dialog returns false.
  host.EditFont = [this](FontSetting& font) {
    const std::optional<FontChoice> choice =
        FontDialog::Ask(form_, FontChoiceFromFont(FontInfoFromSetting(font)));
    if (!choice) {
      return false;
    }
    font = FontSettingFromInfo(ApplyFontChoice(FontInfoFromSetting(font), *choice));
    return true;
  };
  host.HasSelection = [this] { return window_.selection_.Count() > 0; };
  // Always -1: the form gets no line height from the selection.
  host.SelectionLineHeight = [] { return -1; };
  // Returns an empty string when the template passes; otherwise shows the error and also returns
  // its detail. The second argument is ignored.
  host.CheckTemplate = [this](const QStringList& lines, int) {
    const TTemplateCheck check = CheckTemplate(lines, {});
    if (check.Ok) {
      return QString();
    }
    ShowTemplateError(messages_, check.Detail);
    return check.Detail;
  };
  host.SaveFileSettings = [this] { return SaveFileSettings(); };
  // The form holds the window's preferences and the document's settings and is parented to the
  // window, which is why the destructor deletes it first.
  form_ =
      new TPrefsForm(window_.prefs_, window_.document_.Settings,
                     ImportProfiles(paths_.ProfilesFolder()), messages_, std::move(host), &window_);
  // The GEDCOM tag trees of persons and families are flattened into depth-tagged rows for the
  // form.
  TagTreeRows person;
  TagTreeRows family;
  Flatten(PersonGedTags(), 0, person);
  Flatten(FamilyGedTags(), 0, family);
  form_->SetTagTrees(person, family);
  return *form_;
}

void SettingsActions::OpenPreferences(int page) {
  Form().ShowOnPage(page);
  WriteNow(); // what was changed is kept even if the program is killed later
  // Commands and the drawing are refreshed afterwards, since any page may have changed what they
  // show.
  window_.UpdateCommands();
  window_.InvalidateDrawingArea();
}

QStringList SettingsActions::ProfileNames() const {
  // Without a settings folder the list is empty.
  return HasFile() ? ImportProfiles(paths_.ProfilesFolder()).List() : QStringList();
}

void SettingsActions::ConnectProfiles(RootSelectionDialog& dialog) {
  // A profile that fails to load is reported as a warning and leaves ImportSetupName and the
  // dialog untouched.
  connect(&dialog, &RootSelectionDialog::ProfileChosen, this, [this, &dialog](const QString& name) {
    QString error;
    if (!ImportProfiles(paths_.ProfilesFolder()).Load(name, window_.prefs_, &error)) {
      messages_.ShowErrorHelp(error, {}, {}, MessageKind::Warning, ButtonOK, 0);
      return;
    }
    // On success the name is kept as the loaded profile, the form (if made) shows the new values,
    // and the dialog queries again.
    window_.prefs_.ImportSetupName = name;
    if (form_) {
      form_->Refresh();
    }
    dialog.Requery();
  });
}

void SettingsActions::AddMenuItems(QMenu* options) {
  options->addSeparator();
  // The plain item opens the form on the page last in front (-1).
  QAction* prefs = options->addAction(tr("&Preferences..."), this, [this] { OpenPreferences(-1); });
  prefs->setObjectName(QStringLiteral("Preferences1"));
  pages_ = options->addMenu(tr("Preference &pages"));
  pages_->setObjectName(QStringLiteral("PrefsBtnPopup"));
  // One item per page number, each opening the form on its own page; the captions pass through
  // tr() so the menu is translated.
  for (int page = 0; page < TPrefsForm::kPageCount; ++page) {
    QAction* item = pages_->addAction(tr(kPageItems[page].Caption), this,
                                      [this, page] { OpenPreferences(page); });
    item->setObjectName(QString::fromLatin1(kPageItems[page].Name));
    // This edition has no GEDCOM page.
    item->setVisible(page != TPrefsForm::Gedcom);
  }
}

void SettingsActions::AddButton(QToolBar* bar) {
  // A click opens the form on the last page and the arrow opens pages_, which must already exist.
  auto* button = new QToolButton(bar);
  button->setObjectName(QStringLiteral("PrefsBtn"));
  button->setToolTip(tr("Preferences"));
  button->setText(tr("Prefs"));
  button->setPopupMode(QToolButton::MenuButtonPopup);
  // The button's pop-up is the menu of the pages, with the same (named, translated) items.
  button->setMenu(pages_);
  connect(button, &QToolButton::clicked, this, [this] { OpenPreferences(-1); });
  bar->addWidget(button);
}

void SettingsActions::ApplyHints(bool on) {
  // The filter is always removed first so it can never be installed twice; it is installed again
  // only when hints are off.
  hintsOn_ = on;
  qApp->removeEventFilter(this);
  if (!on) {
    qApp->installEventFilter(this);
  }
}

bool SettingsActions::eventFilter(QObject* watched, QEvent* event) {
  // "Show hints" off: no tool tips anywhere.
  if (!hintsOn_ && event->type() == QEvent::ToolTip) {
    return true;
  }
  return QObject::eventFilter(watched, event);
}

} // namespace sylvoran
