#pragma once

// The action codes of the grammar and what the record mapper does for each: one sorted table of
// rules (code, kind of rule, field). The grammar file attaches a code to every line; the GEDCOM 7
// grammar takes the code of the GEDCOM 5.5 line with the same tags, so one table serves both.

#include "gedcom/GedGrammar.h"

#include <cstdint>
#include <span>

namespace sylvoran {

// The action codes, named after the grammar line that carries them ("*" stands for the tags of
// the bracketed list in the grammar). A code that stands on several lines is named after the
// first; "Other" codes cover the lines of a structure that the charts do not use.
enum class GedCode : uint16_t {
  None = 0, // a line without a code

  // Header.
  Head = 10,
  HeadSource = 20,
  HeadSourceVersion = 30,
  HeadSourceName = 40,
  HeadSourceCorp = 50,
  HeadCorpAddr = 60,
  HeadCorpAddrCont = 70,
  HeadCorpAddrLine = 80, // ADR1* below the corporation's address
  HeadCorpPhone = 140,
  HeadSourceData = 142,
  HeadSourceDataDate = 144,
  HeadSourceDataCopr = 146,
  HeadFurtherLine = 148, // the corporation's EMAIL*, the copyright's CONT*, the date's TIME
  HeadDest = 150,
  HeadDate = 160,
  HeadFile = 180,
  HeadCopr = 190,
  HeadSubm = 200,
  HeadGedcVersion = 210,
  HeadGedcForm = 220,
  HeadChar = 230,
  HeadLang = 240,
  HeadNoteCont = 250,
  HeadNoteConc = 260,
  HeadNote = 270,
  HeadSubn = 280,
  HeadPlace = 282,
  HeadPlaceForm = 284,
  HeadGedc = 286,
  HeadFormOrCharVersion = 288,

  // Family record.
  FamRecord = 300,
  FamChildCount = 302,
  FamEvent = 310,       // ANUL* below the family
  FamEventDetail = 314, // TYPE, ADDR, PHON, EMAIL*, RELI*, STAT of an event; REFN's TYPE
  FamEventDate = 320,
  FamEventPlace = 330,
  FamEventAddrCont = 350,
  FamEventAddrSpare = 360,  // no grammar line: keeps a note open
  FamEventSpareFirst = 380, // 380 to 400, no grammar line: keep a note open
  FamEventSpareLast = 400,
  FamEventAge = 402,
  FamEventAgency = 404,
  FamEventCause = 406,
  FamEventNote = 410,
  FamEventNoteCont = 420,
  FamEventNoteConc = 430,
  FamEventSource = 440,
  FamEventSourceCont = 450,
  FamEventSourceConc = 460,
  FamEventSourcePage = 470,
  FamEventSourceOther = 472, // EVEN, DATA, OBJE of a citation
  FamEventSourceDataDate = 474,
  FamEventSourceText = 476,
  FamEventSourceTextConc = 477,
  FamEventSourceTextCont = 478,
  FamEventSourceQuality = 480,
  FamEventSourceNote = 482,
  FamEventSourceNoteCont = 484,
  FamEventSourceNoteConc = 485,
  FamEventSubDetail = 487, // the lines below an event's PLAC, ADDR, STAT and HUSB
  FamEventSpouse = 488,    // HUSB, WIFE below an event
  FamEventWifeAge = 489,
  FamChildDefinite = 511,
  FamRefn = 513,
  FamRin = 520,
  FamResn = 530,
  FamNote = 540,
  FamNoteCont = 550,
  FamNoteConc = 560,
  NoteDescription = 561, // _DESC below a family's note and a note record
  NotePrivacy = 562,     // _PRIV below a family's note and a note record
  FamMemo = 563,
  FamNoMemo = 564,
  FamSource = 570,
  FamSourceCont = 580,
  FamSourceConc = 590,
  FamSourcePage = 600,
  FamSourceOther = 602,
  FamSourceDataDate = 604,
  FamSourceText = 606,
  FamSourceTextConc = 607,
  FamSourceTextCont = 608,
  FamSourceQuality = 610,
  FamSourceNote = 612,
  FamSourceNoteCont = 630,
  FamSourceNoteConc = 640,
  SubnRecord = 680, // also the multimedia record and the family's HUSB, WIFE and CHIL pointers
  FamRect = 690,
  FamOther = 692, // SUBM, CHAN
  FamField = 694,
  FamFieldValue = 696,
  FamFieldPrivacy = 697,
  FamFieldDefinite = 698,
  FamFieldOrder = 699,

