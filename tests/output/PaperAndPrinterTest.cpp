// The paper list with its user-defined papers, and the printer check's lines.

#include "../support/TestServices.h"
#include "messages/Catalogue.h"
#include "output/PaperList.h"
#include "output/Printing.h"
#include "settings/FileSettings.h"

#include <QPrinter>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// The fixed list has 24 entries, starting with the custom size. User papers follow from index 24,
// shown with a leading "*" but found by their plain names. The custom size entry is not found by
// paper name.
TEST(PaperList, FixedAndUserDefinedEntries) {
  PaperList list;
  ASSERT_EQ(list.Count(), 24);
  EXPECT_EQ(list.At(0).Name, QStringLiteral("Custom size"));
  EXPECT_EQ(list.At(7).Width, 2101);
  list.SetUserPapers({{QStringLiteral("Roll"), 6100, 9000}, {QStringLiteral("Huge"), 65535, 100}});
  ASSERT_EQ(list.Count(), 26);
  EXPECT_EQ(list.DisplayName(24), QStringLiteral("*Roll"));
  EXPECT_EQ(list.IndexOfDisplayName(QStringLiteral("*Roll")), 24);
  EXPECT_EQ(list.IndexOfPaperName(QStringLiteral("Roll")), 24);
  EXPECT_EQ(list.IndexOfPaperName(QStringLiteral("A3 297x420mm")), 6);
  EXPECT_EQ(list.IndexOfPaperName(QStringLiteral("Custom size")), -1);
  // A size from a settings file beyond what can be typed is held to 200 inches.
  EXPECT_EQ(list.At(25).Width, kMaxPaperLength);
  EXPECT_EQ(list.UserPapers().size(), 2u);
}

