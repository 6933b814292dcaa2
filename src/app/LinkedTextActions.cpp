/*
 * Adds the linked-text commands to the main window. `Install` creates the object as the window's
 * child and binds DatabaseLink and UpdateText in the command table. It inserts "Linked databases"
 * into the File menu before the recent-files submenu and sets the hook that updates linked texts
 * when a chart is opened. The three dialogs are created on first use and reused. Both family-file
 * pickers share `familyFolder_`, so each opens where the last pick was made. `RunUpdateChartJob`
 * does the update without a window: open, flag every database, update, print the counts, and save
 * only when a text changed.
 */
#include "app/LinkedTextActions.h"
#include "settings/AppPaths.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsSchema.h"

#include "app/MainWindow.h"
#include "chart/ChartText.h"
#include "editor/ChartEditor.h"
#include "editor/CommandTable.h"
#include "linkedtext/LinkedDatabases.h"
#include "linkedtext/TextUpdate.h"
#include "linkedtext/TreeLinkEdit.h"
#include "linkedtext/ui/LinksForm.h"
#include "linkedtext/ui/TreeLinkForm.h"
#include "linkedtext/ui/UpdTxtForm.h"
#include "messages/MessageService.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>

namespace sylvoran {

namespace {

// `folder` is where the dialog opens without a preset, and becomes the chosen file's folder.
QString AskFamilyFile(QWidget* parent, const QString& preset, QString& folder) {
  // A non-empty preset overrides the remembered folder as the start place.
  const QString file = QFileDialog::getOpenFileName(
      parent, QObject::tr("Olbran family file"), preset.isEmpty() ? folder : preset,
      QObject::tr("Olbran family files (*.fdb);;All files (*)"));
  // A cancelled dialog leaves `folder` unchanged.
  if (!file.isEmpty()) {
    folder = QFileInfo(file).absolutePath();
  }
  return file;
}

} // namespace

LinkedTextActions::LinkedTextActions(MainWindow& window) : QObject(&window), window_(window) {
  setObjectName("LinkedTextActions");
}

LinkedTextActions* LinkedTextActions::Install(MainWindow& window) {
  auto* actions = new LinkedTextActions(window);
  CommandTable& table = window.Editor().Commands();
  table.Set(Cmd::DatabaseLink, [actions] { actions->DatabaseLink(); });
  table.Set(Cmd::UpdateText, [actions] { actions->UpdateText(); });
  // The menus are found by the object names that `MainWindow::CreateMenus` sets. With no
  // "RecentMenu", `before` stays null and the item is appended at the end.
  if (auto* file = window.menuBar()->findChild<QMenu*>("FileMenu")) {
    QAction* before = nullptr;
    if (auto* recent = window.menuBar()->findChild<QMenu*>("RecentMenu"))
      before = recent->menuAction();
    auto* databases = new QAction(tr("&Linked databases..."), file);
    databases->setObjectName("Databases1");
    file->insertAction(before, databases);
    connect(databases, &QAction::triggered, actions, &LinkedTextActions::LinkedDatabases);
    // Enabled each time the menu opens; opening it during a long operation asks to abort.
    connect(file, &QMenu::aboutToShow, actions, [&window, databases] {
      if (window.InProgress())
        window.RequestAbort();
      // Enabled only when the chart lists at least one database and no text is being edited.
      databases->setEnabled(!window.Document().DatabaseList().empty() &&
                            window.Editor().State() != InteractionState::EditingText);
    });
  }
  // Run by the main window when it opens a chart with `ChartOpenOptions`.
  window.ChartOpenOptions.UpdateLinkedText = [&window] {
    return AutoUpdateLinkedText(window.Document(),
                                LinkedTextSettings::FromPreferences(window.Prefs()),
                                window.Editor().Messages(), window);
  };
  return actions;
}

TreeLinkForm& LinkedTextActions::LinkForm() {
  if (!linkForm_) {
    linkForm_ = new TreeLinkForm(window_.Editor().Messages(), &window_);
    // The lambda runs only after `linkForm_` has been assigned, so the form is the file dialog's
    // parent.
    linkForm_->AskFamilyFile = [this] { return AskFamilyFile(linkForm_, {}, familyFolder_); };
  }
  return *linkForm_;
}

UpdTxtForm& LinkedTextActions::UpdateForm() {
  if (!updateForm_)
    updateForm_ = new UpdTxtForm(&window_);
  return *updateForm_;
}

LinksForm& LinkedTextActions::DatabasesForm() {
  if (!linksForm_) {
    linksForm_ = new LinksForm(window_.Document(), &window_);
    linksForm_->AskFamilyFile = [this](const QString& preset) {
      return AskFamilyFile(linksForm_, preset, familyFolder_);
    };
    // A replaced database changes the chart, so the window is marked modified and the commands are
    // re-evaluated.
    linksForm_->OnReplaced = [this] {
      window_.SetModified();
      window_.UpdateCommands();
    };
  }
  return *linksForm_;
}

void LinkedTextActions::DatabaseLink() {
  // Acts only when exactly one chart text is selected; anything else returns without a dialog.
  auto* text = dynamic_cast<TChartText*>(window_.Editor().SingleSelected());
  if (!text)
    return;
  TreeLinkForm& form = LinkForm();
  form.Prepare(window_.Document().DatabaseList(), *text, window_.Prefs().Import,
               window_.Prefs().Dates);
  if (form.exec() != QDialog::Accepted)
    return;
  ApplyTreeLink(window_.Document(), *text, form.Choice());
  window_.SetModified();
  window_.UpdateCommands();
}

void LinkedTextActions::UpdateText() {
  ChartEditor& editor = window_.Editor();
  UpdTxtForm& form = UpdateForm();
  form.Prepare(window_.Document().DatabaseList(), !window_.Sel().Empty());
  if (form.exec() != QDialog::Accepted)
    return;
  ChartDocument& doc = window_.Document();
  // The undo step is recorded before any text changes, so the whole update can be undone at once.
  editor.RecordUndo(uaUpdate, QString());
  // The update flags choose which databases take part. The elements are then narrowed to the
  // selection when the form asks for that.
  SetUpdateFlags(doc.DatabaseList(), form.AllDatabases(), form.ChosenDatabases());
  const UpdateTextResult r =
      UpdateLinkedTexts(ElementsToUpdate(doc.Elements(), form.SelectionOnly()), doc.DatabaseList(),
                        LinkedTextSettings::FromPreferences(window_.Prefs()), window_);
  editor.PlaceSingleHandles();
  window_.SetModified();
  window_.InvalidateDrawingArea();
  window_.UpdateCommands();
  // Database errors are reported after the chart has been redrawn.
  ShowLinkedDatabaseErrors(r.Errors, editor.Messages());
}

void LinkedTextActions::LinkedDatabases() {
  LinksForm& form = DatabasesForm();
  form.Refresh();
  form.exec();
}

int RunUpdateChartJob(const QString& chartFile, MessageService& messages) {
  ChartDocument doc;
  SilentProgress progress;
  OpenChartOptions options;
  // No newer-version question is asked, since no window is there to answer it.
  options.AskNewerVersion = false;
  const int opened = doc.OpenChart(chartFile, messages, progress, options);
  // An open that changed the chart still counts as opened.
  if (opened != ocOpened && opened != ocOpenedChanged) {
    std::fprintf(stderr, "%s: the chart could not be read\n", qPrintable(chartFile));
    return 1;
  }
  // `true` with an empty list flags every database of the chart.
  SetUpdateFlags(doc.DatabaseList(), true, {});
  const UpdateTextResult r = UpdateLinkedTexts(
      ElementsToUpdate(doc.Elements(), false), doc.DatabaseList(),
      LinkedTextSettings::FromPreferences(ReadUserPreferences(AppPaths::Compute())), progress);
  std::printf("%d linked text%s changed\n", r.Changed, r.Changed == 1 ? "" : "s");
  for (const LinkedDatabaseError& e : r.Errors)
    std::fprintf(stderr, "%s: %s\n", qPrintable(e.FileName), qPrintable(e.Reason));
  // The chart is saved only when at least one text changed. The exit code is still 1 when any
  // database failed, even after a successful save.
  if (r.Changed > 0 && !doc.SaveChart(chartFile, messages, progress)) {
    std::fprintf(stderr, "%s: the chart could not be saved\n", qPrintable(chartFile));
    return 1;
  }
  std::fflush(stdout);
  return r.Errors.empty() ? 0 : 1;
}

} // namespace sylvoran
