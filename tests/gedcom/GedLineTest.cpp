/*
 * Checks that ParseGedLine splits one raw GEDCOM line into level, identifier, tag and value, and
 * gives a status for the lines it refuses. A table of cases drives one parameterized test, and two
 * plain tests cover long values and the error text of a bad level.
 */
#include "gedcom/GedLine.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

struct LineCase {
  const char* Raw;
  GedLineStatus Status;
  int Level;
  const char* XRef;
  const char* Tag;
  const char* Value;
};

// Names each case in the test output by its raw line.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << "\"" << c.Raw << "\"";
}

class GedLineParse : public ::testing::TestWithParam<LineCase> {};

TEST_P(GedLineParse, SplitsLevelIdentifierTagAndValue) {
  const LineCase& c = GetParam();
  GedLine line;
  const GedLineResult r = ParseGedLine(QByteArray(c.Raw), line);
  EXPECT_EQ(r.Status, c.Status);
  EXPECT_EQ(line.Level, c.Level);
  // Level is compared for every status (-1 where no level could be read), but the other fields
  // only when the line parsed.
  if (c.Status == GedLineStatus::Ok) {
    EXPECT_EQ(line.XRef, QByteArray(c.XRef));
    EXPECT_EQ(line.Tag, QByteArray(c.Tag));
    EXPECT_EQ(line.Value, QByteArray(c.Value));
  }
}

// A pointer such as "@F1@" lands in XRef with an empty value. "@@" becomes "@" in a NOTE or NAME
// value but is kept as it is in CONC. After the tag only one blank is dropped, so "CONT    word"
// keeps three.
INSTANTIATE_TEST_SUITE_P(
    Lines, GedLineParse,
    ::testing::Values(
        LineCase{"0 @I1@ INDI", GedLineStatus::Ok, 0, "I1", "INDI", ""},
        LineCase{"  1 NAME John /Smith/", GedLineStatus::Ok, 1, "", "NAME", "John /Smith/"},
        LineCase{"1 FAMC @F1@", GedLineStatus::Ok, 1, "F1", "FAMC", ""},
        LineCase{"1 NOTE He paid 10 @@ 5", GedLineStatus::Ok, 1, "", "NOTE", "He paid 10 @ 5"},
        LineCase{"1 NOTE @@@@", GedLineStatus::Ok, 1, "", "NOTE", "@@"},
        LineCase{"1 NAME @@John", GedLineStatus::Ok, 1, "", "NAME", "@John"},
        LineCase{"2 CONT    word", GedLineStatus::Ok, 2, "", "CONT", "   word"},
        LineCase{"2 CONT", GedLineStatus::Ok, 2, "", "CONT", ""},
        LineCase{"2 CONC a@@b", GedLineStatus::Ok, 2, "", "CONC", "a@@b"},
        LineCase{"1 SEX", GedLineStatus::Ok, 1, "", "SEX", ""},
        LineCase{"0 @@ INDI", GedLineStatus::BadReference, 0, "", "", ""},
        LineCase{"1 FAMC @F1", GedLineStatus::BadReference, 1, "", "", ""},
        LineCase{"1 NAME @John", GedLineStatus::BadReference, 1, "", "", ""},
        LineCase{"2", GedLineStatus::NoTag, 2, "", "", ""},
        LineCase{"3 @X1@", GedLineStatus::NoTag, 3, "", "", ""},
        LineCase{"X NAME a", GedLineStatus::BadLevel, -1, "", "", ""},
        LineCase{"-1 NAME a", GedLineStatus::BadLevel, -1, "", "", ""},
        LineCase{"   ", GedLineStatus::Empty, -1, "", "", ""}));

TEST(GedLine, LongLinesAreNotCut) {
  const QByteArray value(1000, 'x');
  GedLine line;
  ASSERT_EQ(ParseGedLine("1 NOTE " + value, line).Status, GedLineStatus::Ok);
  EXPECT_EQ(line.Value, value);
  ASSERT_EQ(ParseGedLine("2 CONC " + value, line).Status, GedLineStatus::Ok);
  EXPECT_EQ(line.Value, value);
}

// The message quotes the whole token that stood where the level was.
TEST(GedLine, BadLevelSaysWhy) {
  GedLine line;
  const GedLineResult r = ParseGedLine("1a NAME", line);
  EXPECT_EQ(r.Error, QStringLiteral("'1a' is not a valid integer value"));
}

} // namespace
} // namespace sylvoran