  // Individual record.
  IndiRecord = 700,
  IndiResn = 704,
  IndiName = 710,
  IndiNameDate = 720,
  IndiNamePrefix = 721,
  IndiNameGiven = 722,
  IndiNameNick = 724,
  IndiNameSurnamePrefix = 725,
  IndiNameSurname = 726,
  IndiNameSuffix = 727,
  IndiNameSource = 730,
  IndiNameSourceCont = 740,
  IndiNameSourceConc = 750,
  IndiNameSourcePage = 760,
  IndiNameSourceQuality = 770,
  IndiNameSourceNote = 772,
  IndiNameSourceNoteCont = 774,
  IndiNameSourceNoteConc = 776,
  IndiSex = 780,
  IndiAttribute = 790, // CAST* below the person
  IndiAttributeCont = 800,
  IndiAttributeConc = 810,
  IndiAttributeDetail = 811, // TYPE, ADDR, PHON, EMAIL*, RELI*, STAT and the lines below PLAC
  IndiAttributeDate = 812,
  IndiAttributePlace = 813,
  IndiAttributeAddrCont = 816,
  IndiAttributeAddrSpare = 817, // no grammar line: keeps a note open
  IndiAttributeAge = 822,
  IndiAttributeAgency = 824,
  IndiAttributeCause = 826,
  IndiAttributeNote = 828,
  IndiAttributeNoteCont = 830,
  IndiAttributeNoteConc = 840,
  IndiAttributeSource = 850,
  IndiAttributeSourceCont = 860,
  IndiAttributeSourceConc = 870,
  IndiAttributeSourcePage = 880,
  IndiAttributeSourceOther = 882, // also below a name's citation
  IndiAttributeSourceDataDate = 884,
  IndiAttributeSourceText = 886,
  IndiAttributeSourceTextConc = 887,
  IndiAttributeSourceTextCont = 888,
  IndiAttributeSourceQuality = 890,
  IndiAttributeSourceNote = 892,
  IndiAttributeSourceNoteCont = 894,
  IndiAttributeSourceNoteConc = 896,
  IndiBirth = 900,       // BIRT, CHR, ADOP
  IndiBirthDetail = 904, // as IndiAttributeDetail; also a name's TYPE, FONE*
  IndiBirthDate = 910,
  IndiBirthPlace = 920,
  IndiBirthAddrCont = 940,
  IndiBirthAddrSpare = 950, // no grammar line: keeps a note open
  IndiBirthAge = 952,
  IndiBirthAgency = 953,
  IndiBirthCause = 955,
  IndiBirthNote = 960,
  IndiBirthNoteCont = 970,
  IndiBirthNoteConc = 980,
  IndiBirthSource = 990,
  IndiBirthSourceCont = 1000,
  IndiBirthSourceConc = 1010,
  IndiBirthSourcePage = 1020,
  IndiBirthSourceOther = 1022,
  IndiBirthSourceDataDate = 1024,
  IndiBirthSourceText = 1026,
  IndiBirthSourceTextConc = 1027,
  IndiBirthSourceTextCont = 1028,
  IndiBirthSourceQuality = 1030,
  IndiBirthSourceNote = 1032,
  IndiBirthSourceNoteCont = 1050,
  IndiBirthSourceNoteConc = 1060,
  IndiEvent = 1100, // DEAT, BURI and the other events of a person
  IndiEventDetail = 1104,
  IndiEventDate = 1110,
  IndiEventPlace = 1120,
  IndiEventAddrCont = 1140,
  IndiEventAddrSpare = 1150, // no grammar line: keeps a note open
  IndiEventAge = 1153,
  IndiEventAgency = 1154,
  IndiEventCause = 1155,
  IndiEventNote = 1160,
  IndiEventNoteCont = 1170,
  IndiEventNoteConc = 1180,
  IndiEventSource = 1190,
  IndiEventSourceCont = 1200,
  IndiEventSourceConc = 1210,
  IndiEventSourcePage = 1220,
  IndiEventSourceOther = 1222,
  IndiEventSourceDataDate = 1224,
  IndiEventSourceText = 1226,
  IndiEventSourceTextConc = 1227,
  IndiEventSourceTextCont = 1228,
  IndiEventSourceQuality = 1230,
  IndiEventSourceNote = 1232,
  IndiEventSourceNoteCont = 1234,
  IndiEventSourceNoteConc = 1236,
  IndiFamcDefinite = 1251,
  IndiRfn = 1254,
  IndiAfn = 1256,
  IndiRefn = 1260,
  IndiRin = 1270,
  IndiNote = 1280,
  IndiLinkNote = 1282, // NOTE below NAME, FAMC, FAMS, ASSO
  NoteCont = 1290,     // CONT of the notes of persons, multimedia, note records and others
  NoteConc = 1300,
  IndiNoteDescription = 1301,
  IndiNotePrivacy = 1302,
  IndiMemo = 1303,
  IndiNoMemo = 1304,
  IndiSource = 1310, // SOUR below the person, a note, an association, a multimedia record
  IndiSourceCont = 1320,
  IndiSourceConc = 1330,
  IndiSourcePage = 1340,
  IndiSourceOther = 1342,
  IndiSourceDataDate = 1344,
  IndiSourceText = 1346,
  IndiSourceTextConc = 1347,
  IndiSourceTextCont = 1348,
  IndiSourceQuality = 1350,
  IndiSourceNote = 1352,
  IndiSourceNoteCont = 1370,
  IndiSourceNoteConc = 1380,
  IndiOther = 1390, // FAMC, FAMS, SUBM, ASSO, ALIA, ANCI, DESI, CHAN
  IndiField = 1392,
  IndiFieldValue = 1394,
  IndiFieldPrivacy = 1395,
  IndiFieldDefinite = 1396,
  IndiFieldOrder = 1397,
  IndiSpareCont = 1410, // no grammar line: keeps a note open
  IndiSpareConc = 1420, // no grammar line: keeps a note open

