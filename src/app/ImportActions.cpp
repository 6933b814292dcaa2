// The tree imports of the main window: the "&Import" submenu with its three chart kinds and
// "(Previous import)" on F3, the question which chart a dropped genealogy file becomes, and
// the import itself from a GEDCOM or family file through the root selection.

#include "app/MainWindow.h"
#include "app/SettingsActions.h"
#include "app/TreeExport.h"
#include "editor/ChartEditor.h"
#include "editor/CommandTable.h"
#include "editor/TreeApply.h"
#include "editor/ViewTools.h"
#include "editor/ui/ChartView.h"
#include "editor/ui/CommandActions.h"
#include "family/FamilySource.h"
#include "family/ui/RootSelectionDialog.h"
#include "messages/Catalogue.h"
#include "messages/ui/WindowLanguage.h"
#include "settings/Preferences.h"

#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace sylvoran {

namespace {

// "You have dropped a GEDCOM file ...": the kind of chart, or none when cancelled.
std::optional<ImportKind> AskTreeKind(QWidget* parent) {
  // Builds a modal dialog on the stack. Each radio button's id in the group is its ImportKind cast
  // to int, so the chosen button converts straight back to a kind. The group is exclusive by
  // default and one button starts checked, so after OK `checkedId` always names one of the three
  // kinds.
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("DroppedTreeKindDialog"));
  dialog.setWindowTitle(QStringLiteral("Sylvoran"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(QStringLiteral("You have dropped a GEDCOM file into Sylvoran. Select "
                                          "the type of tree that you want to create."),
                           &dialog);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* group = new QButtonGroup(&dialog);
  const std::pair<const char*, ImportKind> choices[] = {
      {"&Descendant tree", ImportKind::Descendant},
      {"&Ancestral tree", ImportKind::Ancestral},
      {"&Wheel chart", ImportKind::Wheel},
  };
  for (const auto& [text, kind] : choices) {
    auto* button = new QRadioButton(QString::fromLatin1(text), &dialog);
    button->setChecked(kind == ImportKind::Descendant);
    group->addButton(button, static_cast<int>(kind));
    layout->addWidget(button);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // Cancel, Escape or closing the dialog gives nullopt, and a dropped file then leads to no
  // import.
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  return static_cast<ImportKind>(group->checkedId());
}

// "descendant tree from MyTree.fdb"
QString KindFromFile(ImportKind kind, const QString& path) {
  // The first placeholder is the catalogue's word for the kind and the second is only the file
  // name. For "/home/u/Smith.ged" just "Smith.ged" appears, so captions stay short whatever the
  // folder.
  return FillPlaceholders(Catalogue::Current().Str(Str::XFromY),
                          {FamilyFileSession::KindWord(kind), QFileInfo(path).fileName()});
}

} // namespace

// The four commands are bound in the editor's command table before their actions are added. The
// menu items and F3 therefore run through the same table as every other command.
void MainWindow::CreateImportMenu(QMenu* file) {
  CommandTable& table = editor_->Commands();
  table.Set(Cmd::DescendantTree, [this] { ImportCommand(ImportKind::Descendant); });
  table.Set(Cmd::AncestralTree, [this] { ImportCommand(ImportKind::Ancestral); });
  table.Set(Cmd::WheelChart, [this] { ImportCommand(ImportKind::Wheel); });
  table.Set(Cmd::PreviousImport, [this] { PreviousImportCommand(); });
  QMenu* import = file->addMenu(tr("&Import"));
  import->setObjectName("ImportMenu");
  import->addAction(actions_->Action(Cmd::DescendantTree));
  import->addAction(actions_->Action(Cmd::AncestralTree));
  import->addAction(actions_->Action(Cmd::WheelChart));
  import->addSeparator();
  QAction* previous = actions_->Action(Cmd::PreviousImport);
  previous->setShortcut(QKeySequence(Qt::Key_F3));
  // Its caption and hint name the last import; the program sets them at run time.
  MarkUntranslated(previous);
  import->addAction(previous);
  // The two hooks are filled only when empty. A replacement set before the menus are built, for
  // example one that answers without showing a dialog, stays in place.
  if (!AskDroppedTreeKind)
    AskDroppedTreeKind = [this] { return AskTreeKind(this); };
  if (!ShowRootSelection)
    ShowRootSelection = [](RootSelectionDialog& d) { return d.exec() == QDialog::Accepted; };
}

void MainWindow::ImportCommand(ImportKind kind) {
  const Catalogue& cat = Catalogue::Current();
  // Each filter label comes from the language file, with `tr` as the fallback. The file patterns
  // are appended as literals, so a translation can never change which files are listed. Upper- and
  // lower-case patterns are both given because file systems can be case-sensitive.
  const QString file = QFileDialog::getOpenFileName(
      this, cat.Str(Str::ImportFamilyDatabase), prefs_.GedcomFolder,
      LanguageText("MainForm", "GenealogyFilesText", tr("Genealogy files")) +
          QStringLiteral(" (*.fdb *.FDB *.ged *.GED *.gdz *.GDZ);;") +
          LanguageText("MainForm", "FamilyDatabasesText", tr("Olbran family databases")) +
          QStringLiteral(" (*.fdb);;") +
          LanguageText("MainForm", "GedcomFilesText", tr("GEDCOM files")) +
          QStringLiteral(" (*.ged *.GED *.gdz *.GDZ);;") +
          LanguageText("MainForm", "AllFilesText", tr("All files")) + QStringLiteral(" (*)"));
  // An empty name means the dialog was cancelled; nothing changes, not even the folder.
  if (file.isEmpty())
    return;
  prefs_.GedcomFolder = QFileInfo(file).absolutePath(); // the next import starts there
  ImportTree(kind, file, -1, true);
}

// Opens a family file through `OpenGenealogySource`, or any other file through the GEDCOM import
// flow. It then lets the user choose the root person when `askRoot` is set, and builds the chart
// below the existing elements. Returns true only when a chart was built. Every earlier exit leaves
// the chart, the previous import and the modified state as they were.
bool MainWindow::ImportTree(ImportKind kind, const QString& fileName, int person, bool askRoot,
                            bool interactive) {
  QString error;
  std::unique_ptr<FamilySource> source;
  if (IsFamilyFile(fileName)) {
    source = OpenGenealogySource(fileName, paths_, prefs_, messages_, *this, &error);
  } else {
    GedcomImportFlow::Outcome imported =
        gedcom_->Open(fileName, prefs_.Dates, prefs_.Gedcom, interactive);
    // A quiet outcome returns false without the "could not open" message below.
    if (imported.Quiet)
      return false;
    source = std::move(imported.Source);
    error = imported.Error;
  }
  if (!source) {
    const MessageText& text = Catalogue::Current().Msg(Msg::CouldNotOpen);
    messages_.ShowErrorHelp(
        FillPlaceholders(text.Message, {error}), FillPlaceholders(text.Info, {fileName}),
        FillPlaceholders(text.Todo, {fileName}), MessageKind::Error, ButtonOK, 0);
    return false;
  }
  // A `person` of -1 means no preset. The dialog is given `max(0, person)`, so it receives 0 in
  // that case.
  RecordId root = person;
  if (askRoot) {
    RootSelectionDialog dialog(messages_, this);
    dialog.SetDateSettings(prefs_.Dates);
    dialog.Prepare(kind, source.get(), std::max(0, person),
                   Catalogue::Current().Str(Str::Import) + KindFromFile(kind, fileName),
                   ToRootSelectionOptions(prefs_.RootSelection), settings_->ProfileNames(),
                   prefs_.ImportSetupName);
    settings_->ConnectProfiles(dialog);
    // Cancelling the root dialog returns before the root-selection options are written back to the
    // preferences.
    if (!ShowRootSelection(dialog))
      return false;
    root = dialog.SelectedRin();
    prefs_.RootSelection = ToRootSelectionSettings(dialog.Options());
  }
  // A negative root is reached when no dialog was shown and no person was given, as on a command
  // line without a person number. The person with the lowest RIN becomes the root. A source with
  // nobody in it ends the import without a message.
  if (root < 0) {
    const QList<PersonGridRow> people = source->PersonGrid(PersonGridOrder::Rin);
    if (people.isEmpty())
      return false;
    root = people.front().Idir;
  }
  DeselectAll();
  TreeChartOptions options;
  options.Edit = Context();
  options.BelowExisting = true;
  const TreeChartResult result =
      BuildTreeChart(kind, *source, root, prefs_, document_, *this, messages_, options);
  // Any status other than Built returns here, before the previous import is recorded. F3 therefore
  // keeps repeating the last import that worked.
  if (result.Result != TreeChartResult::Status::Built)
    return false;
  // The resolved root is stored, not the `person` argument, so F3 preselects the person actually
  // used.
  previousImport_ = PreviousImport{fileName, kind, root};
  RefreshPreviousImport();
  SetModified();
  AfterChartReplaced();
  // The new tree may lie far from the window's place: the view goes to it.
  const std::optional<ChartRect> tree = BoundsOf(result.Elements);
  if (result.PlacedBelow && tree) {
    // The sum is taken in 64 bits. For example, Left 2,000,000,000 plus Right 2,100,000,000
    // overflows int32, yet the halved result 2,050,000,000 fits.
    chartView_->CentreOn({static_cast<int32_t>((int64_t{tree->Left} + tree->Right) / 2),
                          static_cast<int32_t>((int64_t{tree->Top} + tree->Bottom) / 2)});
  } else {
    CentreOnElement(!selection_.SelectedOutlines.empty());
  }
  return true;
}

// Ignored while a long operation runs. A genealogy file becomes a tree after the kind question.
// Any other file is opened as a chart once the save question allows it.
void MainWindow::DropFile(const QString& file) {
  if (inProgress_)
    return;
  if (IsGenealogyFile(file)) {
    if (const std::optional<ImportKind> kind = AskDroppedTreeKind())
      ImportTree(*kind, file, -1, true);
  } else if (AskSaveQuestion()) {
    OpenFile(file);
  }
}

bool MainWindow::PreviousImportCommand() {
  if (previousImport_.Path.isEmpty())
    return false;
  // `ImportTree` takes the path by reference and reassigns `previousImport_` on success. The local
  // copy keeps that argument from being the very member being overwritten.
  const PreviousImport previous = previousImport_;
  return ImportTree(previous.Kind, previous.Path, previous.Root, true);
}

QString MainWindow::PreviousImportCaption() const {
  if (previousImport_.Path.isEmpty())
    return Catalogue::Current().Str(Str::PreviousImport);
  QString text = KindFromFile(previousImport_.Kind, previousImport_.Path);
  // The text from `KindFromFile` starts in lower case because the hint puts it after the "Import"
  // prefix. The menu caption stands alone, so its first character is raised.
  text[0] = text[0].toUpper();
  return text;
}

QString MainWindow::PreviousImportHint() const {
  if (previousImport_.Path.isEmpty())
    return Catalogue::Current().Msg(Msg::PreviousImportHint).Message;
  return Catalogue::Current().Str(Str::Import) +
         KindFromFile(previousImport_.Kind, previousImport_.Path);
}

// The caption and hint reach the F3 action through the command environment built in the main
// window, so recomputing the command states is enough to show the new import.
void MainWindow::RefreshPreviousImport() {
  UpdateCommands();
}

} // namespace sylvoran
