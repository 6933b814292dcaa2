#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace sylvoran {

// One message of the catalogue: the message itself (often a format with "%s" placeholders),
// its "More information" text and its "What you should do" text. Line breaks are "\r\n".
struct MessageText {
  QString Message;
  QString Info;
  QString Todo;

  bool operator==(const MessageText&) const = default;
};

// Language numbers of the catalogue.
namespace Lang {
enum Id : int { English = 1, German = 2, Danish = 3, Norwegian = 4, Swedish = 5 };
}

// Indices of the message entries. Indices not named here have no text.
namespace Msg {
enum Id : int {
  SelectPagesFirst = 0,      // "You must first select the pages you want to %s."
  ClipboardCopyFailed = 1,   // "There was a problem copying to the clipboard."
  ChartModified = 2,         // the save question
  GedcomAlreadyOpened = 3,   // "GEDCOM file %s has already been opened. ..."
  NotHollenbyV2 = 4,         // "This database does not appear to be from Hollenby Pro V2."
  TextNotFound = 5,          // "' %s ' not found."
  BitmapExportFailed = 6,    // "Could not export the bitmap."
  CouldNotCreateFolder = 7,  // "Could not create the folder %s"
  CouldNotClearFolder = 8,   // "Unable to clear folder %s ..."
  ChartTooBig = 9,           // "This chart is too big to import."
  PaperNameAsterisk = 10,    // "Paper name must not contain any \"*\"."
  PaperNameExists = 11,      // "Paper name already exists."
  PositiveNumber = 12,       // "This field must contain a positive number."
  HollenbyOpenError = 13,    // "Error opening Hollenby Pro database in %s"
  InvalidRin = 14,           // "Invalid RIN number."
  GrammarFileError = 15,     // "Error in GEDCOM grammar file."
  CouldNotSave = 16,         // "Could not save file.\r\n%s"
  DriveError = 17,           // "Drive error: %s"
  CouldNotOpen = 19,         // "Could not open file.\r\n%s"
  NotChartFile = 20,         // "Not a valid Sylvoran file."
  FirstVersionFile = 21,     // "This is a Sylvoran V1 file and cannot be opened."
  CouldNotOpenKind = 23,     // "Could not open a %s chart file."
  OtherResolution = 24,      // "This file was created on a PC with a different screen resolution."
  NoSpaceToRestructure = 25, // title + " is trying to modify the structure ..."
  CouldNotRebuild = 26,      // "Could not rebuild the database."
  PositiveWholeNumber = 27,  // "This field must contain a positive whole number."
  PageWidthTooLarge = 29,    // "Page width must be less than %s"
  PageHeightTooLarge = 30,   // "Page height must be less than %s"
  MarginsTooWide = 31,       // "Left plus right margins are greater than the width of the page."
  MarginsTooHigh = 32,       // "Top plus bottom margins are greater than the height of the page."
  ReplaceTemplates = 33,     // asked before a new language replaces changed box templates
  LanguageFileUnreadable = 34, // "The language file %s could not be read."
  FormatInvalid = 39,          // "Format invalid"
  CannotAddField = 40,         // "Cannot add this field."
  CannotConvertField = 41,     // "Cannot convert the data in this field to the new type."
  SeparatorBlank = 42,         // "Separator must not be blank."
  DateMustBeExact = 44,        // "This date must be exact"
  JulianAfterGregorian = 45,   // "Last Julian date must be less than first Gregorian date"
  CalendarGapTooLarge = 46,    // "First Gregorian date must not be more than 20 days after ..."
  ProfileNameSame = 47,        // "This profile name is the same as the old one."
  FileNotOverwritten = 48,     // "The file %s already exists and could not be overwritten."
  FileDoesNotExist = 49,       // "The file %s does not exist."
  DeleteProfile = 50,          // "Are you sure you want to delete the profile %s ?"
  OverwriteFile = 51,          // "File \"%s\" already exists. Do you want to overwrite it?"
  FilenameRequired = 52,       // "Filename required."
  HollenbyAccessError = 53,    // "Error accessing Hollenby Pro database in %s"
  ImportFormatInvalid = 54,    // "The Import Format is currently invalid for this table. ..."
  InvalidProfileName = 55,     // "\"%s\" is not a valid profile name."
  ProfileNameRequired = 56,    // "Profile name required."
  FileSettingsSaved = 57,      // "New default file settings saved."
  NotFamilyFile = 58,          // "%s is not a valid Olbran family file."
  ImageFileImportFailed = 59,  // "Could not import image file \"%s\"."
  FamilyFileProblem = 60,      // title + " has detected a problem in this Olbran family file ..."
  ScanImportFailed = 61,       // "Could not import scanned image."
  SettingsNotSaved = 62,       // "%s\r\nChanges to your options/settings have not been saved."
  LinkedDatabaseErrors = 63,   // "The following linked database(s) could not be found ..."

