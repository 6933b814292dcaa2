// The box-text templates: references, lookups, capitals, privacy, blank lines, replacement rules
// and the template check.

#include "../support/TestServices.h"
#include "MemorySource.h"

#include "chart/ChartText.h"
#include "dates/OlbranDate.h"
#include "messages/Catalogue.h"
#include "treeimport/BoxTextEngine.h"
#include "treeimport/TemplateCheck.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::MemoryFamilySource;

const QString kBirth = QStringLiteral("622512199900000000"); // 25 December 1999
const QString kChris = QStringLiteral("620101200000000000"); // 1 January 2000

// Expected texts use the same conversion and default settings as the engine, so the cases do not
// depend on how dates are formatted.
QString DateText(const QString& stored) {
  return QString::fromStdString(OlbranDateToText(stored.toStdString(), DateSettings{}));
}

// The fixture seeds these lookup rows: places 1 and 2, temple 7, event type 3, marital status 4,
// public address 5 and private address 6. It also seeds person 10, family 20 and event 30, whose
// ID fields point at those rows.
class BoxTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    src.Put(QString::fromLatin1(kLocationTable), 1,
            {{"Location", "Springfield, Hampden, Massachusetts"}, {"ShortName", "Springfield"}});
    // Place 2 has an empty short name, which ShortLocationFallsBackToTheFullName relies on.
    src.Put(QString::fromLatin1(kLocationTable), 2, {{"Location", "Boston"}, {"ShortName", ""}});
    src.Put(QString::fromLatin1(kTempleTable), 7, {{"Temple", "Salt Lake"}});
    src.Put(QString::fromLatin1(kEventTypeTable), 3, {{"EventType", "Occupation"}});
    src.Put(QString::fromLatin1(kMarStatusTable), 4, {{"MarStatus", "Divorced"}});
    src.Put(QString::fromLatin1(kAddressTable), 5,
            {{"Address1", "1 Main St"}, {"City", "Boston"}, {"Private", 0}});
    src.Put(QString::fromLatin1(kAddressTable), 6,
            {{"Address1", "2 Hidden Way"}, {"City", "Nowhere"}, {"Private", 1}});
    // IDLRDeath 99 and IDLRChris 0 name no place row, so those lookups fill empty. IDTRBaptism 1
    // with BaptismKind 0 is expected to read the place table, not the temple table. Notes and
    // Title carry blanks round them so that trimming is checked.
    src.AddPerson(10, "Mary", "Smith", 1,
                  {{"BirthD", kBirth},
                   {"IDLRBirth", 1},
                   {"ChrisD", kChris},
                   {"IDLRChris", 0},
                   {"IDLRDeath", 99},
                   {"Living", false},
                   {"IDTRBaptism", 1},
                   {"BaptismKind", 0},
                   {"IDTRSeal", 7},
                   {"IDARAddress", 5},
                   {"Notes", "  first line\nsecond line  \r\n"},
                   {"Title", "  Dr  "}});
    src.Put(QString::fromLatin1(kFamilyTable), 20, {{"IDMS", 4}, {"MarD", kBirth}});
    src.Put(QString::fromLatin1(kEventTable), 30,
            {{"IDET", 3}, {"Desc", "Farmer"}, {"IDLREvent", 2}});
  }

  QString Fill(const QString& templ, const FamilyRecord& record) const {
    // A new engine is built on each call, so any changes a test makes to options, replace or
    // privacy before filling take effect.
    const TBoxTextEngine engine(src, options, DateSettings{}, replace, privacy);
    return engine.FillTemplate(templ, record);
  }
  QString FillPerson(const QString& templ) const { return Fill(templ, src.Person(10)); }

  MemoryFamilySource src;
  ImportOptions options;
  ReplaceSettings replace;
  TBoxTextPrivacy privacy;
};

