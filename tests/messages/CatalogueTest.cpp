#include "messages/Catalogue.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace sylvoran {
namespace {

// Two blanks between words are where a name was left out ("Each  chart file ...").
TEST(CatalogueTest, EnglishTextsLeaveNoNameOut) {
  // The pattern matches two blanks between word characters. Each of the three texts of indices 0
  // to 199 is scanned, and indices that have no text pass because their texts are empty.
  const Catalogue& c = Catalogue::Current();
  ASSERT_EQ(c.LanguageNumber(), Lang::English);
  const QRegularExpression gap(QStringLiteral("\\w  \\w"));
  for (int i = 0; i < 200; ++i) {
    const MessageText m = c.Msg(i);
    for (const QString& text : {m.Message, m.Info, m.Todo})
      EXPECT_FALSE(text.contains(gap)) << "message " << i << ": " << text.toStdString();
  }
  // Pieces joined with the program title must produce single blanks around the name.
  EXPECT_TRUE(c.Msg(Msg::NotChartFile).Info.contains(QStringLiteral("Each Sylvoran chart file")));
}

TEST(CatalogueTest, EnglishEntriesByIndex) {
  const Catalogue& c = Catalogue::Current();
  ASSERT_EQ(c.LanguageNumber(), Lang::English);

  // MessageText is compared whole, so all three texts must match exactly, "\r\n" included.
  EXPECT_EQ(c.Msg(Msg::CouldNotSave),
            (MessageText{"Could not save file.\r\n%s",
                         "The current chart could not be saved as %s for the reason given above.",
                         "Make space on your disk or save to a different disk/folder."}));
  EXPECT_EQ(c.Str(Str::Untitled), "(untitled)");
  EXPECT_EQ(c.Str(Str::Error), "ERROR");
  EXPECT_EQ(c.Str(Str::Rotation), " Rotation:"); // leading blank kept
  EXPECT_EQ(c.Str(Str::UnexpectedLess), "Unexpected \"<\" found in \"%s\"");
  EXPECT_EQ(c.Str(Str::TemplateBirth), "b. <BirthD> <'LocationBirth>");
  EXPECT_EQ(c.Str(Str::TemplateChildName), ""); // empty in English

  // Pieces joined with the program title.
  EXPECT_EQ(c.Msg(Msg::FamilyFileProblem).Message,
            "Sylvoran Olbran Edition has detected a problem in this Olbran family file and "
            "cannot complete the import.");
  // The title is joined into the middle of an Info text here, not only at its start.
  EXPECT_EQ(c.Msg(Msg::SelectPagesFirst).Info,
            "Before you can print a chart or create a PDF file from a chart you must first tell "
            "Sylvoran Olbran Edition which pages you want to print or export so that the program "
            "does not print/export blank or unwanted pages.");
  EXPECT_EQ(c.Msg(Msg::InvalidProfileName).Info,
            "Profile names must not contain any of the following characters:\r\n"
            "\\ / : . * ? \" < > |");

  // A message given without further texts, and indices without any text.
  EXPECT_EQ(c.Msg(Msg::FileSettingsSaved),
            (MessageText{"New default file settings saved.", "", ""}));
  // Indices that hold no text compare equal to a default MessageText instead of failing.
  EXPECT_EQ(c.Msg(18), MessageText{});
  EXPECT_EQ(c.Msg(65), MessageText{});
  EXPECT_EQ(c.Msg(99), MessageText{});

  // The program's own messages from 100 on, a message-only piece among them.
  EXPECT_EQ(c.Msg(Msg::NothingToPrint).Message, "There is nothing to print.");
  EXPECT_EQ(c.Msg(Msg::NewerVersionFile).Message,
            "You are about to open a V%s file.\r\nThis file may not open properly using "
            "Sylvoran Olbran Edition V%s.");
  EXPECT_EQ(c.Msg(Msg::ListOr), (MessageText{"%s or %s", "", ""}));
  // The string table reaches at least index 203, past the indices used for messages.
  EXPECT_EQ(c.Str(203), "Get vertical spacing from selection (%s)");
}

// Indices below the range, at the count or beyond it give empty text. Months run from 1 to 12,
// days from 1 to 7, and qualifiers from 0 to 3.
TEST(CatalogueTest, OutOfRangeIndicesGiveEmptyText) {
  const Catalogue& c = Catalogue::Current();
  for (int i : {-1, Catalogue::MessageCount, 1000})
    EXPECT_EQ(c.Msg(i), MessageText{}) << i;
  for (int i : {-1, Catalogue::StringCount})
    EXPECT_TRUE(c.Str(i).isEmpty()) << i;
  EXPECT_TRUE(c.Month(0).isEmpty());
  EXPECT_TRUE(c.Month(13).isEmpty());
  EXPECT_TRUE(c.Day(0).isEmpty());
  EXPECT_TRUE(c.Day(8).isEmpty());
  EXPECT_TRUE(c.QualifierWord(4).isEmpty());
}

TEST(CatalogueTest, EnglishDates) {
  const Catalogue& c = Catalogue::Current();
  EXPECT_EQ(c.Month(1), "January");
  EXPECT_EQ(c.Month(12), "December");
  EXPECT_EQ(c.Day(1), "Sunday");
  EXPECT_EQ(c.Day(7), "Saturday");
  EXPECT_EQ(c.QualifierWord(Qualifier::About), "ABT");
  EXPECT_EQ(c.QualifierWord(Qualifier::Estimated), "EST");
  EXPECT_EQ(c.FirstGregorianDay(), 5022799);
  EXPECT_EQ(c.LastJulianDay(), 5022787);
}

// The expected qualifier words are listed in qualifier order 0 to 3, followed by the two calendar
// numbers of the language.
struct LanguageCase {
  int Language;
  const char* Qualifiers[4];
  int FirstGregorian;
  int LastJulian;
};

TEST(CatalogueTest, LanguageTablesHoldTheirQualifiersAndCalendarChange) {
  const LanguageCase cases[] = {
      {Lang::English, {"ABT", "AFT", "BEF", "EST"}, 5022799, 5022787},
      {Lang::German, {"CIR", "NCH", "VOR", "GES"}, 4960870, 4960859},
      {Lang::Danish, {"OMK", "EFT", "FØR", "EST"}, 5003611, 5003598},
      {Lang::Norwegian, {"OMK", "ETT", "FØR", "CIR"}, 5003611, 5003598},
      {Lang::Swedish, {"OMK", "EFT", "FÖR", "BER"}, 5022967, 5022955},
  };
  for (const LanguageCase& lc : cases) {
    SCOPED_TRACE(lc.Language);
    // A fresh Catalogue for each case keeps one language's table from leaking into the next and
    // leaves Current() in English for the comparisons below.
    Catalogue c;
    ASSERT_TRUE(c.LoadLanguageTable(lc.Language));
    EXPECT_EQ(c.LanguageNumber(), lc.Language);
    for (int q = 0; q < 4; ++q)
      EXPECT_EQ(c.QualifierWord(q), QString::fromUtf8(lc.Qualifiers[q])) << q;
    EXPECT_EQ(c.FirstGregorianDay(), lc.FirstGregorian);
    EXPECT_EQ(c.LastJulianDay(), lc.LastJulian);
    // Entries a language does not translate are the English ones; German translates all.
    const bool translated = lc.Language == Lang::German;
    EXPECT_EQ(c.Str(Str::Untitled) == "(untitled)", !translated);
    EXPECT_EQ(c.Msg(Msg::CouldNotSave) == Catalogue::Current().Msg(Msg::CouldNotSave), !translated);
    EXPECT_EQ(c.Msg(Msg::GroupTooDeep) == Catalogue::Current().Msg(Msg::GroupTooDeep), !translated);
    // Month names must fit MaxNameLength, counted in QString units.
    for (int m = 1; m <= Catalogue::MonthCount; ++m)
      EXPECT_LE(c.Month(m).size(), Catalogue::MaxNameLength);
  }
}

// A failed load must change nothing: the language number, the qualifiers and the calendar number
// all stay German.
TEST(CatalogueTest, UnknownLanguageNumberAssignsNothing) {
  Catalogue c;
  ASSERT_TRUE(c.LoadLanguageTable(Lang::German));
  for (int bad : {0, 6, -1, 99}) {
    EXPECT_FALSE(c.LoadLanguageTable(bad)) << bad;
    EXPECT_EQ(c.LanguageNumber(), Lang::German);
    EXPECT_EQ(c.QualifierWord(Qualifier::About), "CIR");
    EXPECT_EQ(c.FirstGregorianDay(), 4960870);
  }
}

TEST(CatalogueTest, TableTextDecodesEscapesAndTitle) {
  Catalogue c;
  ASSERT_TRUE(c.ApplyTable("# comment\n"
                           "\n"
                           "msg 3 \"a \\\"b\\\" c\\\\d\\r\\ne\"\r\n"
                           "info 3 title \" is \" \"here\"\n"
                           "  str 203   \"x\"  \n"
                           "month 12 \"Dezember\"\n"
                           "first_gregorian -5\n"));
  EXPECT_EQ(c.Msg(3).Message, "a \"b\" c\\d\r\ne");
  EXPECT_EQ(c.Msg(3).Info, "Sylvoran Olbran Edition is here");
  EXPECT_EQ(c.Str(203), "x");
  EXPECT_EQ(c.Month(12), "Dezember");
  EXPECT_EQ(c.FirstGregorianDay(), -5);
}

// Each faulty line comes after a valid "str 2" line that is itself never applied, which shows that
// ApplyTable checks the whole text before changing anything. The error names the line at fault.
TEST(CatalogueTest, FaultyTableTextChangesNothing) {
  const char* faulty[] = {
      "msg 200 \"x\"",                   // index out of range
      "str -1 \"x\"",                    // index out of range
      "month 0 \"x\"",                   // months count from 1
      "colour 1 \"x\"",                  // unknown key
      "str 1 \"not closed",              // open quote
      "str 1 \"bad \\q escape\"",        // unknown escape
      "str 1 \"x\" junk",                // neither text nor title
      "str 1",                           // no value
      "day 2 \"Twentyone characters!\"", // longer than a name may be
      "str 1 \"a\"\nstr 1 \"b\"",        // an entry twice
      "last_julian 12x",                 // not a number
  };
  for (const char* text : faulty) {
    SCOPED_TRACE(text);
    Catalogue c;
    // A baseline set in a first call, which the failing second call must leave untouched.
    ASSERT_TRUE(c.ApplyTable("str 1 \"kept\"\nstr 2 \"kept too\""));
    QString error;
    EXPECT_FALSE(c.ApplyTable(QString::fromUtf8("str 2 \"changed\"\n") + text, &error));
    EXPECT_TRUE(error.startsWith("line ")) << error.toStdString();
    EXPECT_EQ(c.Str(1), "kept");
    EXPECT_EQ(c.Str(2), "kept too");
  }
}

// Each "%s" takes the next argument in turn. A missing argument becomes empty, extra arguments are
// dropped, inserted text is not scanned again, and any other "%" sequence stays as written.
TEST(FillPlaceholdersTest, FillsInOrder) {
  struct Case {
    const char* Format;
    QStringList Args;
    const char* Expected;
  };
  const Case cases[] = {
      {"Could not save file.\r\n%s", {"Disk full"}, "Could not save file.\r\nDisk full"},
      {"%s from %s", {"a", "b"}, "a from b"},
      {"%s from %s", {"a"}, "a from "},                      // missing argument: empty
      {"' %s ' not found.", {"x", "y"}, "' x ' not found."}, // extra argument ignored
      {"%s and %s", {"50%s", "b"}, "50%s and b"},            // filled text is not scanned again
      {"100% %d %", {"a"}, "100% %d %"},                     // only %s is a placeholder
      {"no placeholder", {"a"}, "no placeholder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Format);
    EXPECT_EQ(FillPlaceholders(c.Format, c.Args), c.Expected);
  }
}

TEST(FillPlaceholdersTest, FillMessageFillsEachTextFromItsOwnArguments) {
  const MessageText m =
      FillMessage(Catalogue::Current().Msg(Msg::CouldNotSave), {"Access denied"}, {"/tmp/a.syd"});
  EXPECT_EQ(m.Message, "Could not save file.\r\nAccess denied");
  EXPECT_EQ(m.Info,
            "The current chart could not be saved as /tmp/a.syd for the reason given above.");
  EXPECT_EQ(m.Todo, "Make space on your disk or save to a different disk/folder.");
}

} // namespace
} // namespace sylvoran