  // 100 and up are this program's own additions: messages for faults it reports that the
  // numbers below 100 have no text for. Some are only a piece of another message's text.
  NothingToPrint = 100,         // "There is nothing to print."
  NothingToExportPdf = 101,     // "There is nothing to export." (a PDF file of blank pages)
  ChartNotPrinted = 102,        // "The chart could not be printed."
  NoDefaultPrinter = 103,       // "There is no default printer."
  NoPrinterQueue = 104,         // "There is no printer queue \"%s\"."
  ExportFolderMissing = 105,    // "Cannot export to \"%s\"." (the folder does not exist)
  ExportFolderNotFolder = 106,  // "Cannot export to \"%s\"." (the folder is a file)
  ExportExtensionUnknown = 107, // "Cannot export to \"%s\"." (no export writes that extension)
  ListOr = 108,                 // "%s or %s", the last two of a list
  FolderNotCleared = 109,       // "The folder %s will not be cleared.", the reason first in Info
  ClearRefusedRoot = 110,       // the reasons, message text only: "\"%s\" is the root of a disk."
  ClearRefusedHome = 111,       // "\"%s\" is your home folder."
  ClearRefusedSystem = 112,     // "\"%s\" is a system folder."
  ClearRefusedOwnFolder = 113,  // "\"%s\" is one of your own folders (%s)."
  ClearRefusedChartFile = 114,  // "\"%s\" holds the chart file."
  ClearRefusedPicture = 115,    // "\"%s\" holds the picture \"%s\" of the chart."
  PicturesShareNames = 116,     // "Some pictures were not copied to %s." (names shared)
  PicturesNotCopied = 117,      // "Some pictures were not copied to %s." (copies failed)
  GroupTooDeep = 118,           // "These elements cannot be grouped again."
  NoElementNumbersLeft = 119,   // "The chart has no element numbers left for the pasted elements."
  FileUnreadable = 120,         // "The file %s could not be read."
  NewerVersionFile = 121,       // "You are about to open a V%s file. ..."
  FirstVersionConvert = 122,    // what to do with a V1 file, message text only
  SavingChart = 123,            // progress captions, message text only: "Saving chart"
  OpeningChart = 124,           // "Opening chart"
  ExportingSvg = 125,           // "Exporting SVG file"
  SelectionLineStyle = 126,     // window title, message text only: "Selection line style"
  PreviousImportHint = 127,     // button hint, message text only: "Previous import"
  NotARegularFile = 130,        // "%s is a folder, a socket or a disk device, not a file: ..."
  PipeWithoutReader = 131,      // "No program reads from the pipe %s: nothing was written to it."
  InputNotARegularFile = 132,   // "%s is not a file but a pipe, a device or a folder, ..."
  ChartFileTooLarge = 133,      // "%s is larger than a chart file can be (%s bytes)."
  PipeWithoutWriter = 134,      // "No program writes to the pipe %s."
  PagesOutsideChart = 135,      // "The pages %s lie outside the chart's pages."
  PdfPasswordsMissing = 136,    // "The PDF file is to be encrypted, but no passwords were given."
  PasswordFileUnreadable = 137, // "The password file %s could not be read: %s"
  PlacePasteHint = 150,         // status bar while a paste waits for its click, message only
  NoPagesPreviewAll = 170,      // "You have not selected the pages you want to %s. ..." (a
                                // preview of every page that holds something instead)
  PrinterWarnings = 171,        // "%sContinue?": the printer check's lines, and its two texts
  // The singular forms of the import statistics, message text only: " error found"
  ErrorFound = 190,
  LineRead = 191,     // " line read"
  TagProcessed = 192, // " tag processed"
  RecordOne = 193,    // " record"
  ChartDamaged = 194, // "The chart file %s is damaged and cannot be opened."
};
} // namespace Msg