// A leading apostrophe asks for a lookup through an ID field. Capitals in the typed name, such as
// SURNAME or LOCATION, upper-case the result, dates included. Unknown fields and unknown lookups
// fill nothing, and the text round them stays.
TEST_F(BoxTextTest, FillsReferencesLookupsAndCapitals) {
  struct Case {
    const char* Template;
    QString Expected;
  } cases[] = {
      {"<GivenName> <SURNAME>", "Mary SMITH"},
      {"<givenname>", "Mary"}, // field names ignore case; lower case asks for no capitals
      {"<'LocationBirth>", "Springfield, Hampden, Massachusetts"},
      {"<'LOCATIONBirth>", "SPRINGFIELD, HAMPDEN, MASSACHUSETTS"},
      {"b. <BirthD>", "b. " + DateText(kBirth)},
      {"<BIRTHD>", DateText(kBirth).toUpper()},                    // capitals format dates too
      {"<'TempleBaptism>", "Springfield, Hampden, Massachusetts"}, // kind 0: a place
      {"<'TempleSeal>", "Salt Lake"},
      {"<Title>", "Dr"},
      {"<Notes>", "first line\r\nsecond line"},
      {"<NoSuchField>x", "x"},
      {"<'Nonsense>x", "x"},
      {"Plain text", "Plain text"},
      {"", ""},
  };
  // Every filled line is kept, so each case checks substitution alone; Notes must come back
  // trimmed, with its line breaks as CRLF.
  options.IgnoreBlankLines = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Template);
    EXPECT_EQ(FillPerson(QString::fromUtf8(c.Template)), c.Expected);
  }
}

// Family 20's IDMS 4 resolves through the MarrStatus lookup to the status row.
TEST_F(BoxTextTest, LookupsOfMarriagesAndEvents) {
  EXPECT_EQ(Fill("<'MarrStatus>", src.Family(20)), "Divorced");
  EXPECT_EQ(Fill("m. <MarD>", src.Family(20)), "m. " + DateText(kBirth));
  // "EventType" is the longest friendly prefix that matches; "Event" would name "IDERType".
  EXPECT_EQ(Fill("<'EventType>: <Desc> <'LocationEvent>", src.Event(30)),
            "Occupation: Farmer Boston");
  // An empty record has no fields, so every reference in it fills empty.
  EXPECT_EQ(Fill("<Desc>", FamilyRecord()), "");
}

// Person 11 is added again in each case, with the birth fields merged into the case's fields. With
// Ignore on, a line dropped only when all of its references fill empty, so a christening date with
// no place keeps its line and trailing space. With Ignore off, the empty line stays as "c.  ".
TEST_F(BoxTextTest, IgnoreLinesWithNoData) {
  struct Case {
    const char* Name;
    QVariantMap Fields;
    bool Ignore;
    QString Expected;
  } cases[] = {
      {"no christening: no line", {}, true, "b. " + DateText(kBirth) + " Springfield"},
      {"date without place keeps the line",
       {{"ChrisD", kChris}},
       true,
       "b. " + DateText(kBirth) + " Springfield\r\nc. " + DateText(kChris) + " "},
      {"switch off keeps every line", {}, false, "b. " + DateText(kBirth) + " Springfield\r\nc.  "},
  };
  // Short locations are on, so place 1 gives its short name Springfield on the birth line.
  options.ShortLocations = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QVariantMap f = c.Fields;
    f.insert("BirthD", kBirth);
    f.insert("IDLRBirth", 1);
    src.AddPerson(11, "Ann", "Lee", 1, f);
    options.IgnoreBlankLines = c.Ignore;
    EXPECT_EQ(Fill("b. <BirthD> <'LocationBirth>\r\nc. <ChrisD> <'LocationChris>", src.Person(11)),
              c.Expected);
  }
}

// Place 2's short name is empty, so its full name Boston is used; place 1 has a short name and
// gives Springfield.
TEST_F(BoxTextTest, ShortLocationFallsBackToTheFullName) {
  options.ShortLocations = true;
  src.AddPerson(12, "Tom", "Hall", 0, {{"IDLRBirth", 2}});
  EXPECT_EQ(Fill("<'LocationBirth>", src.Person(12)), "Boston");
  EXPECT_EQ(FillPerson("<'LocationBirth>"), "Springfield");
}

