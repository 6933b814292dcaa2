// The table of code rules against the grammar files: every action code that a line of the
// GEDCOM 5.5 grammar or of the GEDCOM 7 grammar carries has exactly one rule.
#include "GedTestUtil.h"

#include "gedcom/GedCodeRules.h"
#include "gedcom/GedGrammar.h"
#include "gedcom/GedMapper.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace sylvoran {
namespace {

// Visits every line of a grammar with its tag path ("INDI.BIRT.DATE").
void Walk(const TGedGrammar& grammar,
          const std::function<void(const TGmrNode&, const std::string&)>& visit) {
  std::function<void(const TGmrNode&, const std::string&)> rec = [&](const TGmrNode& n,
                                                                     const std::string& above) {
    const std::string path =
        (above.empty() ? std::string() : above + '.') + n.Tags.first().toStdString();
    visit(n, path);
    for (const auto& c : n.Children)
      rec(*c, path);
  };
  for (const auto& c : grammar.Root().Children)
    rec(*c, {});
}

bool LoadClassic(TGedGrammar& grammar) {
  return grammar.Load(testing::GrammarPath());
}

bool Load7(TGedGrammar& grammar) {
  TGedGrammar classic;
  QFile file(QStringLiteral(SYLVORAN_DATA_DIR "/gedcom7/grammar.gedstruct"));
  return LoadClassic(classic) && file.open(QIODevice::ReadOnly) &&
         grammar.LoadGedStruct(file.readAll(), classic);
}

struct GrammarCase {
  const char* Name;
  bool (*Load)(TGedGrammar&);
};
void PrintTo(const GrammarCase& c, std::ostream* os) {
  *os << c.Name;
}

class GrammarCodes : public ::testing::TestWithParam<GrammarCase> {
protected:
  void SetUp() override { ASSERT_TRUE(GetParam().Load(grammar)) << grammar.Error().toStdString(); }
  TGedGrammar grammar;
};

TEST_P(GrammarCodes, EveryCodeHasExactlyOneRule) {
  const auto rules = GedCodeRules();
  int lines = 0;
  Walk(grammar, [&](const TGmrNode& n, const std::string& path) {
    ++lines;
    const auto covering = std::count_if(rules.begin(), rules.end(),
                                        [&](const GedCodeRule& r) { return r.Covers(n.Code); });
    EXPECT_EQ(covering, 1) << path << " {" << n.Code << "}";
    const GedCodeRule* found = FindGedCodeRule(n.Code);
    ASSERT_NE(found, nullptr) << path << " {" << n.Code << "}";
    EXPECT_TRUE(found->Covers(n.Code)) << path;
  });
  EXPECT_GT(lines, 500);
}

// A line below a note that ended the note would cut its text off.
TEST_P(GrammarCodes, ContinuationsOfNotesKeepTheNoteOpen) {
  std::function<void(const TGmrNode&, const std::string&)> check = [&](const TGmrNode& n,
                                                                       const std::string& path) {
    const bool note = n.Tags.first() == "NOTE" || n.Tags.first() == "SNOTE";
    for (const auto& c : n.Children) {
      const std::string at = path + '.' + c->Tags.first().toStdString();
      if (note && (c->Tags.first() == "CONT" || c->Tags.first() == "CONC")) {
        const GedCodeRule* rule = FindGedCodeRule(c->Code);
        ASSERT_NE(rule, nullptr) << at;
        EXPECT_TRUE(rule->KeepsNote || rule->Kind == GedRule::ReadAndIgnored)
            << at << " {" << c->Code << "}";
      }
      check(*c, at);
    }
  };
  for (const auto& c : grammar.Root().Children)
    check(*c, c->Tags.first().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Grammars, GrammarCodes,
                         ::testing::Values(GrammarCase{"Gedcom55", LoadClassic},
                                           GrammarCase{"Gedcom7", Load7}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The GEDCOM 7 grammar has no codes of its own: each line has the code of its GEDCOM 5.5 twin,
// or is read and ignored.
TEST(GrammarCodes7, UseTheCodesOfTheClassicGrammar) {
  TGedGrammar classic, g7;
  ASSERT_TRUE(LoadClassic(classic));
  ASSERT_TRUE(Load7(g7)) << g7.Error().toStdString();
  QSet<int> classicCodes;
  Walk(classic, [&](const TGmrNode& n, const std::string&) { classicCodes.insert(n.Code); });
  bool readAndIgnored = false;
  Walk(g7, [&](const TGmrNode& n, const std::string& path) {
    if (n.Code == int(GedCode::ReadAndIgnored))
      readAndIgnored = true;
    else
      EXPECT_TRUE(classicCodes.contains(n.Code)) << path << " {" << n.Code << "}";
  });
  EXPECT_TRUE(readAndIgnored);
}

// The binary search finds each rule at both ends of its codes and nowhere past them.
TEST(GedCodeRules, SearchFindsEachRuleOverItsCodes) {
  const auto rules = GedCodeRules();
  ASSERT_FALSE(rules.empty());
  EXPECT_EQ(FindGedCodeRule(int(GedCode::None)), nullptr);
  EXPECT_EQ(FindGedCodeRule(-1), nullptr);
  EXPECT_EQ(FindGedCodeRule(int(rules.back().LastCode()) + 1), nullptr);
  for (const GedCodeRule& rule : rules) {
    const int first = int(rule.Code), last = int(rule.LastCode());
    EXPECT_EQ(FindGedCodeRule(first), &rule) << first;
    EXPECT_EQ(FindGedCodeRule(last), &rule) << last;
    EXPECT_NE(FindGedCodeRule(first - 1), &rule) << first;
    EXPECT_NE(FindGedCodeRule(last + 1), &rule) << last;
  }
  // A block of codes, and the gap after it.
  const GedCodeRule* block = FindGedCodeRule(int(GedCode::FamEventSpareFirst));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(FindGedCodeRule(int(GedCode::FamEventSpareFirst) + 5), block);
  EXPECT_EQ(FindGedCodeRule(int(GedCode::FamEventSpareLast) + 1), nullptr);
  EXPECT_TRUE(TGedMapper::KeepsNoteOpen(int(GedCode::SubmSpareFirst) + 3));
  EXPECT_FALSE(TGedMapper::IsKnownCode(int(GedCode::SubmPhone) + 1));
}

// The kinds whose action reads the rule's field must have one.
TEST(GedCodeRules, KindsThatNeedAFieldHaveOne) {
  const QSet<GedRule> needField{
      GedRule::HeaderLine,     GedRule::SourceSystem, GedRule::CharacterSet,
      GedRule::FixedField,     GedRule::NamePiece,    GedRule::CitationData,
      GedRule::RepositoryNote, GedRule::DocumentNote, GedRule::NoteLine};
  for (const GedCodeRule& rule : GedCodeRules()) {
    if (needField.contains(rule.Kind)) {
      EXPECT_NE(rule.Field, nullptr) << int(rule.Code);
    }
  }
}

} // namespace
} // namespace sylvoran