  // Repository record.
  RepoRecord = 1500,
  RepoName = 1510,
  RepoAddr = 1520,
  RepoAddrCont = 1530,
  RepoAddrLine = 1540, // ADR1* below ADDR, and EMAIL*
  RepoPhone = 1550,
  RepoNote = 1560,
  RepoNoteCont = 1570,
  RepoNoteConc = 1580,

  // Source record.
  SourRecord = 1600,
  SourAuthor = 1610,
  SourAuthorCont = 1620,
  SourAuthorConc = 1630,
  SourTitle = 1640,
  SourTitleCont = 1650,
  SourTitleConc = 1660,
  SourPublication = 1670,
  SourPublicationCont = 1680,
  SourPublicationConc = 1690,
  SourText = 1692,
  SourTextCont = 1694,
  SourTextConc = 1696,
  SourCallNumber = 1710,
  SourMedia = 1720,
  SourNote = 1730,
  SourNoteCont = 1740,
  SourNoteConc = 1750,

  // Submitter record: every code from 1810 to 1850 keeps its note open.
  SubmRecord = 1800,
  SubmName = 1810,
  SubmSpareFirst = 1811, // 1811 to 1819, no grammar line
  SubmSpareLast = 1819,
  SubmAddr = 1820,
  SubmAddrSpareFirst = 1821, // 1821 to 1829, no grammar line
  SubmAddrSpareLast = 1829,
  SubmAddrCont = 1830,
  SubmAddrContSpareFirst = 1831, // 1831 to 1839, no grammar line
  SubmAddrContSpareLast = 1839,
  SubmAddrLine = 1840,           // ADR1* below ADDR, and EMAIL*
  SubmAddrLineSpareFirst = 1841, // 1841 to 1849, no grammar line
  SubmAddrLineSpareLast = 1849,
  SubmPhone = 1850,

