#pragma once

// Everything the program keeps as a preference, as plain values with their defaults (the value
// that applies when the settings file lacks the key). The preferences window edits it, the
// settings file stores it and every module reads it. Each field names the window control it
// mirrors with that control's caption, and the settings key in parentheses (section "Prefs"
// unless another section is named).
//
// The fields follow the pages of the preferences window; after them come the preferences that
// other windows keep (defaults for new elements, page setup choices, root selection, GEDCOM
// import, PDF export, prepare to send, tool windows). The per-chart settings (page layout, grid
// spacing as stored with a chart, image folder, auto update) are FileSettings.

#include "dates/DateSettings.h"
#include "settings/ImportOptions.h"
#include "settings/SettingValues.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sylvoran {

// "Replace text" page (section "Replace").
struct ReplaceSettings {
  std::vector<TReplacement> Rules; // ImpTextList ("NoOfReps", "Rep" n "Find"/"With"/"Case")
  bool DuringImport = true;        // RepImpCB "R&eplace during import"
  bool DuringUpdate = true;        // RepUpdCB "Replace during &update"
  bool operator==(const ReplaceSettings&) const = default;
};

// A user-defined paper size ("UserPaperN", "UserPaperW", "UserPaperH" + n), tenths of a mm.
struct UserPaper {
  QString Name;
  int32_t Width = 100;
  int32_t Height = 100;
  bool operator==(const UserPaper&) const = default;
};

// Page setup choices that are not part of a chart (section "Page").
struct PageChoices {
  bool MeasureInches = true;         // InchesRB "I&nches", else MMRB "&mm" ("Inches")
  bool PrintAcrossThenDown = true;   // AccDownRB "Print across then down", else DownAccRB
                                     // "Print down then across" ("AccDown")
  bool PrintBlankPages = false;      // BlankCB "Print blank pages" ("Blank")
  std::vector<UserPaper> UserPapers; // after the built-in papers ("UserPapers")
  static constexpr int32_t kMaxPaperSize = 65535; // the paper list keeps 16-bit sizes
  bool operator==(const PageChoices&) const = default;
};

// Choices of the root person selection dialog ("PSF" keys).
struct RootSelectionSettings {
  bool Vertical = true;               // "&Vertically", else "Hori&zontally" ("PSFVert")
  bool Centred = true;                // "Ce&ntre", else "Lef&t" / "&Top" ("PSFCentre")
  int32_t ExtraWidth = 0;             // "Extra width" of wheel charts ("PSFCWidth")
  int32_t Generations = 0;            // "E&xpand to" generations ("PSFGens")
  bool AllGenerations = true;         // "&All" ("PSFAllGen")
  bool PersonDetails = true;          // "&Person details" ("PSFPerson")
  bool MarriageDetails = true;        // "&Marriage details" ("PSFMarriage")
  bool IncludePictures = false;       // "&Include" pictures ("PSFPics")
  int32_t PictureMax = 150;           // "Max width/height" ("PSFPicMax")
  bool PicturesNeedPrintFlag = false; // "Must have print flag" ("PSFPicFlag")
  bool FullResolution = false;        // "Full resolution" ("PSFFullSize")
  bool ConnectMarriages = true;       // "Connect m&ulti marriages" ("PSFMarrLine")
  bool GroupElements = true;          // "&Group tree elements" ("PSFGroup")
  bool AddStatistics = true;          // "A&dd statistics" ("PSFStats")
  bool FlagDuplicates = true;         // "&Flag duplicates" ("PSFDups")
  bool Boxed = false;                 // "Boxed" ("PSFBox")
  bool JoinLines = true;              // "Join lines" ("PSFJoin")
  bool KeepBirthsPrivate = false;     // "&Keep births private" ("PSFPrivate")
  bool ProbableLinks = true;          // "Show probable links", hidden ("PSFProbable")
  int32_t PrivacyLevel = 0;           // "Privacy level", hidden ("PSFPriv")
  bool Events = true;                 // "Events" ("PSFEvents")
  bool PrivateRecords = false;        // "Private records" ("PSFPrivRec")

  static constexpr SpinRange kPictureMaxRange{2, 99999};
  bool operator==(const RootSelectionSettings&) const = default;
};

