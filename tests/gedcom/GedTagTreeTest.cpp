#include "gedcom/GedTagTree.h"

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

TEST(GedTagTree, SizesOfTheTwoTrees) {
  EXPECT_EQ(PersonGedTags().size(), 41u);
  EXPECT_EQ(CountGedTagNodes(PersonGedTags()), 248);
  EXPECT_EQ(FamilyGedTags().size(), 15u);
  EXPECT_EQ(CountGedTagNodes(FamilyGedTags()), 121);
}

TEST(GedTagTree, DescribesTagPaths) {
  struct Case {
    const GedTagTree* Tree;
    const char *T1, *T2, *T3, *Expected;
  } cases[] = {
      {&PersonGedTags(), "OCCU", "", "", "Occupation"},
      {&PersonGedTags(), "OCCU", "DATE", "", "Occupation Date"},
      {&PersonGedTags(), "EDUC", "DATE", "", "Education Date"},
      {&PersonGedTags(), "RETI", "AGE", "", "Retirement AGe"},
      {&PersonGedTags(), "NAME", "GIVN", "", "Name Given name"},
      // A child that is not there: no node, the tags themselves.
      {&PersonGedTags(), "NAME", "NICK", "", "NAME NICK"},
      // A node without children keeps its description whatever follows.
      {&PersonGedTags(), "RESN", "TYPE", "", "Restriction"},
      {&PersonGedTags(), "_X", "Y", "Z", "_X Y Z"},
      // The first node of the flat order wins, wherever it stands.
      {&PersonGedTags(), "PLAC", "", "", "Baptism Place"},
      {&FamilyGedTags(), "MARR", "HUSB", "AGE", "Marriage Husband Age"},
      {&FamilyGedTags(), "DIV", "DATE", "", "DIV DATE"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DescribeGedTags(*c.Tree, QString::fromLatin1(c.T1), QString::fromLatin1(c.T2),
                              QString::fromLatin1(c.T3)),
              QString::fromLatin1(c.Expected))
        << c.T1 << " " << c.T2 << " " << c.T3;
}

} // namespace
} // namespace sylvoran