// Indices of the single strings most used by other modules (the catalogue file holds them all).
namespace Str {
enum Id : int {
  Information = 0,
  Confirm = 1,
  Warning = 2,
  Error = 3,
  ClickHelpForDetails = 4, // "Click on the Help button above for more details."
  Space = 5,               // "<space>"
  Samples = 6,
  Remove = 7,
  NormalLineStyle = 8,
  MarriageLineStyle = 9,
  ProbableLinkStyle = 10,
  BoxOutlineStyle = 11,
  RenameProfileCaption = 12,
  RenameProfilePrompt = 13,
  SaveProfileCaption = 14,
  SaveProfilePrompt = 15,
  Date = 16,
  About = 17,
  AboutMenu = 18,
  Drive = 19,    // "Drive "
  NotReady = 20, // " not ready"
  Retry = 21,
  Zoom = 22,     // "Zoom:"
  Rotation = 23, // " Rotation:"
  PageWidth = 29,
  PageHeight = 30,
  BelowPrinterMinimum = 31,
  AbovePrinterMaximum = 32,
  PrinterRefusesPaper = 33,
  Continue = 34,
  PageSetup = 35,
  MarginBelowNonPrinting = 36,
  Top = 37,
  Bottom = 38,
  Left = 39,
  Right = 40,
  FooterOutside = 41,
  LeftAccel = 42,
  TopAccel = 43,
  XFromY = 44, // "%s from %s"
  DescendantTree = 45,
  AncestralTree = 46,
  WheelChart = 47,
  Import = 48, // "Import "
  Rin = 49,
  Surname = 50,
  Firstnames = 51,
  BirthDate = 52,
  BirthPlace = 53,
  Undo = 55,          // "Undo "
  UndoMenu = 56,      // "Und&o ", the Edit menu item before what it undoes
  SelectedCount = 57, // " Selected:%s", the status bar
  UndoFileDrop = 59,
  UndoRotate = 60,
  UndoSize = 61,
  UndoAdd = 62,
  UndoMove = 63,
  UndoPattern = 64,
  UndoAlign = 65,
  UndoDelete = 66,
  UndoGroup = 67,
  UndoUngroup = 68,
  UndoFont = 69,
  UndoEdit = 70,
  UndoPaste = 71,
  UndoWrap = 72,
  UndoTextAlign = 73,
  UndoFormat = 74,
  UndoUpdate = 75,
  UndoImportImage = 76,
  UndoStyle = 77,
  UndoColour = 78,
  UndoImport = 79,
  UndoTreeLink = 80,
  UndoScale = 81,
  UndoTextRotate = 82,
  UndoLineColour = 84,
  UndoFillColour = 85,
  RepeatMenu = 86, // "&Repeat "
  Redo = 87,       // "Redo "
  RedoMenu = 88,   // "&Redo "
  SelectionColours = 89,
  DefaultColours = 90,
  Untitled = 91, // "(untitled)"
  ExportingMetafile = 92,
  Print = 93,
  Export = 94,
  PageSelect = 95,
  Preview = 173, // "preview", the verb of the "select pages first" message
  ExportingPdf = 96,
  PrintingChart = 97,
  Arranging = 98, // "Arranging %s"
  ExportingBitmap = 99,
  TextRotationDefault = 100,
  TextRotation = 101,
  DefaultLineStyle = 102,
  Private = 108, // "(private)"
  StatsSourceFile = 109,
  StatsDate = 110,
  StatsPeople = 111,
  StatsFamilies = 112,
  StatsGenerations = 113,
  Duplicate = 114,
  MatchGridQuestion = 115,
  MatchGridDontAsk = 116,
  ImageText = 117, // "(Image)"
  GedcomCharsetLoss = 118,
  LoadingGedcom = 119,
  ImportGedcom = 120,
  LinesRead = 121,
  TagsProcessed = 122,
  ErrorsFound = 123,
  Records = 124,
  CrossRefPass = 125, // "Processing cross refs: Pass %s of 2"
  UpdatingDescriptions = 126,
  CheckingIntegrity = 127,
  StampPrepared = 129, // "This chart was prepared"
  StampVersion = 130,  // "using Sylvoran version %s"
  TemplateName = 131,
  TemplateChildName = 132, // empty in English
  TemplateBirth = 133,
  TemplateChristening = 134,
  TemplateDeath = 135,
  TemplateBurial = 136,
  TemplateMarriageDetails = 137,
  TemplateMarriageIndicator = 138,
  Page = 139,
  UndoJoin = 141,
  UndoUnjoin = 142,
  PreviousImport = 143,
  TemplateEvent = 144,
  TemplateAddress1 = 145,
  TemplateAddress2 = 146,
  TemplateCity = 147,
  TemplateStateZipCountry = 148,
  FathersName = 150,
  MothersName = 151,
  MarriageDate = 152,
  MarriagePlace = 153,
  ImportFamilyDatabase = 154,
  FamilyDatabaseFilter = 155,
  TimeElapsed = 156,
  Operation = 157,
  KindRectangle = 158,
  KindRoundedRectangle = 159,
  KindEllipse = 160,
  KindUnknownShape = 161,
  KindLine = 162,
  KindImage = 164,
  KindCurvedLine = 165,
  KindUnknownElement = 166,
  KindMultiple = 167,
  ChartNameRequired = 168,
  ChartNamePrompt = 169,
  CopyingImageFiles = 170,
  UpdatingText = 171,
  SylvoranChart = 172,
  FolderAboutToBeCleared = 179,
  DontWarnAgain = 180,
  SelectPerson = 181,
  Person = 182,
  SelectFamily = 183,
  Family = 184,
  SelectEvent = 185,
  Event = 186,
  PersonRinAccel = 187,
  FamilyRinAccel = 188,
  EventRinAccel = 189,
  Name = 190,
  ChildsName = 191,
  PersonDetails = 192,
  MarriageDetails = 193,
  MarriageIndicator = 194,
  Events = 195,
  UnexpectedLess = 196,    // "Unexpected \"<\" found in \"%s\""
  UnknownField = 197,      // "Unknown field \"<%s>\""
  UnexpectedGreater = 198, // "Unexpected \">\" found in \"%s\""
  SerialNumber = 199,
  EvaluationDays = 200,
  MarriagesForPerson = 201, // "marriages for person"
  ChildrenOfMarriage = 202, // "children of marriage"
  VerticalSpacingFromSelection = 203,
  GedcomPartMissing = 210, // "The next part of the GEDCOM file, %s, was not found: ..."
  GedcomReadAs = 211,      // "Read as %s" (the GEDCOM version)
  ExtensionTags = 212,     // " extension tags" (after their number)
  GedzipDamaged = 213,     // "%s is not a readable GEDZIP archive: %s"
  GedzipNoGedcom = 214,    // "The GEDZIP archive holds no gedcom.ged file."
  GedzipTooLarge = 215,    // "The entry %s of the GEDZIP archive is larger than %s MB."
};
} // namespace Str

