#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace sylvoran {

// The help topic numbers of the program's windows and messages. Each has one page
// "topic<N>.html" in every language folder of data/help/ (a new number needs a page in each,
// made from data/help/template.html).
namespace HelpTopic {
enum Id : int {
  Contents = 0,            // the contents page, index.html
  MainWindow = 1,          // the main window and its menus
  GedcomChartKind = 2,     // which chart to draw from a GEDCOM file
  GedcomImport = 6,        // GEDCOM import options
  LinkedDatabases = 7,     // the linked databases of a chart
  PageSetup = 8,           // page setup
  PrefsAppearance = 9,     // preferences pages ...
  PrefsImportVisuals = 10, //
  PrefsImportFields = 11,  //
  PrefsGedcom = 12,        //
  PrefsDates = 13,         //
  PrefsReplaceText = 14,   //
  PrefsFileSettings = 15,  //
  ScaleToFit = 18,         // scale to fit
  DatabaseLink = 19,       // the database link of a text
  UpdateText = 20,         // update text
  CustomiseButtons = 21,   // customise the button bar
  PrepareToSend = 22,      // prepare a chart for sending
  PrefsImportProfiles = 23,
  PdfExport = 24,    // export a PDF file
  LineStyle = 25,    // line style
  TextRotation = 26, // text rotation
  CustomPaper = 27,  // user-defined paper size
  PrefsGeneral = 28,
  GetStyles = 32, // default styles from the selection
  // Pages of the main window's tools, without a dialog of their own (F1 in the tool windows).
  DrawingTools = 40, // the drawing tools of the button bar
  Printing = 41,     // printing a chart over many pages
  UndoHistory = 42,  // undo, redo and the undo history window
  Magnifier = 43,    // the magnifier window
  Rulers = 44,       // the ruler
  Zoom = 45,         // zooming and the chart view control
  Clipboard = 46,    // cut, copy, paste and the export of the selection
};
} // namespace HelpTopic

// Every topic number above but Contents.
const std::vector<int>& KnownHelpTopics();

// A picture on a help page.
struct HelpImage {
  QString Source; // as written ("images/page-setup.png"), relative to the page's folder
  QString Alt;    // the text shown in place of the picture
};

// One help page.
struct HelpPage {
  int Topic = 0;        // 0 for the contents page
  QString File;         // full path
  QString Title;        // from <title>
  QStringList Keywords; // from <meta name="keywords" content="a, b, c">: the index words
  QString Text;         // the page as plain text, for the search
  QStringList Links;    // the local pages it links to, as written ("topic8.html")
  std::vector<HelpImage> Images;
};

// The help pages of one language, read from a folder of "index.html" and "topic<N>.html".
// Pages larger than kMaxPageBytes are left out.
class HelpLibrary {
public:
  static constexpr qint64 kMaxPageBytes = 512 * 1024;

  static HelpLibrary Load(const QString& folder);

  const QString& Folder() const { return folder_; }
  // The page of a topic; nullptr when the language has none.
  const HelpPage* Page(int topic) const;
  // The file of a topic (0: the contents page); empty when there is none.
  QString FileOf(int topic) const;
  // Pages in topic order, the contents page first.
  const std::vector<HelpPage>& Pages() const { return pages_; }
  // Index words, sorted, each with the topics that list it.
  std::map<QString, std::vector<int>> Index() const;
  // The topics whose text or title holds every word of `query` (case ignored), in topic order.
  std::vector<int> Search(const QString& query) const;

private:
  QString folder_;
  std::vector<HelpPage> pages_;
};

// The help folder of a window language: data/help/de for German (2), data/help/en otherwise.
QString HelpFolder(const QString& dataFolder, int language);
// The file name of a topic's page: "topic8.html"; "index.html" for 0.
QString HelpFileName(int topic);
// Reads one page; false when it cannot be read or is too large.
bool ReadHelpPage(const QString& path, HelpPage& page);

} // namespace sylvoran
