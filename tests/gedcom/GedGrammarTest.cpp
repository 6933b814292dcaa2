/*
 * Checks the grammar file the GEDCOM import reads, as loaded from disk and as small texts fed
 * straight to the loader. The GrammarFile fixture loads the grammar before each test and walks its
 * node tree depth first, handing each node the first tags of the nodes above it, so one test can
 * state one rule for every line: levels, sibling tags, known mapping codes, pointer kinds and the
 * list of records. Parameterized texts that are broken must be refused, leaving no tree and an
 * error message.
 */
#include "GedTestUtil.h"

#include "gedcom/GedGrammar.h"
#include "gedcom/GedMapper.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace sylvoran {
namespace {

using testing::GrammarPath;

// Tags whose line always points to a record, with the record's kind.
const QHash<QByteArray, QByteArray>& PointerTags() {
  // Keyed by a line's first tag, the value is the record kind its pointer must name; a tag not in
  // the map yields an empty value, meaning the line carries no pointer unless the pointer test
  // adds it as a case of its own.
  static const QHash<QByteArray, QByteArray> tags{
      {"FAMC", "FAM"},  {"FAMS", "FAM"},  {"CHIL", "INDI"}, {"ALIA", "INDI"}, {"ASSO", "INDI"},
      {"ANCI", "SUBM"}, {"DESI", "SUBM"}, {"SUBN", "SUBN"}, {"SUBM", "SUBM"}};
  return tags;
}

class GrammarFile : public ::testing::Test {
protected:
  void SetUp() override {
    // A failed load stops the test at once and prints the grammar's own error text, so no walk
    // runs over an empty tree.
    ASSERT_TRUE(grammar.Load(GrammarPath())) << grammar.Error().toStdString();
  }

  // Visits every node with the tags of the nodes above it.
  void Walk(const std::function<void(const TGmrNode&, const QList<QByteArray>&)>& visit) {
    // The path is taken by value, so each branch extends its own copy and siblings never see each
    // other's tags; under INDI then BIRT, a DATE node is visited with the path {INDI, BIRT}.
    std::function<void(const TGmrNode&, QList<QByteArray>)> rec = [&](const TGmrNode& n,
                                                                      QList<QByteArray> path) {
      visit(n, path);
      path << n.Tags.first();
      for (const auto& c : n.Children)
        rec(*c, path);
    };
    // The root itself is never visited: only its children, each starting with an empty path.
    for (const auto& c : grammar.Root().Children)
      rec(*c, {});
  }