  // Note record.
  NoteRecord = 1900,

  // Citations of user-defined fields.
  IndiFieldSource = 2000,
  IndiFieldSourceCont = 2010,
  IndiFieldSourceConc = 2020,
  IndiFieldSourcePage = 2030,
  IndiFieldSourceQuality = 2040,
  IndiFieldSourceNote = 2042,
  IndiFieldSourceNoteCont = 2060,
  IndiFieldSourceNoteConc = 2070,
  FamFieldSource = 2100,
  FamFieldSourceCont = 2110,
  FamFieldSourceConc = 2120,
  FamFieldSourcePage = 2130,
  FamFieldSourceQuality = 2140,
  FamFieldSourceNote = 2142,
  FamFieldSourceNoteCont = 2160,
  FamFieldSourceNoteConc = 2170,

  // A GEDCOM 7 line that the charts do not use.
  ReadAndIgnored = TGmrNode::kReadAndIgnored,

  Trailer = 10000,
};

// What the mapper does for a line, given its rule. Lines with a record identifier, pointers,
// NOTE lines and continuation lines are handled by the mapper before it looks at the rule; the
// rule is what happens to every other line. A kind without an action of its own logs
// "Tag ignored" when a line reaches it.
enum class GedRule : uint8_t {
  // Nothing happens.
  Ignored,
  Record, // a record line; the record is started by its identifier

  // Header.
  HeaderStart,
  HeaderPlain, // the value goes to the header list before anything else
  HeaderLine,  // the header list gets Field + value
  SourceSystem,
  CharacterSet,
  HeaderNote, // from a "Hollenby" source the invalid level limit is 1
  Trailer,
  ReadAndIgnored, // counted and passed over before anything else

  // Fields found by their tag path (FieldForTags) in a family or a person.
  FamilyField,          // tag
  FamilyEventField,     // parent tag, tag
  FamilyEventDate,      // parent tag, tag; a date
  FamilyEventSubField,  // grandparent tag, parent tag, tag
  PersonField,          // tag
  PersonEventField,     // parent tag, tag
  PersonEventDate,      // parent tag, tag; a date
  PersonLateEventField, // as PersonEventField; a death or burial stored marks the person dead
  PersonLateEventDate,  // as PersonEventDate; a death or burial stored marks the person dead
  FixedField,           // the column Field of the current record
  FamilyEventYes,       // a family event line "Y"
  PersonEventYes,       // a person event line "Y": a death or burial marks the person dead

  // Persons and families.
  PersonName,
  NameChangeDate,
  NamePiece, // the pending name piece Field
  Nicknames,
  Sex,
  FamilyRect,
  UserFieldName,
  UserFieldValue,
  UserFieldOption, // read from a "Hollenby" source only
  DefiniteLink,

  // Citations.
  Citation,          // FieldName Field, or the field of the line above when there is none
  UserFieldCitation, // FieldName the current user-defined field
  CitationPage,
  CitationQuality,
  CitationData, // an inline note Field + value

  // Notes.
  Note,             // a NOTE line
  NoteContinuation, // a continuation line of a note
  RepositoryNote,   // an inline note of the repository with the tag Field
  DocumentNote,     // an inline note of the source document with the tag Field
  NoteLine,         // a line Field + value of the pending note
  NoteMemo,
  NotePrivacy,
  PendingMemo,
  ClearMemo,
};

struct GedCodeRule {
  GedCode Code;
  GedRule Kind;
  const char* Field = nullptr;
  bool KeepsNote = false; // the line does not end a pending note
  // The last code of a block of codes that share the rule; None for the code alone.
  GedCode Last = GedCode::None;

  constexpr GedCode LastCode() const { return Last == GedCode::None ? Code : Last; }
  constexpr bool Covers(int code) const { return code >= int(Code) && code <= int(LastCode()); }
};

// Every rule, sorted by code; no two rules share a code.
std::span<const GedCodeRule> GedCodeRules();
// The rule of an action code; nullptr for a code no rule has.
const GedCodeRule* FindGedCodeRule(int code);

} // namespace sylvoran