// Choices of the GEDCOM import dialog.
struct GedcomImportSettings {
  bool DisplayStatistics = true;   // DisplayStatsCB "Display &submitter/statistics when
                                   // finished" ("GEDIStats")
  bool AddNotes = true;            // AddNotesCB "Put additional data in &notes" ("GEDINotes")
  bool AddErrorFile = true;        // AddErrFileCB "List additional data in &GEDERR.TXT"
                                   // ("GEDIErrFile")
  bool InvalidDatesAsText = true;  // InvalidDatesCB "Convert invalid &dates to text" ("GEDIDates")
  bool SpaceConcs = true;          // SpaceCONCsCB "Space out &CONCed data for notes" ("GEDICONC")
  bool CapitaliseSurnames = false; // CapsCB "C&apitalise surnames" ("GEDICaps")
  bool DuplicateTagsFirst = true;  // DupTagsFirstRB "Use &first occurrence", else DupTagsLastRB
                                   // "Use &last occurrence" ("GEDITags")
  int32_t IbmCodePage = 0;         // IBMCodePage item: 437, 850, 860, 863, 865 ("GEDICodePage")
  static constexpr int32_t kIbmCodePageCount = 5;
  bool operator==(const GedcomImportSettings&) const = default;
};

// Options of the PDF export dialog (section "PDF").
struct PdfSettings {
  QString Title;              // TitleEdit "&Title"
  QString Subject;            // SubjectEdit "&Subject"
  QString Keywords;           // KeywordsEdit "&Keywords"
  QString Author;             // AuthorEdit "&Author"
  int32_t Compression = 4;    // CompRB1..4 "&None", "&Run length", "&Deflate text",
                              // "F&ast deflate text": 1..4
  int32_t JpegQuality = 1;    // ImageQualityList "Image q&uality" item: "No compression", "100%",
                              // "75%", "50%", "25%", "10%"
  int32_t Encode = 1;         // EncodeRB1..3 "N&o encoding", "ASC&II85", "H&ex": 1..3
  int32_t PageMode = 0;       // PageModeList "&Show mode" item: "Use None", "Use Outlines",
                              // "Use Thumbs", "Full Screen"
  int32_t FontMode = 1;       // FontModeList "&Fonts mode" item (six items)
  bool Thumbnails = false;    // ThumbsCB "Create &thumbnails" ("Thumbs")
  bool BigImages = false;     // BigImageCB "Full si&zed images" ("BigImages")
  bool Launch = false;        // LaunchCB "&Launch Acrobat Reader" ("Launch")
  bool Encrypt = false;       // EncryptCB "&Encrypt PDF File" ("Encrypt")
  bool AllowPrinting = false; // EncryptOpt1CB "Enable &printing" ("Encrypt1")
  bool AllowCopying = false;  // EncryptOpt2CB "Enable &copying" ("Encrypt2")
  bool AllowChanges = false;  // EncryptOpt3CB "Enable cha&nge" ("Encrypt3")
  bool HighSecurity = false;  // HighSecurityCB "Use &128 bit security" ("Sec128")
  // OwnerPWEdit "&Owner password", UserPWEdit "&User password": kept for the run only and
  // never written to the settings file ("OwnerPW", "UserPW" are only read).
  QString OwnerPassword;
  QString UserPassword;

  static constexpr SpinRange kCompressionRange{1, 4};
  static constexpr SpinRange kJpegQualityRange{0, 5};
  static constexpr SpinRange kEncodeRange{1, 3};
  static constexpr SpinRange kPageModeRange{0, 3};
  static constexpr SpinRange kFontModeRange{0, 5};
  bool operator==(const PdfSettings&) const = default;
};

// Options of the "Prepare chart for sending" dialog.
struct PrepareSettings {
  QString Folder;         // DirEdit "&Folder to copy the required image files to" ("PrepDir");
                          // empty: the documents folder followed by "Prepare"
  bool CopyChart = false; // CopyChartCB "Make a copy of the &chart (.SYD) file here too"
                          // ("PrepCopy")
  bool ClearFirst = true; // ClearCB "Cl&ear folder first" ("PrepClear")
  bool operator==(const PrepareSettings&) const = default;
};

enum class ToolBarPosition : uint8_t { Top, Bottom, Left, Right };

// One button of the button bar: its place, whether it is shown, and its name
// (section "ToolBarBtns", "Btn" + n).
struct ToolBarButtonSetting {
  int32_t Position = 99;
  bool Visible = false;
  QString Name;
  bool operator==(const ToolBarButtonSetting&) const = default;
};

