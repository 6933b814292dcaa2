#pragma once

#include "editor/PasteCommands.h"

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>

class QMenu;
class QMimeData;

namespace sylvoran {

class MainWindow;
class MessageService;

// The window's clipboard commands (Cut, Copy, Paste) and the export of the selection as a
// metafile, a bitmap or an SVG file. The only place that touches the system clipboard.
class ClipboardActions final : public QObject {
  Q_OBJECT
public:
  ClipboardActions(MainWindow& window, MessageService& messages);

  // Registers the commands and puts the export items into `exportMenu`.
  void Register(QMenu* exportMenu);

  // Copy: the program's own format, an SVG and a PNG picture of the selection, and the text
  // of a single selected text. True when the own format was stored.
  bool CopySelection();
  void CutCommand();
  void CopyCommand();
  void PasteCommand();
  // Writes the selected elements in the format with the registry key ("emf", "bmp", "svg").
  void ExportSelection(const char* key);
  // The same with a choice of formats ("png", "bmp"): the file name's extension picks one,
  // else the format of the filter chosen in the file dialog.
  void ExportSelection(std::initializer_list<const char*> keys);
  // "Prepare to send...": the dialog, then the copying.
  void PrepareCommand();

  // What a clipboard's contents offer for pasting.
  static ClipboardOffer OfferOf(const QMimeData* mime);

  // The file dialog of the selection export, replaceable in tests: the filters, the suggested
  // name and the filter chosen (set to the first on the way in); returns the chosen file or an
  // empty string.
  std::function<QString(const QString& filter, const QString& suggested, QString* selected)>
      AskExportFile;

private:
  MainWindow& window_;
  MessageService& messages_;
  QString exportFolder_;
};

} // namespace sylvoran
