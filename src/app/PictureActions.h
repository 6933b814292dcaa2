#pragma once

// Pictures brought into the chart: "&Image from file..." with its preview dialog, "Image from
// &scanner..." on a worker thread, and picture files dropped on the window. New elements go
// through PlaceNewElements.

#include "chart/Geometry.h"
#include "treeimport/Scanner.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sylvoran {

class MainWindow;
class TChartElement;

// Adds new elements on top of the chart as one undo step (`actionCode`, `description`). Without
// `placed` they are placed with the mouse like a paste (centred in the window until a click puts
// them down, Esc takes them out again); with it they keep the places they were given, selected,
// and the chart is marked modified. The one way new pictures enter the chart.
void PlaceNewElements(MainWindow& window, std::vector<std::unique_ptr<TChartElement>> elements,
                      int actionCode, const QString& description, bool placed = false);

// The picture commands of one main window.
class PictureActions final : public QObject {
  Q_OBJECT
public:
  explicit PictureActions(MainWindow& window);
  ~PictureActions() override;

  // Adds the two commands to the window's File menu and installs the full-size loader.
  static PictureActions* Install(MainWindow& window);

  // "&Image from file...".
  void ImageFromFile();
  // Imports one picture file; false (with the message shown) when it cannot be read.
  bool ImportPictureFile(const QString& path);
  // "Image from &scanner...".
  void ImageFromScanner();
  // Picture files dropped at a pixel of the drawing area: one undo step for all.
  void DropPictures(const QStringList& files, QPoint areaPixel);

  // Replaceable in tests.
  std::unique_ptr<Scanner> ScannerDevice;
  std::function<QString()> AskPictureFile;
  // Asks for the scanner source, given the devices and the one to offer first.
  std::function<std::optional<int>(const std::vector<sylvoran::ScannerDevice>&, int offered)>
      AskScanner;
  // Runs a scan; by default on a worker thread behind a progress dialog with Cancel.
  std::function<ScanResult(Scanner&, const QString& device)> RunScan;

private:
  MainWindow& window_;
  QString pictureFolder_; // where the picture dialog opens: the folder of the last picture
  QString scannerSource_; // the source chosen in this run; empty until the first scan
};

} // namespace sylvoran