// Placement of the main window and the tool windows (sections "Window", "Windows", "ToolBar").
struct WindowSettings {
  bool Maximized = true;             // "Window" / "Maximized"
  std::optional<QRect> MainGeometry; // "Left", "Top", "Width", "Height"; none: as designed
  // Tool window positions; none: the default place in the work area ("NavLeft"/"NavTop",
  // "PalLeft"/"PalTop", "MagLeft"/"MagTop").
  std::optional<QPoint> NavigatorPos;
  std::optional<QPoint> PalettePos;
  std::optional<QPoint> MagnifierPos;
  int32_t MagnifierSize = 200;                      // width and height of the magnifier ("MagSize")
  double MagnifierZoom = 0.7;                       // chart units per magnifier pixel ("MagZoom")
  bool ShowNavigator = false;                       // chart view control ("Nav")
  bool ShowPalette = false;                         // colour palette ("Palette")
  bool ShowToolBar = true;                          // button bar ("ToolBar")
  bool ShowStatusBar = true;                        // status bar ("Status")
  ToolBarPosition ToolBarAt = ToolBarPosition::Top; // "ToolBar" / "Position"
  bool SmallButtons = true;                         // "ToolBar" / "SmallIcons"
  std::vector<ToolBarButtonSetting> ToolBarButtons; // empty: the designed layout

  static constexpr SpinRange kMagnifierSizeRange{30, 290};
  static constexpr double kMinMagnifierZoom = 0.25;
  static constexpr double kMaxMagnifierZoom = 1.0;
  bool operator==(const WindowSettings&) const = default;
};

struct Preferences {
  // ---- "Appearance" page ----
  bool EnlargeText = true;             // EnlargeCB "&Enlarge text when cursor over text" ("ETOn")
  bool EnlargeElementFontStyle = true; // EnlargeFontStyleCB "Use element font style" ("EFSOn")
  int32_t EnlargeBelowZoom = 80;       // EnlargeSpin "Enlarge text when &zoomed out past",
                                       // percent ("ETSpin")
  uint32_t EnlargeBackColour = RgbColour(255, 255, 219); // EnlargeColorBtn "Co&lour": background
                                                         // of the enlarged text ("TextOver")
  FontSetting EnlargeFont;  // EnlargeFontBtn "Font" (section "EnlargeFont")
  bool GridOn = true;       // GridOnCB "Grid on": snap to the grid ("GridOn")
  bool GridVisible = false; // GridVisCB "Grid visible" ("GridVis")
  bool GridLines = false;   // GridLinesCB "Display as lines" ("GridLines")
  // GridXSpin "Horizontal spacing" and GridYSpin "Vertical spacing", chart units: the snap grid
  // in use. Every chart file carries its own pair (FileSettings::GridX, GridY).
  int32_t GridX = 20;
  int32_t GridY = 20;
  int32_t GridHideBelowZoom = 50; // GridKillSpin "Make grid invisible when zoomed out more
                                  // than", percent ("GridKill")
  uint32_t GridColour = RgbColour(192, 192, 192); // GridColorBtn "Co&lour" ("GridColour")
  int32_t TextWidth = 300;           // TextWidthSpin "Default &width for new wrapped text",
                                     // chart units ("TextWidth")
  bool DisplayImages = true;         // ImagesCB "Display images" ("Images")
  bool ThickLines = true;            // CustLinesCB "Display thick lines" ("ThickLines")
  int32_t HandleSize = 7;            // HandleSpin "Handle size", pixels ("HandleSpin")
  FontSetting FooterFont{.Size = 6}; // footer font "Change" (section "FooterFont")

  // ---- "Import visuals" and "Import fields" pages ----
  ImportOptions Import;

  // ---- "Dates" page: OPFormatList, OPSepEdit "Separator", OPZerosCB "Leading zeros"
  // (DateSettings::Output, which import profiles also hold), MonthGrid "Month names", DayGrid
  // "Weekday names", ModsGrid "Date prefixes", LastJulianEdit "Last Julian" and FirstGregEdit
  // "First Gregorian" (sections "Dates" and "DateMods"). English until a language or the
  // settings file puts its own in. ----
  DateSettings Dates;

  // ---- "Replace text" page ----
  ReplaceSettings Replace;

  // ---- "File settings" page: the open chart's FileSettings (AutoCB, ImageFolderEdit). ----

  // ---- "Import profiles" page ----
  QString ImportSetupName; // "Loaded profile" ("ImpSetup"): the profile whose options are the
                           // current ones, unchanged since loaded or saved; empty otherwise

