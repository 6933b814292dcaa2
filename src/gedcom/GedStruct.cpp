// The GEDCOM 7 grammar, built from the standard's structure grammar (".gedstruct").
#include "gedcom/GedGrammar.h"

#include <QHash>
#include <QList>

#include <memory>

namespace sylvoran {

namespace {

// One line of a structure definition: a tag with its substructures, or a reference to another
// definition ("<<NAME>>") whose lines stand in its place.
struct StructLine {
  int Level = 0;
  QByteArray Tag;          // empty for a reference
  QByteArray Ref;          // the referenced definition
  QByteArray PointerTo;    // "@<XREF:INDI>@": the record kind the payload points to
  bool HasXRefId = false;  // "@XREF:FAM@ FAM": a record with its identifier
  bool HasPayload = false; // a text that continuation lines may go on
  std::vector<StructLine> Children;
};

using Definitions = QHash<QByteArray, std::vector<StructLine>>;

// A structure may hold itself through others (a note's citation has notes); the grammar follows
// such a loop this many times on one path.
constexpr int kMaxRepeats = 2;

bool ParseLine(const QByteArray& text, StructLine& out) {
  const QList<QByteArray> words = text.simplified().split(' ');
  if (words.size() < 2)
    return false;
  const QByteArray& level = words[0];
  if (level == "n" || level == "0")
    out.Level = 0;
  else if (level.startsWith('+'))
    out.Level = level.mid(1).toInt();
  else
    return false;
  qsizetype i = 1;
  if (words[i].startsWith("<<")) {
    out.Ref = words[i].mid(2, words[i].size() - 4);
    return !out.Ref.isEmpty();
  }
  if (words[i].startsWith("@XREF:")) {
    out.HasXRefId = true;
    ++i;
  }
  if (i >= words.size())
    return false;
  out.Tag = words[i++];
  if (i < words.size() && !words[i].startsWith('{')) {
    if (words[i].startsWith("@<XREF:"))
      out.PointerTo = words[i].mid(7, words[i].size() - 9);
    else
      out.HasPayload = words[i] != "[Y|<NULL>]";
  }
  return true;
}

bool ParseDefinitions(const QByteArray& text, Definitions& defs, QString& error) {
  QByteArray name;
  // The lines of the current definition, by their level: where the next deeper line goes.
  std::vector<std::vector<StructLine>*> open;
  int lineNo = 0;
  for (QByteArray line : text.split('\n')) {
    ++lineNo;
    line.replace('\r', "");
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t == "[" || t == "|" || t == "]")
      continue;
    if (t.endsWith(":=")) {
      name = t.left(t.size() - 2).trimmed();
      defs[name].clear();
      open.assign(1, &defs[name]);
      continue;
    }
    StructLine sl;
    if (name.isEmpty() || !ParseLine(t, sl) || sl.Level >= int(open.size())) {
      error = QStringLiteral("Structure grammar line %1 cannot be read").arg(lineNo);
      return false;
    }
    open.resize(size_t(sl.Level) + 1);
    std::vector<StructLine>* into = open.back();
    into->push_back(std::move(sl));
    open.push_back(&into->back().Children);
  }
  if (!defs.contains("Dataset")) {
    error = QStringLiteral("The structure grammar has no Dataset");
    return false;
  }
  return true;
}

// The tag a GEDCOM 7 structure has in GEDCOM 5.5, where it differs.
QByteArray ClassicTag(const QByteArray& tag) {
  return tag == "SNOTE" ? QByteArrayLiteral("NOTE") : tag;
}

const TGmrNode* ClassicChild(const TGmrNode* parent, const QByteArray& tag, bool record) {
  if (!parent)
    return nullptr;
  for (const auto& child : parent->Children) {
    if (bool(child->HasXRefId) == record && child->Accepts(tag))
      return child.get();
  }
  if (!record)
    return nullptr;
  for (const auto& child : parent->Children) {
    if (child->Accepts(tag))
      return child.get();
  }
  return nullptr;
}

class Builder {
public:
  explicit Builder(const Definitions& defs) : defs_(defs) {}

  void Expand(const std::vector<StructLine>& lines, TGmrNode& parent, const TGmrNode* classic,
              int level) {
    for (const StructLine& line : lines) {
      if (!line.Ref.isEmpty()) {
        const auto it = defs_.constFind(line.Ref);
        if (it == defs_.constEnd() || depth_.value(line.Ref) >= kMaxRepeats)
          continue;
        ++depth_[line.Ref];
        Expand(*it, parent, classic, level);
        --depth_[line.Ref];
        continue;
      }
      const QByteArray tag = ClassicTag(line.Tag);
      if (HasChild(parent, line.Tag))
        continue; // the first of two alike lines is the one the walk would find
      auto node = std::make_unique<TGmrNode>();
      node->Level = level;
      node->Tags = {line.Tag};
      node->HasXRefId = line.HasXRefId ? 1 : 0;
      node->XRefType = ClassicTag(line.PointerTo);
      if (tag != line.Tag)
        node->MapperTag = tag;
      const TGmrNode* twin = ClassicChild(classic, tag, line.HasXRefId);
      node->Code = twin && twin->Code != 0 ? twin->Code : TGmrNode::kReadAndIgnored;
      Expand(line.Children, *node, twin, level + 1);
      // Continuation lines are no structures of their own; they belong to any payload.
      if (line.HasPayload && !HasChild(*node, "CONT")) {
        auto cont = std::make_unique<TGmrNode>();
        cont->Level = level + 1;
        cont->Tags = {QByteArrayLiteral("CONT")};
        const TGmrNode* classicCont = ClassicChild(twin, "CONT", false);
        cont->Code =
            classicCont && classicCont->Code != 0 ? classicCont->Code : TGmrNode::kReadAndIgnored;
        node->Children.insert(node->Children.begin(), std::move(cont));
      }
      parent.Children.push_back(std::move(node));
    }
  }

private:
  static bool HasChild(const TGmrNode& node, const QByteArray& tag) {
    for (const auto& c : node.Children) {
      if (c->Tags.front() == tag)
        return true;
    }
    return false;
  }

  const Definitions& defs_;
  QHash<QByteArray, int> depth_;
};

} // namespace

bool TGedGrammar::LoadGedStruct(const QByteArray& gedstruct, const TGedGrammar& classic) {
  Clear();
  Definitions defs;
  if (!classic.IsLoaded()) {
    error_ = QStringLiteral("The GEDCOM 5.5 grammar is not loaded");
    return false;
  }
  if (!ParseDefinitions(gedstruct, defs, error_))
    return false;
  Builder builder(defs);
  builder.Expand(defs.value("Dataset"), root_, &classic.Root(), 0);
  if (root_.Children.empty()) {
    error_ = QStringLiteral("The structure grammar holds no records");
    return false;
  }
  signature_ = QByteArrayLiteral("GED70");
  loaded_ = true;
  return true;
}

} // namespace sylvoran