// An asterisk is refused; it is the character that opens user papers' display names. A name
// already used, fixed or user, is refused unless it belongs to the paper being edited, index 24
// here.
TEST(PaperList, NameChecks) {
  PaperList list;
  list.SetUserPapers({{QStringLiteral("Roll"), 6100, 9000}});
  struct Case {
    const char* Name;
    int Editing;
    PaperList::NameCheck Result;
  } const cases[] = {
      {"My*paper", -1, PaperList::NameCheck::Asterisk},
      {"Roll", -1, PaperList::NameCheck::Exists},
      {"A4 210x297mm", -1, PaperList::NameCheck::Exists},
      {"Roll", 24, PaperList::NameCheck::Ok}, // editing itself
      {"Poster", -1, PaperList::NameCheck::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(list.CheckName(QString::fromUtf8(c.Name), c.Editing), c.Result);
  }
  // Typed sizes are allowed from 0 through 50800 tenths, 200 inches, inclusive.
  EXPECT_TRUE(PaperList::SizeAllowed(0));
  EXPECT_TRUE(PaperList::SizeAllowed(50800));
  EXPECT_FALSE(PaperList::SizeAllowed(50801));
  EXPECT_FALSE(PaperList::SizeAllowed(-1));
}

// Add compares names without regard to case and appends " (n)" from 2 up to 101, so the 102nd
// poster is refused.
TEST(PaperList, UniqueNamesRunOutAt101) {
  PaperList list;
  ASSERT_TRUE(list.Add(QStringLiteral("Poster"), 100, 100));
  const auto second = list.Add(QStringLiteral("POSTER"), 100, 100);
  ASSERT_TRUE(second);
  EXPECT_EQ(list.At(*second).Name, QStringLiteral("POSTER (2)"));
  for (int n = 3; n <= 101; ++n) {
    ASSERT_TRUE(list.Add(QStringLiteral("Poster"), 100, 100)) << n;
  }
  EXPECT_EQ(list.At(list.Count() - 1).Name, QStringLiteral("Poster (101)"));
  EXPECT_FALSE(list.Add(QStringLiteral("poster"), 100, 100));
  // Removing user paper 24 moves the next one down into its place, while removing fixed paper 3
  // leaves that entry where it was.
  list.Remove(24);
  EXPECT_EQ(list.At(24).Name, QStringLiteral("POSTER (2)"));
  list.Remove(3); // fixed papers stay
  EXPECT_EQ(list.At(3).Name, QStringLiteral("A0 841x1189mm"));
}

// A4 paper with every other length left at its default.
PageLengths A4() {
  PageLengths l;
  l.PaperWidth = 2101;
  l.PaperHeight = 2969;
  return l;
}

// Clean facts on A4 give no lines. Otherwise each line ends in CR LF and gives tenths as inches:
// 2000 is 7.87, 3000 is 11.81 and 300 is 1.18, above both the 254 bottom margin and the 178 footer
// distance.
TEST(PrinterCheck, Lines) {
  PrinterFacts clean;
  clean.Name = QStringLiteral("Office");
  EXPECT_TRUE(PrinterCheckLines(clean, A4(), true, true).isEmpty());

  PrinterFacts f = clean;
  f.PaperAccepted = false;
  f.PhysTop = 43;
  f.PhysBottom = 300; // above the footer distance (178) and the bottom margin (254)
  f.MaxWidth = 2000;
  f.MinHeight = 3000;
  const QStringList lines = PrinterCheckLines(f, A4(), true, true);
  EXPECT_EQ(lines,
            (QStringList{
                "The printer \"Office\" will not accept this paper size.\r\n",
                "Page width is greater than the maximum for this printer (7.87 In)\r\n",
                "Page height is less than the minimum for this printer (11.81 In)\r\n",
                "Bottom margin is less than the non-printing area of the paper (1.18 In).\r\n",
                "Footer is outside of the bottom non-printing area of the paper (1.18 In) "
                "and the bottom margin (1.00 In).\r\n",
            }));
}

TEST(PrinterCheck, MarginsInMillimetresAndLandscapeExtents) {
  PrinterFacts f;
  f.PhysLeft = 50;
  f.PhysTop = 43;
  PageLengths l = A4();
  l.LeftMargin = 40;
  l.TopMargin = 40;
  l.FooterUsed = false;
  EXPECT_EQ(
      PrinterCheckLines(f, l, true, false),
      (QStringList{"Left margin is less than the non-printing area of the paper (5 mm).\r\n",
                   "Top margin is less than the non-printing area of the paper (4.3 mm).\r\n"}));
  // In landscape the page's width runs along the printer's length.
  PrinterFacts g;
  g.MaxHeight = 2500;
  PageLengths wide = A4();
  std::swap(wide.PaperWidth, wide.PaperHeight);
  // With the portrait flag false, the swapped width of 2969 is measured against the printer's
  // maximum height of 2500, which gives one width line.
  EXPECT_EQ(PrinterCheckLines(g, wide, false, false).size(), 1u);
  EXPECT_TRUE(PrinterCheckLines(g, wide, false, false)[0].startsWith("Page width is greater"));
}

// The question after the printer check, in both languages: the lines found, "Continue?", and
// the catalogue's "More information" and "What you should do".
TEST(PrinterCheck, QuestionFollowsTheLanguage) {
  // A footer distance of 300 puts the footer above the 254 bottom margin, so the check on a PDF
  // printer has warnings to show.
  FileSettings settings;
  settings.FooterDistance = 300; // below the footer line: above the bottom margin (254)
  const struct {
    int Language;
    const char* Continue;
    const char* Info;
    const char* Todo;
    const char* PageSetup;
  } cases[] = {
      {Lang::English, "Continue?", "The warning(s) above have been generated by your selected",
       "You may want to change some of the settings", "Page setup"},
      {Lang::German, "Fortfahren?", "Die obigen Warnungen stammen von Ihrem",
       "Je nach den obigen Warnungen", "Seite einrichten"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Language);
    ASSERT_TRUE(Catalogue::Current().LoadLanguageTable(c.Language));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    testing::ScriptedMessageService messages;
    // Answers are used in order: No makes the first check return false, and Yes makes the second
    // return true. The extra true on the second call adds the "Page setup" action.
    messages.Answers = {ModalResult::No, ModalResult::Yes};
    EXPECT_FALSE(CheckPrinter(printer, settings, true, messages));
    EXPECT_TRUE(CheckPrinter(printer, settings, true, messages, true));
    ASSERT_EQ(messages.Log.size(), 2u);
    for (const auto& shown : messages.Log) {
      EXPECT_TRUE(shown.Message.endsWith(QString::fromUtf8(c.Continue)))
          << shown.Message.toStdString();
      EXPECT_FALSE(shown.Message.contains(QStringLiteral("%s")));
      EXPECT_TRUE(shown.Info.startsWith(QString::fromUtf8(c.Info))) << shown.Info.toStdString();
      EXPECT_TRUE(shown.Todo.startsWith(QString::fromUtf8(c.Todo))) << shown.Todo.toStdString();
      EXPECT_EQ(shown.Kind, MessageKind::Warning);
    }
    EXPECT_TRUE(messages.Log[0].Action.isEmpty());
    EXPECT_EQ(messages.Log[1].Action, QString::fromUtf8(c.PageSetup));
  }
  // Restores English so that later tests see the English catalogue.
  Catalogue::Current().LoadLanguageTable(Lang::English);
}

} // namespace
} // namespace sylvoran