  // ---- "General" page ----
  bool ShowHints = true;         // HintsCB "Show hints" ("Hints")
  bool CheckUpdates = true;      // UpdatesCB "Check for program updates automatically"
                                 // ("Updates")
  bool QueryGridOnImport = true; // AdjustGridCB "Query grid spacing on import" ("AdjustGrid")
  bool WarnClearPrepare = true;  // ClearPrepCB "Warn of clearing folder in \"Prepare to send\""
                                 // ("ClearPrep")
  bool ShowSplash = true;        // SplashCB "Show splash logo" ("Splash")
  bool SnapHandles = false;      // HandleSnapCB "Snap handles to cursor" ("HandleSnap")
  int32_t UndoLevels = 50;       // UndoSpin "Undo levels" ("UndoSpin")
  bool SaveClearsUndo = true;    // ClearUndoCB "Save clears undo history" ("ClearUndo")
  // WheelZoomCB "Mouse wheel zooms" ("WheelZoom"): the plain wheel zooms instead of scrolling
  // (Ctrl with the wheel always zooms).
  bool WheelZooms = false;

  // ---- Remembered between runs, no control ----
  QString ScannerDevice; // the scanner last scanned from, by its device name ("Scanner")

  // ---- Defaults for new elements (Format menu; section "Graphics" and "TextFont") ----
  FontSetting DefaultTextFont;                  // section "TextFont"
  TextAlign DefaultAlignment = TextAlign::Left; // "Align" (1 left, 2 centre, 3 right)
  bool DefaultWordWrap = true;                  // "Wrap"
  int32_t DefaultRotation = 0;                  // tenths of a degree ("TextRot")
  LineStyleSetting DefaultLineStyle;            // "DefaultLineStyle"/"Width"/"Color"
  int32_t DefaultFillPattern = 8;               // pattern number 1..8, 8 solid ("BrushStyle")
  uint32_t DefaultFillColour = RgbColour(255, 255, 255); // "BrushColor"

  // ---- Kept by other windows ----
  bool ErrorSound = true;      // the message box beeps ("ErrSound")
  bool ErrorInfoShown = false; // the message box opens with its explanation shown ("ErrInfo")
  bool ShowPageBreaks = false; // "Display page &breaks" at start ("BreaksOn")
  QString ChartFolder;         // initial folder of the file dialogs ("ChartDir"); empty: the
                               // documents folder
  QString GedcomFolder;    // initial folder of the GEDCOM dialog ("GEDDir"); empty: the documents
                           // folder with "Olbran Family Tree/Data"
  QStringList RecentFiles; // newest first, at most kMaxRecentFiles (section "Files")
  // Custom colours of the colour dialog ("CustColours", "ColorA" ...), in dialog order.
  std::vector<uint32_t> CustomColours{RgbColour(255, 255, 219)};
  int32_t Language = 1; // 1 English, 2 German, 3 Danish, 4 Norwegian, 5 Swedish ("Language")
  PageChoices Page;
  RootSelectionSettings RootSelection;
  GedcomImportSettings Gedcom;
  PdfSettings Pdf;
  PrepareSettings Prepare;
  WindowSettings Windows;

  // Ranges of the number boxes.
  static constexpr SpinRange kZoomPercentRange{1, 999}; // EnlargeSpin, GridKillSpin
  static constexpr SpinRange kGridRange{1, 999};        // GridXSpin, GridYSpin
  static constexpr SpinRange kTextWidthRange{10, 10000};
  static constexpr SpinRange kHandleSizeRange{5, 21};
  static constexpr SpinRange kUndoLevelsRange{0, 9999};
  static constexpr SpinRange kLanguageRange{1, 5};
  static constexpr int kMaxRecentFiles = 6;
  static constexpr int kMaxCustomColours = 16;

  // Enabling on the "Appearance" page.
  // GridVisCB, GridXSpin, GridYSpin and the two spacing labels.
  bool GridSpacingEnabled() const { return GridOn; }
  // GridColorBtn, GridLinesCB, GridKillSpin and its label: "Grid visible" checked and enabled.
  bool GridDisplayOptionsEnabled() const { return GridVisible && GridSpacingEnabled(); }
  // EnlargeSpin and its label, EnlargeColorBtn, EnlargeFontStyleCB and EnlargeFontBtn.
  bool EnlargeOptionsEnabled() const { return EnlargeText; }

  // Brings every number into the range its box or list allows, as the controls do when the
  // settings file is applied to them: numbers are clamped, list positions and language numbers
  // outside their lists take their defaults, lists are cut to their size.
  void ClampToRanges();

  bool operator==(const Preferences&) const = default;
};

} // namespace sylvoran