// With blank lines ignored by default, the death line's only reference (place 99) is empty and the
// line goes. With the switch off, its plain prefix "d. " stays.
TEST_F(BoxTextTest, MissingLookupRowGivesNothing) {
  // Place 99 is not in the place table: the reference is empty and the line has no data.
  EXPECT_EQ(FillPerson("d. <'LocationDeath>\r\n<GivenName>"), "Mary");
  options.IgnoreBlankLines = false;
  EXPECT_EQ(FillPerson("d. <'LocationDeath>\r\n<GivenName>"), "d. \r\nMary");
}

// An unclosed "<", a "<" inside a reference, or a lone ">" stops the fill at that line, so that
// line and every later one, "last" included, are dropped. An empty line after the final break adds
// nothing.
TEST_F(BoxTextTest, StrayBracketsStopTheWalk) {
  struct Case {
    const char* Template;
    const char* Expected;
  } cases[] = {
      {"<GivenName>\r\n<Surname", "Mary"},
      {"<GivenName>\r\n<Sur<name>\r\nlast", "Mary"},
      {"<GivenName>\r\nA > B\r\nlast", "Mary"},
      {"<GivenName>\r\n", "Mary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Template);
    EXPECT_EQ(FillPerson(QString::fromUtf8(c.Template)), QString::fromUtf8(c.Expected));
  }
}

// A line with no reference, such as "----", counts as data and survives; only the last line, whose
// one reference is empty, is dropped.
TEST_F(BoxTextTest, PlainLinesAfterAReferenceAreKept) {
  EXPECT_EQ(FillPerson("<Surname>\r\n----\r\n<'LocationDeath>"), "Smith\r\n----");
}

// The setting hides birth and christening dates of the living person 13 only, so both of those
// lines vanish when blank lines are ignored and leave "b. " when kept. Person 14 is not living and
// shows the date, and switching the setting off shows person 13's date again.
TEST_F(BoxTextTest, KeepBirthsPrivateHidesTheLivingOnly) {
  privacy.KeepBirthsPrivate = true;
  src.AddPerson(13, "Liv", "Ing", 1, {{"BirthD", kBirth}, {"ChrisD", kChris}, {"Living", true}});
  src.AddPerson(14, "Dee", "Ceased", 1, {{"BirthD", kBirth}, {"Living", false}});
  EXPECT_EQ(Fill("b. <BirthD>\r\nc. <ChrisD>\r\n<GivenName>", src.Person(13)), "Liv");
  options.IgnoreBlankLines = false;
  EXPECT_EQ(Fill("b. <BirthD>", src.Person(13)), "b. ");
  EXPECT_EQ(Fill("b. <BirthD>", src.Person(14)), "b. " + DateText(kBirth));
  privacy.KeepBirthsPrivate = false;
  EXPECT_EQ(Fill("b. <BirthD>", src.Person(13)), "b. " + DateText(kBirth));
}

// Of the three address template lines, the middle one names an address again and fills empty,
// which gives "1 Main St\r\nBoston". Address 6 is marked Private and fills nothing until
// PrivateRecords is set.
TEST_F(BoxTextTest, AddressesArePrivateAndCannotRecurse) {
  // An address template that names an address again gives nothing for it.
  options.Templates[ImportTemplate::Address] = {"<Address1>", "<'Address>", "<City>"};
  EXPECT_EQ(FillPerson("<'AddressAddress>"), "1 Main St\r\nBoston");
  src.AddPerson(15, "Pat", "Shy", 0, {{"IDARAddress", 6}});
  EXPECT_EQ(Fill("<'AddressAddress>", src.Person(15)), "");
  privacy.PrivateRecords = true;
  EXPECT_EQ(Fill("<'AddressAddress>", src.Person(15)), "2 Hidden Way\r\nNowhere");
}

// The friendly word after the apostrophe becomes its ID prefix, and the rest is kept as typed, so
// "birth" stays lower case. The longest match wins, so "EventType" gives IDET while "Event" gives
// IDER. Capitals follows the case of the word as typed. Empty and unknown names are invalid.
TEST(BoxTextReference, ResolvesFriendlyPrefixes) {
  struct Case {
    const char* Name;
    const char* Field;
    bool Capitals;
    bool Valid;
  } cases[] = {
      {"'LocationBirth", "IDLRBirth", false, true},
      {"'LOCATIONBirth", "IDLRBirth", true, true},
      {"'locationbirth", "IDLRbirth", false, true},
      {"'EventType", "IDET", false, true},
      {"'EventTypeOther", "IDETOther", false, true},
      {"'Event", "IDER", false, true},
      {"'EventX", "IDERX", false, true},
      {"'MarrStatus", "IDMS", false, true},
      {"'MarriageSpouse", "IDMRSpouse", false, true},
      {"'PersonHusb", "IDIRHusb", false, true},
      {"'AddressHome", "IDARHome", false, true},
      {"'TempleSeal", "IDTRSeal", false, true},
      {"'Nowhere", "", false, false},
      {"SURNAME", "SURNAME", true, true},
      {"Address1", "Address1", false, true},
      {"ADDRESS1", "ADDRESS1", true, true},
      {"", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TFieldReference r = ResolveReference(QString::fromUtf8(c.Name));
    EXPECT_EQ(r.Valid, c.Valid);
    if (c.Valid) {
      EXPECT_EQ(r.Field, QString::fromUtf8(c.Field));
      EXPECT_EQ(r.Capitals, c.Capitals);
    }
  }
}

// This is the reverse mapping. Names are left unchanged when nothing follows a known prefix
// (IDIR), when the prefix is unknown (IDType, IDIDOwner), or when the friendly form would resolve
// to another field: "'EventType" from IDERType would give IDET.
TEST(BoxTextReference, FriendlyFieldNames) {
  struct Case {
    const char* Field;
    const char* Shown;
  } cases[] = {
      {"IDLRBirth", "'LocationBirth"},
      {"IDIRHusb", "'PersonHusb"},
      {"IDETType", "'EventTypeType"},
      {"IDMSStatus", "'MarrStatusStatus"},
      {"IDIR", "IDIR"},
      {"IDType", "IDType"},
      {"ID", "ID"},
      {"IDIDOwner", "IDIDOwner"},
      {"Surname", "Surname"},
      {"IDERType", "IDERType"}, // would read back as the event type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Field);
    EXPECT_EQ(FriendlyFieldName(QString::fromUtf8(c.Field)), QString::fromUtf8(c.Shown));
  }
}

// Rules run in order over the whole text, so a later rule sees earlier results ("Co." becomes
// "County" and then "Cty"). Replaced text is not searched again by the same rule, so "a" to "aa"
// doubles each a exactly once. A rule with empty find text is skipped.
TEST(Replacements, RulesApplyInOrder) {
  struct Case {
    const char* Name;
    std::vector<TReplacement> Rules;
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"ignoring case",
       {{"St.", "Saint", false}},
       "st. John and ST. Mary",
       "Saint John and Saint Mary"},
      {"case sensitive",
       {{"St.", "Saint", true}},
       "st. John and St. Mary",
       "st. John and Saint Mary"},
      {"replacement holds the find text", {{"a", "aa", false}}, "banana", "baanaanaa"},
      {"empty find text is skipped", {{"", "x", false}, {"b", "B", true}}, "abc", "aBc"},
      {"rules chain", {{"Co.", "County", true}, {"County", "Cty", true}}, "Kent Co.", "Kent Cty"},
      {"empty replacement", {{" ", "", true}}, "a b c", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ApplyReplacements(QString::fromUtf8(c.Text), c.Rules), QString::fromUtf8(c.Expected));
  }
}

// LinkText fills the link's import format from the record it names. Rules apply when DuringImport
// is set and the call is not updating, or when DuringUpdate is set and it is updating. The second
// case sets DuringImport but updates, so Smith stays.
TEST_F(BoxTextTest, LinkTextReadsTheLinkedRecordAndReplaces) {
  replace.Rules = {{"Smith", "Smyth", true}};
  TTreeLink link;
  link.DatabaseIndex = 0;
  link.TableName = QString::fromLatin1(kPersonTable);
  link.RecordId = 10;
  link.ImportFormat = "<GivenName> <Surname>";
  struct Case {
    bool DuringImport, DuringUpdate, Updating;
    const char* Expected;
  } cases[] = {
      {true, false, false, "Mary Smyth"},
      {true, false, true, "Mary Smith"},
      {false, true, true, "Mary Smyth"},
      {false, true, false, "Mary Smith"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    replace.DuringImport = c.DuringImport;
    replace.DuringUpdate = c.DuringUpdate;
    const TBoxTextEngine engine(src, options, DateSettings{}, replace, privacy);
    EXPECT_EQ(engine.LinkText(link, c.Updating), QString::fromUtf8(c.Expected));
  }
  const TBoxTextEngine engine(src, options, DateSettings{}, replace, privacy);
  // An unknown record id gives empty text, and so does a table name that LinkText does not fill
  // from.
  link.RecordId = 404;
  EXPECT_EQ(engine.LinkText(link, false), "");
  link.RecordId = 10;
  link.TableName = "tblLR";
  EXPECT_EQ(engine.LinkText(link, false), "");
  // An event link fills from the event table with its own import format.
  link.TableName = QString::fromLatin1(kEventTable);
  link.RecordId = 30;
  link.ImportFormat = "<Desc>";
  EXPECT_EQ(engine.LinkText(link, false), "Farmer");
}

// Detail reports either a stray bracket, quoting a piece of the line near it, or an unknown field
// in brackets. A lookup such as 'LocationBirth passes because it resolves to IDLRBirth, which is
// in the list; 'LocationDeath resolves to a field that is not in the list.
TEST(TemplateCheckTest, FindsStrayBracketsAndUnknownFields) {
  const QStringList fields = {"Surname", "GivenName", "BirthD", "IDLRBirth"};
  struct Case {
    QStringList Lines;
    bool Ok;
    const char* Detail;
  } cases[] = {
      {{"<GivenName> <SURNAME>", "b. <BirthD> <'LocationBirth>"}, true, ""},
      {{"<GivenName>", ""}, true, ""},
      {{"Born <Birth<D>"}, false, "Unexpected \"<\" found in \"irth<D>\""},
      {{"<GivenName> > x"}, false, "Unexpected \">\" found in \"me> > x\""},
      {{"ab>"}, false, "Unexpected \">\" found in \"ab>\""},
      {{"<Nickname>"}, false, "Unknown field \"<Nickname>\""},
      {{"<'LocationDeath>"}, false, "Unknown field \"<'LocationDeath>\""},
      {{"<'Nowhere>"}, false, "Unknown field \"<'Nowhere>\""},
      {{"x <GivenName"}, false, "Unexpected \"<\" found in \"x <GivenNa\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Lines.join("|").toStdString());
    const TTemplateCheck r = CheckTemplate(c.Lines, fields);
    EXPECT_EQ(r.Ok, c.Ok);
    EXPECT_EQ(r.Detail, QString::fromUtf8(c.Detail));
  }
  // Empty lines are dropped from the checked lines, and an empty field list skips the
  // unknown-field test.
  EXPECT_EQ(CheckTemplate({"<GivenName>", ""}, fields).Lines, QStringList{"<GivenName>"});
  // Without a field list only the brackets count.
  EXPECT_TRUE(CheckTemplate({"<Nickname>"}, {}).Ok);
}

// The warning goes through the scripted service, so Log holds the one call with its kind, buttons
// and texts.
TEST(TemplateCheckTest, ShowsFormatInvalidAsWarning) {
  testing::ScriptedMessageService messages;
  ShowTemplateError(messages, "Unknown field \"<X>\"");
  ASSERT_EQ(messages.Log.size(), 1u);
  EXPECT_EQ(messages.Log[0].Message, "Format invalid\r\nUnknown field \"<X>\"");
  EXPECT_EQ(messages.Log[0].Kind, MessageKind::Warning);
  EXPECT_EQ(messages.Log[0].Buttons, ButtonOK);
  EXPECT_TRUE(messages.Log[0].Info.contains("Fields available for this type"));
}

} // namespace
} // namespace sylvoran