  TGedGrammar grammar;
};

TEST_F(GrammarFile, LevelsStepByOne) {
  Walk([](const TGmrNode& n, const QList<QByteArray>& path) {
    // A node's level must equal the number of nodes above it, so records are level 0 and their
    // direct lines level 1.
    EXPECT_EQ(n.Level, path.size())
        << path.join('.').toStdString() << "." << n.Tags.first().toStdString();
    for (const auto& c : n.Children)
      EXPECT_EQ(c->Level, n.Level + 1);
  });
}

TEST_F(GrammarFile, NoTwoSiblingsShareATag) {
  auto check = [](const TGmrNode& parent, const QByteArray& where) {
    QSet<QByteArray> seen;
    for (const auto& c : parent.Children) {
      // Every alternative tag of a bracketed node counts, so [BIRT CHR] beside a separate CHR
      // sibling would also fail.
      for (const QByteArray& t : c->Tags) {
        EXPECT_FALSE(seen.contains(t)) << where.toStdString() << " has two " << t.toStdString();
        seen.insert(t);
      }
    }
  };
  check(grammar.Root(), "root");
  Walk([&](const TGmrNode& n, const QList<QByteArray>& path) {
    check(n, (path + QList<QByteArray>{n.Tags.first()}).join('.'));
  });
}

TEST_F(GrammarFile, EveryCodeIsKnown) {
  int lines = 0;
  Walk([&](const TGmrNode& n, const QList<QByteArray>& path) {
    ++lines;
    EXPECT_TRUE(TGedMapper::IsKnownCode(n.Code))
        << (path + QList<QByteArray>{n.Tags.first()}).join('.').toStdString() << " {" << n.Code
        << "}";
  });
  // A floor on the count of visited nodes, so the per-node checks cannot pass on a nearly empty
  // tree.
  EXPECT_GT(lines, 500);
}

TEST_F(GrammarFile, EveryPointerLineHasItsXRef) {
  Walk([](const TGmrNode& n, const QList<QByteArray>& path) {
    const QByteArray where = (path + QList<QByteArray>{n.Tags.first()}).join('.');
    // Level 0 lines carry their own identifier, except HEAD and TRLR; no deeper line may declare
    // one.
    if (n.Level == 0) {
      EXPECT_EQ(n.HasXRefId, n.Tags.first() == "HEAD" || n.Tags.first() == "TRLR" ? 0 : 1)
          << where.toStdString();
      return;
    }
    const QByteArray tag = n.Tags.first();
    // An unmapped tag gives an empty expectation, which the checks below may overwrite for HUSB,
    // WIFE, NOTE, OBJE, SOUR and REPO.
    QByteArray expected = PointerTags().value(tag);
    // HUSB and WIFE point to people directly below the family; below an event they hold AGE.
    if ((tag == "HUSB" || tag == "WIFE") && path == QList<QByteArray>{"FAM"})
      expected = "INDI";
    // NOTE, SOUR, OBJE and REPO lines may point or hold text, except where they are a header
    // line or a source's own fields.
    if ((tag == "NOTE" && path != QList<QByteArray>{"HEAD"}) || tag == "OBJE")
      expected = tag;
    if (tag == "SOUR" && path != QList<QByteArray>{"HEAD"})
      expected = "SOUR";
    if (tag == "REPO")
      expected = "REPO";
    // With an empty expectation the node must have no pointer kind at all; a HUSB below an event,
    // for example, must not point.
    EXPECT_EQ(n.XRefType, expected) << where.toStdString();
    EXPECT_EQ(n.HasXRefId, 0) << where.toStdString();
  });
}

TEST_F(GrammarFile, KnowsTheRecordsAndTheTrailer) {
  QList<QByteArray> records;
  for (const auto& c : grammar.Root().Children)
    records << c->Tags.first();
  // The records must come in exactly this order, with TRLR last.
  EXPECT_EQ(records, (QList<QByteArray>{"HEAD", "SUBN", "FAM", "INDI", "OBJE", "NOTE", "REPO",
                                        "SOUR", "SUBM", "TRLR"}));
  EXPECT_EQ(grammar.Signature(), QByteArray("GED55 GRAMMAR"));
}

struct BadGrammar {
  const char* Name;
  const char* Text;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const BadGrammar& c, std::ostream* os) {
  *os << c.Name;
}

class GrammarErrors : public ::testing::TestWithParam<BadGrammar> {};

TEST_P(GrammarErrors, AreRefused) {
  TGedGrammar g;
  // Each broken text must leave the grammar unloaded, with no partial tree and a non-empty error.
  EXPECT_FALSE(g.LoadFromText(GetParam().Text)) << GetParam().Name;
  EXPECT_FALSE(g.IsLoaded());
  EXPECT_TRUE(g.Root().Children.empty());
  EXPECT_FALSE(g.Error().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GrammarErrors,
    ::testing::Values(BadGrammar{"empty", ""}, BadGrammar{"comments only", "; nothing\n\n"},
                      BadGrammar{"level not a number", "0 HEAD {10}\nX NAME {20}\n"},
                      BadGrammar{"code not a number", "0 HEAD {1x}\n"},
                      BadGrammar{"missing brace", "0 HEAD {10\n"},
                      BadGrammar{"missing bracket", "0 [HEAD TRLR {10}\n"},
                      BadGrammar{"signature with sub-lines", "0 SIGNATURE X\n1 NAME\n"},
                      BadGrammar{"no tag", "0 @XREF:INDI@\n"}));

TEST(Grammar, ReadsTheThreeTagForms) {
  TGedGrammar g;
  // The loader skips the comment line and the line that has no level, reads the signature line as
  // data rather than a node, takes "+1" as level 1, reads the @XREF:kind@ before a tag as the
  // record's own identifier and after a tag as a pointer, and upper-cases tags.
  ASSERT_TRUE(g.LoadFromText("; comment\nignored\n0 signature test\n"
                             "0 @XREF:INDI@ indi {700}\n"
                             "+1 [BIRT  CHR] {900}\n"
                             "2 FAMC @XREF:FAM@ {1390}\n"
                             "1 NAME {710}\n"
                             "0 TRLR {10000}\n"));
  const TGmrNode& root = g.Root();
  ASSERT_EQ(root.Children.size(), 2u);
  const TGmrNode& indi = *root.Children[0];
  // The lower-case "indi" in the text is stored upper-cased.
  EXPECT_EQ(indi.Tags, QList<QByteArray>{"INDI"});
  EXPECT_EQ(indi.HasXRefId, 1);
  EXPECT_EQ(indi.Code, 700);
  ASSERT_EQ(indi.Children.size(), 2u);
  EXPECT_EQ(indi.Children[0]->Tags, (QList<QByteArray>{"BIRT", "CHR"}));
  // Accepts matches any alternative regardless of case.
  EXPECT_TRUE(indi.Children[0]->Accepts("chr"));
  EXPECT_EQ(indi.Children[0]->Children[0]->XRefType, QByteArray("FAM"));
  EXPECT_EQ(indi.Children[1]->Code, 710);
  // Only INDI and TRLR become root children; the signature line adds no node.
  EXPECT_EQ(root.Children[1]->Code, 10000);
  // The signature value is upper-cased as well.
  EXPECT_EQ(g.Signature(), QByteArray("TEST"));
}

TEST(Grammar, MissingFileIsAnError) {
  TGedGrammar g;
  // A file that cannot be read fails the load and sets an error.
  EXPECT_FALSE(g.Load(QStringLiteral("/nonexistent/GED55.GMR")));
  EXPECT_FALSE(g.Error().isEmpty());
}

} // namespace
} // namespace sylvoran