namespace sylvoran {
namespace {

// Words that are the same in English and German.
bool SameInGerman(const QString& english) {
  // English words that are correct German as they stand, so an identical German entry is accepted
  // for them.
  static const QStringList same{"Information", "Zoom:", "RIN",    "Person",    "Name",
                                "Ellipse",     "April", "August", "September", "November"};
  QString words = english;
  // Field names are removed first, so a template counts only by its own words. For example "b.
  // <BirthD> <'LocationBirth>" becomes "b.  ", which still has the letter b and so must be
  // translated.
  words.remove(QRegularExpression(QStringLiteral("<[^>]*>"))); // field names of templates
  const bool hasLetter =
      std::any_of(words.begin(), words.end(), [](QChar c) { return c.isLetter(); });
  // Entries with no letters, such as punctuation or a bare "%s", may stay the same.
  return !hasLetter || same.contains(english);
}

// Both tables are loaded into their own Catalogue, so the English side does not depend on whatever
// Current() holds.
TEST(CatalogueTest, GermanTranslatesEveryEntry) {
  Catalogue en;
  Catalogue de;
  ASSERT_TRUE(en.LoadLanguageTable(Lang::English));
  ASSERT_TRUE(de.LoadLanguageTable(Lang::German));
  // Empty English entries are skipped. Otherwise the German text must not be empty and may equal
  // the English only when SameInGerman allows it.
  auto check = [](const QString& what, const QString& english, const QString& german) {
    if (english.isEmpty()) {
      return;
    }
    EXPECT_FALSE(german.isEmpty()) << what.toStdString() << " has no German text";
    if (german == english && !SameInGerman(english)) {
      ADD_FAILURE() << what.toStdString() << " is English in the German table: \""
                    << english.toStdString() << "\"";
    }
  };
  for (int i = 0; i < Catalogue::MessageCount; ++i) {
    check(QStringLiteral("msg %1").arg(i), en.Msg(i).Message, de.Msg(i).Message);
    check(QStringLiteral("info %1").arg(i), en.Msg(i).Info, de.Msg(i).Info);
    check(QStringLiteral("todo %1").arg(i), en.Msg(i).Todo, de.Msg(i).Todo);
  }
  for (int i = 0; i < Catalogue::StringCount; ++i) {
    check(QStringLiteral("str %1").arg(i), en.Str(i), de.Str(i));
  }
  for (int m = 1; m <= Catalogue::MonthCount; ++m) {
    check(QStringLiteral("month %1").arg(m), en.Month(m), de.Month(m));
  }
  for (int d = 1; d <= Catalogue::DayCount; ++d) {
    check(QStringLiteral("day %1").arg(d), en.Day(d), de.Day(d));
  }
  // Placeholders are kept, so that a German format takes the same arguments.
  for (int i = 0; i < Catalogue::StringCount; ++i) {
    EXPECT_EQ(de.Str(i).count("%s"), en.Str(i).count("%s")) << "str " << i;
  }
  for (int i = 0; i < Catalogue::MessageCount; ++i) {
    EXPECT_EQ(de.Msg(i).Message.count("%s"), en.Msg(i).Message.count("%s")) << "msg " << i;
    EXPECT_EQ(de.Msg(i).Info.count("%s"), en.Msg(i).Info.count("%s")) << "info " << i;
    EXPECT_EQ(de.Msg(i).Todo.count("%s"), en.Msg(i).Todo.count("%s")) << "todo " << i;
  }
}

} // namespace
} // namespace sylvoran
