#pragma once

#include "chart/RenderContext.h"
#include "output/OutputTarget.h"
#include "output/PageGrid.h"

#include <QDate>
#include <QFont>
#include <QString>
#include <memory>
#include <span>
#include <vector>

namespace sylvoran {

class ProgressService;
class TChartElement;
struct FileSettings;

// The page footer: revision text with the date, and the page number, each with its alignment
// (0 left, 1 centre, 2 right).
struct FooterSettings {
  bool IncludeRevision = true;
  QString Text;
  bool WithDate = true;
  QString DateText; // today's date in the locale's short format
  int RevisionAlign = 2;
  bool PageNumbers = true;
  QString NumberPrefix;
  int NumberAlign = 0;
  QFont Font;

  // The revision footer's text: the text, and with the date a blank (when there is text) and
  // the date.
  QString RevisionText() const;
};

// Everything one print or PDF run needs.
struct PrintJob {
  std::span<const TChartElement* const> Elements;
  PageGrid Grid;
  PageRange Range;
  PageOrder Order = PageOrder::AcrossThenDown;
  int Copies = 1;
  bool Collate = false;
  bool PrintBlankPages = false;
  // Lengths in tenths of a millimetre: margins, footer distance, the paper as oriented, and the
  // paper's unprintable strips at the left and top (the device's origin lies there).
  int64_t LeftMargin = 254, TopMargin = 254, RightMargin = 254, BottomMargin = 254;
  int64_t FooterDistance = 178;
  int64_t PaperWidth = 2101, PaperHeight = 2969;
  int64_t PhysLeft = 0, PhysTop = 0;
  FooterSettings Footer;
  bool FullSizePictures = true; // printing always; PDF with "Full sized images"
  QString ImageFolder;
  QString ProgressCaption;
  // Pages find their elements through a spatial index; false: every page looks at every
  // element (the plain loop, kept to compare against).
  bool UseIndex = true;

  // Takes margins, footer distance, paper and the footer choices from a chart's settings.
  void SetPageSettings(const FileSettings& s);
};

// The device rectangle of the printable area and the footer line of a job on a target.
struct PageDeviceLayout {
  int64_t Left = 0, Top = 0, Right = 0, Bottom = 0, FooterLine = 0;
};
PageDeviceLayout DeviceLayout(const PrintJob& job, double dpiX, double dpiY);

struct PrintResult {
  enum Status { Done, Aborted, Failed, NothingToOutput };
  Status Result = Done;
  QString Error;
  std::vector<PageStep> Output; // the pages that took a sheet, in order
};

// Outputs the job's pages to the target: each page clipped to its printable area, its elements
// drawn through the one drawing loop, then footer and page number. A page that holds nothing
// takes no sheet unless blank pages are printed. Each page looks only at the elements near it
// (through a spatial index), and progress counts those; an abort abandons the target. When no page
// holds anything, the target is never begun.
PrintResult PrintSelectedPages(OutputTarget& target, const PrintJob& job,
                               ProgressService& progress);

} // namespace sylvoran
