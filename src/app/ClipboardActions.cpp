/*
 * Connects the window's Cut, Copy, Paste, export and Prepare commands to the system clipboard, the
 * exporter registry and the prepare-to-send step. Copy encodes the top-level selected elements in
 * the program's own MIME format and, when they are small enough, adds SVG and PNG pictures. Cut
 * uses Copy and deletes only when the copy succeeded. Paste turns the clipboard's contents into a
 * ClipboardOffer for PasteOffer and reports damaged data or exhausted element numbers. While a
 * text editor is open, the three clipboard commands act on its text instead.
 */
#include "app/ClipboardActions.h"

#include "app/MainWindow.h"
#include "chart/ChartText.h"
#include "document/AtomicFile.h"
#include "document/ChartDocument.h"
#include "document/ClipboardCodec.h"
#include "editor/ChartEditor.h"
#include "editor/CommandTable.h"
#include "editor/Describe.h"
#include "editor/ui/CommandActions.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ui/WindowLanguage.h"
#include "output/BitmapExport.h"
#include "output/Exporter.h"
#include "output/PrepareToSend.h"
#include "output/SvgExport.h"
#include "output/ui/PrepareForm.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>

namespace sylvoran {

namespace {

// Pictures larger than this are left off the clipboard (the own format still goes there).
constexpr int64_t kMaxClipboardPixels = int64_t{64} << 20;

// Copies the top-level selection, in the order TopLevelSelected gives it, into the const form that
// the encoder, the renderers and the exporters take.
std::vector<const TChartElement*> SelectedTopLevel(MainWindow& window) {
  std::vector<const TChartElement*> out;
  for (TChartElement* e : TopLevelSelected(window.Sel())) {
    out.push_back(e);
  }
  return out;
}

// Sets the wait cursor when created and restores the previous cursor when destroyed, so every
// early return from a command puts the cursor back.
class WaitCursor {
public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

ClipboardActions::ClipboardActions(MainWindow& window, MessageService& messages)
    : QObject(&window), window_(window), messages_(messages) {
  // The default asks with the standard save dialog, owned by the window and with no caption.
  AskExportFile = [this](const QString& filter, const QString& suggested, QString* selected) {
    return QFileDialog::getSaveFileName(&window_, QString(), suggested, filter, selected);
  };
}

void ClipboardActions::Register(QMenu* exportMenu) {
  CommandTable& table = window_.Editor().Commands();
  table.Set(Cmd::Cut, [this] { CutCommand(); });
  table.Set(Cmd::Copy, [this] { CopyCommand(); });
  table.Set(Cmd::Paste, [this] { PasteCommand(); });
  table.Set(Cmd::Metafile, [this] { ExportSelection("emf"); });
  // Bitmap offers two formats; the file's extension or the filter chosen in the dialog picks one
  // of them.
  table.Set(Cmd::Bitmap, [this] { ExportSelection({"png", "bmp"}); });
  table.Set(Cmd::SvgFile, [this] { ExportSelection("svg"); });
  table.Set(Cmd::PrepareToSend, [this] { PrepareCommand(); });
  if (exportMenu) {
    CommandActions& actions = window_.Actions();
    exportMenu->addAction(actions.Action(Cmd::Metafile));
    exportMenu->addAction(actions.Action(Cmd::Bitmap));
    exportMenu->addAction(actions.Action(Cmd::SvgFile));
  }
  // Paste follows what the clipboard holds.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { window_.UpdateCommands(); });
}

bool ClipboardActions::CopySelection() {
  const std::vector<const TChartElement*> selection = SelectedTopLevel(window_);
  if (selection.empty()) {
    return false;
  }
  ChartDocument& doc = window_.Document();
  QByteArray block;
  QString error;
  bool ok = false;
  // Running out of memory while encoding counts as a failed encode: the user sees the copy-failed
  // message and the clipboard stays as it was.
  try {
    ok = EncodeChartSelection(selection, doc.DatabaseList(), doc.Settings, block, &error);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) {
    messages_.ShowMessage(Catalogue::Current().Msg(Msg::ClipboardCopyFailed), MessageKind::Error,
                          ButtonOK);
    return false;
  }
  // setMimeData hands this object to the clipboard, which takes ownership of it.
  auto* mime = new QMimeData;
  mime->setData(QString::fromLatin1(kChartMimeType), block);
  // Pictures of the selection for other programs; a selection too large for a picture is
  // still copied for this program.
  const BitmapGeometry g = ComputeBitmapGeometry(selection);
  // The limit is 64 << 20 = 67,108,864 pixels. An 8192 × 8192 selection reaches it exactly and
  // still gets pictures; 8193 × 8192 gets only the own format.
  if (g.Width * g.Height <= kMaxClipboardPixels) {
    const QByteArray svg = RenderElementsSvg(selection);
    if (!svg.isEmpty()) {
      mime->setData(QStringLiteral("image/svg+xml"), svg);
    }
    const QImage png = RenderElementsImage(selection);
    if (!png.isNull()) {
      mime->setImageData(png);
    }
  }
  // Plain text is added only for exactly one selected text element. CRLF becomes LF so other
  // programs get plain line breaks.
  if (selection.size() == 1 && selection.front()->Kind == ekText) {
    QString text = static_cast<const TChartText*>(selection.front())->Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mime->setText(text);
  }
  QApplication::clipboard()->setMimeData(mime);
  return true;
}

void ClipboardActions::CopyCommand() {
  WaitCursor wait;
  ChartEditor& editor = window_.Editor();
  // An open text editor gets the command instead, and the command states are refreshed because its
  // selection or text may have changed.
  if (editor.TextEditorOpen()) {
    editor.TextEditor()->CopyText();
    editor.RefreshCommands();
    return;
  }
  CopySelection();
}

void ClipboardActions::CutCommand() {
  WaitCursor wait;
  ChartEditor& editor = window_.Editor();
  if (editor.TextEditorOpen()) {
    editor.TextEditor()->CutText();
    editor.RefreshCommands();
    return;
  }
  // Deleted only once the copy is safely on the clipboard.
  if (CopySelection()) {
    editor.Commands().Run(Cmd::Delete);
  }
}

// Each format is read on its own. A null mime gives an offer with nothing set, and Picture stays
// null when there is no image.
ClipboardOffer ClipboardActions::OfferOf(const QMimeData* mime) {
  ClipboardOffer offer;
  if (!mime) {
    return offer;
  }
  const QString own = QString::fromLatin1(kChartMimeType);
  if (mime->hasFormat(own)) {
    offer.HasChart = true;
    offer.Chart = mime->data(own);
  }
  if (mime->hasText()) {
    offer.HasText = true;
    offer.Text = mime->text();
  }
  if (mime->hasImage()) {
    offer.Picture = qvariant_cast<QImage>(mime->imageData());
  }
  return offer;
}

void ClipboardActions::PasteCommand() {
  WaitCursor wait;
  ChartEditor& editor = window_.Editor();
  if (editor.TextEditorOpen()) {
    editor.TextEditor()->PasteText();
    editor.RefreshCommands();
    return;
  }
  const ClipboardOffer offer = OfferOf(QApplication::clipboard()->mimeData());
  // Placing and Nothing need no message; only the two failures are reported.
  switch (PasteOffer(editor, offer)) {
  case PasteOutcome::Placing:
  case PasteOutcome::Nothing:
    break;
  case PasteOutcome::Damaged:
    messages_.ShowErrorHelp(
        LanguageText("MainForm", "PasteDamagedMsg",
                     QStringLiteral("The chart elements on the clipboard cannot be read.")),
        LanguageText("MainForm", "PasteDamagedInfo",
                     QStringLiteral("The clipboard holds chart elements that are damaged or were "
                                    "written by a newer version of the program. Nothing was "
                                    "pasted.")),
        LanguageText("MainForm", "PasteDamagedTodo", QStringLiteral("Copy the elements again.")),
        MessageKind::Error, ButtonOK, 0);
    break;
  case PasteOutcome::IdsExhausted:
    messages_.ShowErrorHelp(
        LanguageText("MainForm", "PasteNoNumbersMsg", IdsExhaustedText()),
        LanguageText("MainForm", "PasteNoNumbersInfo",
                     QStringLiteral("Every element of a chart has a number of its own, and the "
                                    "pasted elements would need numbers beyond the largest one. "
                                    "Nothing was pasted.")),
        LanguageText("MainForm", "PasteNoNumbersTodo",
                     QStringLiteral("Save the chart and open it again: opening numbers the "
                                    "elements afresh.")),
        MessageKind::Error, ButtonOK, 0);
    break;
  }
}

void ClipboardActions::ExportSelection(const char* key) {
  ExportSelection({key});
}

void ClipboardActions::ExportSelection(std::initializer_list<const char*> keys) {
  const ExporterRegistry& registry = ExporterRegistry::Instance();
  std::vector<const Exporter*> offered;
  QStringList filters;
  // Keys the registry does not know are skipped. If none is known, or nothing is selected, the
  // method returns before any dialog opens.
  for (const char* key : keys) {
    if (const Exporter* exporter = registry.ForKey(key)) {
      offered.push_back(exporter);
      filters << QString::fromUtf8(exporter->Format().Filter);
    }
  }
  const std::vector<const TChartElement*> selection = SelectedTopLevel(window_);
  if (offered.empty() || selection.empty()) {
    return;
  }
  // The dialog starts in the folder of the last export in this session, or else in the user's
  // documents folder.
  QString suggested = exportFolder_;
  if (suggested.isEmpty()) {
    suggested = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  }
  QString selectedFilter = filters.front();
  QString file =
      AskExportFile(filters.join(QStringLiteral(";;")) + QStringLiteral(";;All files (*)"),
                    suggested, &selectedFilter);
  if (file.isEmpty()) {
    return;
  }
  // The name's extension decides the format; a name without one of the offered extensions
  // gets the extension of the format chosen in the dialog's filter.
  const Exporter* exporter = ExporterForFile(offered, file);
  if (!exporter) {
    exporter = offered.front();
    // The filters and the offered exporters are appended together, so they share indexes. For
    // example, with png and bmp offered, "tree" typed with the bmp filter chosen becomes tree.bmp.
    // Choosing "All files" matches no filter, so the name gets the first format's extension, .png.
    for (std::size_t i = 0; i < offered.size(); ++i) {
      if (filters[static_cast<int>(i)] == selectedFilter) {
        exporter = offered[i];
      }
    }
    file += QLatin1Char('.') + exporter->Extensions().value(0);
  }
  // Remembered for the next export's dialog.
  exportFolder_ = QFileInfo(file).absolutePath();
  // Lets pending events, such as repaints after the dialog closes, run before the write holds up
  // the event loop.
  QCoreApplication::processEvents();
  WaitCursor wait;
  ExportRequest request;
  request.FileName = file;
  request.Document = &window_.Document();
  request.Elements = selection;
  exporter->Write(request, messages_, window_);
  window_.InvalidateDrawingArea();
}

void ClipboardActions::PrepareCommand() {
  ChartDocument& doc = window_.Document();
  Preferences& prefs = window_.Prefs();
  PrepareSettings settings = prefs.Prepare;
  // The default folder goes into this copy only; it reaches the preferences only if the dialog is
  // accepted.
  if (settings.Folder.isEmpty()) {
    settings.Folder = QDir(window_.Paths().DocumentsFolder).filePath(QStringLiteral("Prepare"));
  }
  TPrepareForm form(&window_, CountSourcePictures(doc.Elements()), settings,
                    prefs.WarnClearPrepare);
  const bool ok = form.exec() == QDialog::Accepted;
  // The warning choice is kept even when the dialog is cancelled; the other settings are kept only
  // on OK.
  prefs.WarnClearPrepare = form.WarnClear();
  if (!ok) {
    return;
  }
  prefs.Prepare = form.Settings();
  PrepareRequest request;
  request.Folder = QDir::fromNativeSeparators(prefs.Prepare.Folder);
  request.ClearFirst = prefs.Prepare.ClearFirst;
  // A chart that has no file name asks for one. Cancelling or giving an empty name abandons the
  // whole prepare step, not just the chart copy.
  if (prefs.Prepare.CopyChart) {
    QString name = QFileInfo(doc.ChartFileName).fileName();
    if (name.isEmpty()) {
      name = QInputDialog::getText(&window_, tr("Chart name required"),
                                   tr("Enter the filename for this chart"))
                 .trimmed();
      if (name.isEmpty()) {
        return;
      }
      // Only the name: a folder typed here never moves the copy out of the chosen folder.
      name = QFileInfo(QDir::fromNativeSeparators(name)).fileName();
      // "." and ".." are not file names and end the command.
      if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String(".")) {
        return;
      }
      // A name with no extension gets ".syd": "family" becomes family.syd, while "family.txt" is
      // kept as it is.
      if (QFileInfo(name).suffix().isEmpty()) {
        name += QStringLiteral(".syd");
      }
    }
    request.ChartName = name;
    // Captures the document by reference. It turns the chart into bytes and writes them
    // atomically, and returns false if either step fails.
    request.WriteChart = [&doc](const QString& path, QString* error) {
      QByteArray bytes;
      return doc.ChartBytes(bytes, error) && WriteFileAtomically(path, bytes, error);
    };
  }
  WaitCursor wait;
  PrepareChartForSending(doc.Elements(), doc.ChartFileName, request, messages_, window_);
}

} // namespace sylvoran