// Date qualifiers of the catalogue, in this order.
namespace Qualifier {
enum Id : int { About = 0, After = 1, Before = 2, Estimated = 3 };
}

// The message catalogue of one language: every text the program composes at run time. The
// program reads the texts of its current language through Catalogue::Current().
//
// The tables are text files compiled into the program (catalogue/*.txt, see English.txt for the
// format). English is complete; the other languages list only the entries they change and take
// every other entry from English.
class Catalogue {
public:
  static constexpr int MessageCount = 200; // 0-63 and this program's own from 100
  static constexpr int StringCount = 240;
  static constexpr int QualifierCount = 4;
  static constexpr int MonthCount = 12;
  static constexpr int DayCount = 7;
  static constexpr int MaxNameLength = 20; // month and day names

  // An empty catalogue (every text empty, language 0). Use Current() or LoadLanguageTable().
  Catalogue() = default;

  // The catalogue of the running program; English until LoadLanguageTable() changes it.
  static Catalogue& Current();

  // The program title that some entries contain.
  static QString ProgramTitle();

  // Assigns every entry from the table of `language` (1 to 5) and returns true. Any other
  // number assigns nothing and returns false.
  bool LoadLanguageTable(int language);
  int LanguageNumber() const { return language_; }

  // The entry at `index`; out of range gives an empty text.
  const MessageText& Msg(int index) const;
  const QString& Str(int index) const;
  const QString& QualifierWord(int index) const; // 0 about, 1 after, 2 before, 3 estimated
  const QString& Month(int month) const;         // 1 January ... 12 December
  const QString& Day(int day) const;             // 1 Sunday ... 7 Saturday
  int FirstGregorianDay() const { return firstGregorian_; }
  int LastJulianDay() const { return lastJulian_; }

  // Reads a table in the catalogue's text format over the entries already held (entries the
  // text does not name keep their value). On a fault returns false with the line number and
  // reason in `error` and leaves this catalogue unchanged.
  bool ApplyTable(const QString& text, QString* error = nullptr);

private:
  int language_ = 0;
  std::array<MessageText, MessageCount> messages_{};
  std::array<QString, StringCount> strings_{};
  std::array<QString, QualifierCount> qualifiers_{};
  std::array<QString, MonthCount> months_{};
  std::array<QString, DayCount> days_{};
  int firstGregorian_ = 0;
  int lastJulian_ = 0;
};

// Replaces each "%s" of `format`, in order, by the next of `args`. Missing arguments give empty
// text and extra ones are ignored. Text put in is never scanned again, so an argument that holds
// "%s" itself (a file name, say) stays as it is. Everything else of `format` is kept.
QString FillPlaceholders(const QString& format, const QStringList& args);

// The three texts of `text` with their placeholders filled from their own argument lists.
MessageText FillMessage(const MessageText& text, const QStringList& messageArgs,
                        const QStringList& infoArgs = {}, const QStringList& todoArgs = {});

} // namespace sylvoran
