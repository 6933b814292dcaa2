/*
 * Brings pictures into the chart from a file dialog, from a scanner, or from files dropped on the
 * drawing area. Each path reads or scans an image, makes a picture element with the document's
 * next element id, and hands the elements to PlaceNewElements. PlaceNewElements either lets the
 * user place them with the mouse or adds them where they were put, as one undo step. The
 * constructor fills the replaceable hooks (file dialog, scanner choice, and a scan on a worker
 * thread), and Install adds the two commands to the Import submenu. pictureFolder_ and
 * scannerSource_ carry the last picture folder and scanner source from one call to the next.
 */
#include "app/PictureActions.h"
#include "editor/PasteCommands.h"

#include "app/MainWindow.h"
#include "chart/ChartImage.h"
#include "editor/ChartEditor.h"
#include "family/FileDrop.h"
#include "messages/Catalogue.h"
#include "messages/ui/WindowLanguage.h"
#include "treeimport/PictureFile.h"
#include "treeimport/SaneScanner.h"
#include "treeimport/ui/PictureOpenDialog.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>

namespace sylvoran {

void PlaceNewElements(MainWindow& window, std::vector<std::unique_ptr<TChartElement>> elements,
                      int actionCode, const QString& description, bool placed) {
  // An empty list adds nothing and records no undo step.
  if (elements.empty())
    return;
  ChartEditor& editor = window.Editor();
  // Hands over to the editor's own PlaceNewElements overload, which does the mouse placement.
  if (!placed) {
    // Placed with the mouse like a paste: centred in the window, following the pointer until a
    // click puts them down; Esc takes them out again with their undo step.
    PlaceNewElements(editor, std::move(elements), actionCode, description);
    window.UpdateCommands();
    return;
  }
  ChartDocument& doc = window.Document();
  editor.DeselectAll();
  // Runs before the first AddElement, so the copy under this undo code holds the element list
  // without the new elements.
  doc.CopyElementList(actionCode, description);
  const EditContext ctx = window.Context();
  std::vector<TChartElement*> added;
  // Bounds are computed with the window's context as each element is added. Selection comes in a
  // second pass, so every new element is in the chart before any of them is selected with its
  // joined lines.
  for (auto& e : elements) {
    TChartElement* a = doc.AddElement(std::move(e));
    a->UpdateBounds(ctx);
    added.push_back(a);
  }
  for (TChartElement* a : added)
    editor.SelectWithJoinedLines(*a);
  editor.PlaceSingleHandles();
  window.SetModified();
  window.InvalidateDrawingArea();
  window.UpdateCommands();
}

PictureActions::PictureActions(MainWindow& window) : QObject(&window), window_(window) {
  setObjectName("PictureActions");
  ScannerDevice = std::make_unique<SaneScanner>();
  // Opens in the last picture's folder, else in the chart folder from the preferences, when that
  // folder exists. Returns an empty string on cancel and takes only the first selected file.
  AskPictureFile = [this] {
    PictureOpenDialog dialog(&window_);
    const QString start = pictureFolder_.isEmpty() ? window_.Prefs().ChartFolder : pictureFolder_;
    if (!start.isEmpty() && QDir(start).exists()) {
      dialog.setDirectory(start);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return QString();
    }
    const QString file = dialog.selectedFiles().front();
    pictureFolder_ = QFileInfo(file).absolutePath();
    return file;
  };
  // Each source is shown as "Description [Name]", with `offered` preselected, and the index of the
  // chosen text is returned. Two sources with the same text give the first one's index. Cancel
  // gives nullopt.
  AskScanner = [this](const std::vector<sylvoran::ScannerDevice>& devices,
                      int offered) -> std::optional<int> {
    QStringList items;
    for (const auto& d : devices)
      items << d.Description + QStringLiteral(" [") + d.Name + u']';
    bool ok = false;
    const QString item = QInputDialog::getItem(&window_, tr("Select source"), tr("Sources:"), items,
                                               offered, false, &ok);
    if (!ok)
      return std::nullopt;
    return int(items.indexOf(item));
  };
  // The scan runs on its own thread while a window-modal progress dialog stays responsive. Cancel
  // sets the flag that Scan receives by reference.
  RunScan = [this](Scanner& scanner, const QString& device) {
    std::atomic<bool> cancel{false};
    ScanResult result;
    QProgressDialog progress(tr("Scanning from %1...").arg(device), tr("Cancel"), 0, 0, &window_);
    progress.setObjectName("ScanProgress");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    QEventLoop loop;
    // `result` and `cancel` are captured by reference. They outlive the thread, because wait()
    // below returns only after it has ended.
    QThread* worker = QThread::create([&] { result = scanner.Scan(device, cancel); });
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    connect(&progress, &QProgressDialog::canceled, &progress, [&] {
      cancel = true;
      progress.setLabelText(tr("Cancelling..."));
    });
    worker->start();
    progress.show();
    // The loop runs only if the worker has not finished yet. The thread's finished signal ends it.
    if (!worker->isFinished())
      loop.exec();
    worker->wait();
    delete worker;
    return result;
  };
}

PictureActions::~PictureActions() = default;

// Installs the full-size picture loader for the whole program. The menu items are added only when
// the window has a submenu named "ImportMenu".
PictureActions* PictureActions::Install(MainWindow& window) {
  auto* actions = new PictureActions(window);
  SetFullPictureLoader(&LoadFullSizePicture);
  // The File menu's Import submenu holds, below the tree imports and a separator, the two
  // commands that bring a single picture into the chart.
  if (auto* import = window.menuBar()->findChild<QMenu*>("ImportMenu")) {
    import->addSeparator();
    QAction* fromFile =
        import->addAction(tr("&Image from file..."), actions, &PictureActions::ImageFromFile);
    fromFile->setObjectName("Image1");
    QAction* fromScanner =
        import->addAction(tr("Image from &scanner..."), actions, &PictureActions::ImageFromScanner);
    fromScanner->setObjectName("Imagefromscanner1");
  }
  return actions;
}

void PictureActions::ImageFromFile() {
  // An empty hook or a cancelled dialog gives an empty path, and nothing is imported.
  const QString path = AskPictureFile ? AskPictureFile() : QString();
  if (!path.isEmpty())
    ImportPictureFile(path);
}

bool PictureActions::ImportPictureFile(const QString& path) {
  const PictureReadResult r = ReadPictureFile(path);
  // Both a failed read and a failed element creation end in the same message, which shows the
  // absolute path.
  std::unique_ptr<TChartImage> element =
      r.Ok() ? MakePictureElement(r.Image, &window_.Document().NextElementId()) : nullptr;
  if (!element) {
    const MessageText& text = Catalogue::Current().Msg(Msg::ImageFileImportFailed);
    window_.Editor().Messages().ShowMessage(FillMessage(text, {QFileInfo(path).absoluteFilePath()}),
                                            MessageKind::Error, ButtonOK);
    return false;
  }
  std::vector<std::unique_ptr<TChartElement>> list;
  list.push_back(std::move(element));
  // The undo description is "< " followed by the file name, such as "< photo.jpg".
  PlaceNewElements(window_, std::move(list), uaImportImage,
                   QStringLiteral("< ") + QFileInfo(path).fileName());
  return true;
}

void PictureActions::ImageFromScanner() {
  MessageService& messages = window_.Editor().Messages();
  if (!ScannerDevice)
    return;
  QString error;
  // When no device is found, the error text from Devices, if any, goes into the message.
  const std::vector<sylvoran::ScannerDevice> devices = ScannerDevice->Devices(&error);
  if (devices.empty()) {
    messages.ShowErrorHelp(
        error.isEmpty()
            ? LanguageText("MainForm", "NoScannerMsg", tr("No scanner was found."))
            : LanguageText("MainForm", "NoScannerReasonMsg", tr("No scanner was found: %1"))
                  .arg(error),
        {}, {}, MessageKind::Warning, ButtonOK, 0);
    return;
  }
  // The choice starts from the source used earlier in this run and from the saved preference, and
  // the AskScanner hook asks the user.
  const std::optional<sylvoran::ScannerDevice> device =
      ChooseScannerDevice(devices, scannerSource_, window_.Prefs().ScannerDevice, AskScanner);
  if (!device)
    return; // the choice was cancelled
  // Chosen for the rest of this run; the next run offers it first.
  scannerSource_ = device->Name;
  window_.Prefs().ScannerDevice = device->Name;
  const ScanResult scan = RunScan(*ScannerDevice, device->Name);
  if (scan.Result == ScanResult::Status::Cancelled)
    return;
  if (scan.Result == ScanResult::Status::Failed) {
    messages.ShowErrorHelp(scan.Error, {}, {}, MessageKind::Warning, ButtonOK, 0);
    return;
  }
  // The undo description uses the device's description rather than its name.
  std::unique_ptr<TChartImage> element =
      MakePictureElement(scan.Image, &window_.Document().NextElementId());
  if (!element) {
    messages.ShowMessage(Catalogue::Current().Msg(Msg::ScanImportFailed), MessageKind::Error,
                         ButtonOK);
    return;
  }
  std::vector<std::unique_ptr<TChartElement>> list;
  list.push_back(std::move(element));
  PlaceNewElements(window_, std::move(list), uaImportImage,
                   QStringLiteral("< ") + device->Description);
}

// Files that cannot be read are skipped. `sizes` stays parallel to `list`, one size for each
// loaded picture.
void PictureActions::DropPictures(const QStringList& files, QPoint areaPixel) {
  std::vector<std::unique_ptr<TChartElement>> list;
  QList<QSize> sizes;
  for (const QString& f : files) {
    const PictureReadResult r = ReadPictureFile(f);
    std::unique_ptr<TChartImage> e =
        r.Ok() ? MakePictureElement(r.Image, &window_.Document().NextElementId()) : nullptr;
    if (!e)
      continue; // a file that does not load is skipped, like any other file
    sizes << QSize(e->Width, e->Height);
    list.push_back(std::move(e));
  }
  if (list.empty())
    return;
  const ViewTransform& view = window_.View();
  // The drop pixel is turned into chart units, so PlaceDroppedPictures arranges the pictures
  // around the drop point on the chart.
  const QPoint drop(view.ScreenToChartX(areaPixel.x()), view.ScreenToChartY(areaPixel.y()));
  const QList<QPoint> at = PlaceDroppedPictures(drop, sizes);
  for (size_t i = 0; i < list.size(); ++i) {
    list[i]->Left = at[qsizetype(i)].x();
    list[i]->Top = at[qsizetype(i)].y();
  }
  // With `placed` true the pictures keep these positions and are added at once, with no mouse
  // placement.
  PlaceNewElements(window_, std::move(list), uaFileDrop, QFileInfo(files.front()).fileName(), true);
}

} // namespace sylvoran
