/*
 * Builds two fixed caption trees, person tags and family tags, and answers tag-path lookups over
 * them. Each node's caption is "TAG = Description"; the builders fill a tree from helper lists of
 * event or family-event children, and the public accessors keep each tree in a function-local
 * static, so every caller shares one instance built on first use. DescribeGedTags finds the first
 * tag with FindFlat and the next two with FindChild, collecting the path of nodes, then joins the
 * text after "=" of each node on that path.
 */
#include "gedcom/GedTagTree.h"

#include <QStringList>

namespace sylvoran {

namespace {

GedTagNode Leaf(const char* caption) {
  return {QString::fromUtf8(caption), {}};
}

// E: the event children; E-: the same without date and place.
std::vector<GedTagNode> EventChildren(bool withDatePlace, const char* dateCaption = "DATE = Date",
                                      const char* ageCaption = "AGE = Age") {
  // Without date and place this gives four leaves (AGE, AGNC, CAUS, TYPE). With them it gives six,
  // with DATE and PLAC placed between CAUS and TYPE; the caller can supply the date and age
  // captions.
  std::vector<GedTagNode> c;
  c.push_back(Leaf(ageCaption));
  c.push_back(Leaf("AGNC = Agency"));
  c.push_back(Leaf("CAUS = Cause"));
  if (withDatePlace)
    c.push_back(Leaf(dateCaption));
  if (withDatePlace)
    c.push_back(Leaf("PLAC = Place"));
  c.push_back(Leaf("TYPE = Type"));
  return c;
}

// Gives six children without date and place, or eight with them; HUSB and WIFE each carry one AGE
// leaf of their own.
std::vector<GedTagNode> FamilyChildren(bool withDatePlace) {
  std::vector<GedTagNode> c;
  c.push_back(Leaf("AGE = Age"));
  c.push_back(Leaf("AGNC = Agency"));
  c.push_back(Leaf("CAUS = Cause"));
  if (withDatePlace)
    c.push_back(Leaf("DATE = Date"));
  c.push_back({QStringLiteral("HUSB = Husband"), {Leaf("AGE = Age")}});
  if (withDatePlace)
    c.push_back(Leaf("PLAC = Place"));
  c.push_back(Leaf("TYPE = Type"));
  c.push_back({QStringLiteral("WIFE = Wife"), {Leaf("AGE = Age")}});
  return c;
}

GedTagTree BuildPersonTags() {
  GedTagTree t;
  // e adds an event that has date and place children. eMinus adds one without them, so a later
  // lookup of DATE under that event finds children but no match.
  auto e = [&](const char* caption) {
    t.push_back({QString::fromUtf8(caption), EventChildren(true)});
  };
  auto eMinus = [&](const char* caption) {
    t.push_back({QString::fromUtf8(caption), EventChildren(false)});
  };
  t.push_back(Leaf("AFN = Ancestral File record num"));
  e("BAPM = Baptism");
  e("BARM = Bar Mitzvah");
  e("BASM = Bas Mitzvah");
  eMinus("BIRT = Birth");
  e("BLES = Blessing");
  eMinus("BURI = Burial");
  e("CAST = Caste");
  e("CENS = Census");
  eMinus("CHR = Christening");
  e("CHRA = Adult christening");
  e("CONF = Confirmation");
  e("CREM = Cremation");
  eMinus("DEAT = Death");
  e("DSCR = Physical description");
  // Pushed directly, not through e, so that its own date caption can be passed.
  t.push_back({QStringLiteral("EDUC = Education"), EventChildren(true, "DATE= Date")});
  e("EMIG = Emigration");
  e("EVEN = Misc. event");
  e("FCOM = First communion");
  e("GRAD = Graduation");
  e("IDNO = Identification number");
  e("IMMI = Immigration");
  // Holds name-part leaves in place of event children.
  t.push_back({QStringLiteral("NAME = Name"),
               {Leaf("GIVN = Given name"), Leaf("NPFX = Prefix"), Leaf("NSFX = Suffix"),
                Leaf("SPFX = Surname prefix"), Leaf("SURN = Surname")}});
  e("NATI = Nationality");
  e("NATU = Naturalisation");
  e("NCHI = Nunber of children");
  e("NMR = Number of marriages");
  e("OCCU = Occupation");
  e("ORDN = Ordination");
  e("PROB = Probate");
  e("PROP = Property");
  t.push_back(Leaf("REFN = Reference number"));
  e("RELI = Religion");
  e("RESI = Residence");
  t.push_back(Leaf("RESN = Restriction"));
  t.push_back(
      {QStringLiteral("RETI = Retirement"), EventChildren(true, "DATE = Date", "AGE = AGe")});
  t.push_back(Leaf("RFN = File record number"));
  t.push_back(Leaf("RIN = Record ident number"));
  e("SSN = Social Security number");
  e("TITL = Title");
  e("WILL = Will signed");
  return t;
}

GedTagTree BuildFamilyTags() {
  GedTagTree t;
  auto f = [&](const char* caption) {
    t.push_back({QString::fromUtf8(caption), FamilyChildren(true)});
  };
  auto fMinus = [&](const char* caption) {
    t.push_back({QString::fromUtf8(caption), FamilyChildren(false)});
  };
  f("ANUL = Annulment");
  f("CENS = Census");
  // DIV and MARR are the two family events built without date and place.
  fMinus("DIV = Divorce");
  f("DIVF = Divorced filed");
  f("ENGA = Engagement");
  f("EVEN = Misc. event");
  f("MARB = Banns");
  f("MARC = Contract");
  f("MARL = Licence");
  fMinus("MARR = Marriage");
  f("MARS = Settlement");
  t.push_back(Leaf("NCHI = Number of children"));
  t.push_back(Leaf("REFN = Reference number"));
  t.push_back(Leaf("RESN = Restriction"));
  t.push_back(Leaf("RIN = Record ident number"));
  return t;
}

// Depth-first search in flat order; fills `path` with the nodes from the top down.
bool FindFlat(const GedTagTree& nodes, const QString& tag, std::vector<const GedTagNode*>& path) {
  // Tries each node before its children, and the first caption that starts with tag wins. For
  // example, "AGE" finds no top-level AFN but finds BAPM's first child, which leaves path = [BAPM,
  // AGE]. A node is pushed before the test and popped on a miss, so after a false return path is
  // back as it was.
  for (const GedTagNode& n : nodes) {
    path.push_back(&n);
    if (n.Caption.startsWith(tag, Qt::CaseSensitive))
      return true;
    if (FindFlat(n.Children, tag, path))
      return true;
    path.pop_back();
  }
  return false;
}

// Looks only at direct children, by caption prefix, and returns the first match.
const GedTagNode* FindChild(const GedTagNode& node, const QString& tag) {
  for (const GedTagNode& c : node.Children) {
    if (c.Caption.startsWith(tag, Qt::CaseSensitive))
      return &c;
  }
  return nullptr;
}

// Keeps the blank after "=" ("OCCU = Occupation" gives " Occupation"), which separates the parts
// once they are joined. A caption without "=" contributes nothing.
QString AfterEquals(const QString& caption) {
  const qsizetype eq = caption.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : caption.mid(eq + 1);
}

} // namespace

const GedTagTree& PersonGedTags() {
  static const GedTagTree tree = BuildPersonTags();
  return tree;
}

const GedTagTree& FamilyGedTags() {
  static const GedTagTree tree = BuildFamilyTags();
  return tree;
}

int CountGedTagNodes(const GedTagTree& tree) {
  int n = 0;
  // Each node counts itself plus all of its descendants.
  for (const GedTagNode& node : tree)
    n += 1 + CountGedTagNodes(node.Children);
  return n;
}

QString DescribeGedTags(const GedTagTree& tree, const QString& tag1, const QString& tag2,
                        const QString& tag3) {
  std::vector<const GedTagNode*> path;
  // An empty tag1 skips the search, so the raw-tag fallback below is used.
  bool found = !tag1.isEmpty() && FindFlat(tree, tag1, path);
  if (found && !tag2.isEmpty()) {
    // A node with no children accepts any tag2 and keeps found true: ("AFN", "X") gives "Ancestral
    // File record num". A node with children that has no match for tag2 turns found false.
    const GedTagNode* c = path.back()->Children.empty() ? nullptr : FindChild(*path.back(), tag2);
    if (c) {
      path.push_back(c);
    } else if (!path.back()->Children.empty()) {
      found = false;
    }
  }
  // tag3 is looked for only when tag2 was given, and is checked against whichever node is last on
  // the path.
  if (found && !tag3.isEmpty() && !tag2.isEmpty()) {
    const GedTagNode* c = path.back()->Children.empty() ? nullptr : FindChild(*path.back(), tag3);
    if (c) {
      path.push_back(c);
    } else if (!path.back()->Children.empty()) {
      found = false;
    }
  }
  if (!found)
    return (tag1 + QLatin1Char(' ') + tag2 + QLatin1Char(' ') + tag3).trimmed();
  QString text;
  // ("OCCU", "DATE") collects " Occupation" and " Date", which are trimmed to "Occupation Date".
  for (const GedTagNode* n : path)
    text += AfterEquals(n->Caption);
  return text.trimmed();
}

} // namespace sylvoran
