#pragma once

// The GEDCOM tag trees of the preferences: person tags and family tags, each node captioned
// "TAG = Description". The import uses them to describe data that found no field.

#include <QString>

#include <vector>

namespace sylvoran {

struct GedTagNode {
  QString Caption;
  std::vector<GedTagNode> Children;
};

using GedTagTree = std::vector<GedTagNode>;

const GedTagTree& PersonGedTags(); // P_GEDTagList: 41 top-level nodes, 248 in all
const GedTagTree& FamilyGedTags(); // F_GEDTagList: 15 top-level nodes, 121 in all

// The description of a tag path: the first node of the whole tree (in its flat order, each
// node followed by its children) whose caption begins with tag 1, then its first child whose
// caption begins with tag 2, then the same for tag 3 (empty tags are not looked for). The
// result joins the text after "=" of the found node and each node above it, outermost first,
// trimmed ("Occupation Date"). When no node is found: tag 1, tag 2 and tag 3 with blanks
// between, trimmed.
QString DescribeGedTags(const GedTagTree& tree, const QString& tag1, const QString& tag2 = {},
                        const QString& tag3 = {});

int CountGedTagNodes(const GedTagTree& tree);

} // namespace sylvoran
