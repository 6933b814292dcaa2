/*
 * Walks, searches, copies and checks the element tree of a chart state. One walk with an explicit
 * stack visits every element depth first, a group before its members, and the look-ups, the copy
 * and the check all build on it. Copying clones the top-level elements while recording source and
 * copy pairs, then rebuilds joins from those pairs. The check walks twice: first it gathers the
 * elements and checks ids and parents, then it checks joins against what was gathered.
 */
#include "document/ChartState.h"

#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"

#include <algorithm>
#include <unordered_set>

namespace sylvoran {

TChartState::~TChartState() = default;

namespace {

// A group is passed to fn before its members are pushed, so it always comes before them. Null
// entries are skipped. The reference top is not used after push_back, which may move the frames.
void WalkElements(const ElementList& elements, const std::function<void(TChartElement&)>& fn) {
  // An explicit stack: nesting depth comes from files and must not exhaust the call stack.
  struct Frame {
    const ElementList* list;
    size_t next;
  };
  std::vector<Frame> stack{{&elements, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next >= top.list->size()) {
      stack.pop_back();
      continue;
    }
    TChartElement* e = (*top.list)[top.next++].get();
    if (!e) {
      continue;
    }
    fn(*e);
    if (e->Kind == ekGroup) {
      stack.push_back({&static_cast<TChartGroup*>(e)->Children, 0});
    }
  }
}

} // namespace

void ForEachElement(const ElementList& elements, const std::function<void(TChartElement&)>& fn) {
  WalkElements(elements, fn);
}

TChartElement* FindById(int32_t id, const ElementList& elements) {
  TChartElement* found = nullptr;
  // The walk cannot stop early; a chart is searched this way only for single look-ups.
  WalkElements(elements, [&](TChartElement& e) {
    if (!found && e.Id == id) {
      found = &e;
    }
  });
  return found;
}

std::unordered_map<int32_t, TChartElement*> IndexById(const ElementList& elements) {
  std::unordered_map<int32_t, TChartElement*> index;
  // emplace keeps the first entry for an id, so a repeated id maps to the element FindById
  // returns.
  WalkElements(elements, [&](TChartElement& e) { index.emplace(e.Id, &e); });
  return index;
}

ElementList CopyElements(const ElementList& elements) {
  CopyXRefList xref;
  ElementList copies;
  copies.reserve(elements.size());
  for (const auto& e : elements) {
    copies.push_back(e->Clone(&xref));
  }
  // Joins are rebuilt only after every element has been cloned, because a join may point at a line
  // cloned later in the list.
  SortCopyXRef(xref);
  for (const TCopyXRef& pair : xref) {
    TChartElement::RebuildJoins(*pair.Source, *pair.Copy, xref);
  }
  return copies;
}

std::unique_ptr<TChartState> TChartState::CopyContent() const {
  auto copy = std::make_unique<TChartState>();
  copy->Elements = CopyElements(Elements);
  // Links are copied by value, and ActionCode is not copied and stays 0.
  copy->Links = Links;
  copy->NextElementId = NextElementId;
  return copy;
}

QString CheckStateInvariants(const TChartState& state) {
  std::unordered_set<const TChartElement*> members;
  std::unordered_set<int32_t> ids;
  QString problem;
  // Only the first problem is kept; later checks still run but their texts are dropped.
  auto fail = [&](const QString& text) {
    if (problem.isEmpty()) {
      problem = text;
    }
  };
  for (const auto& e : state.Elements) {
    if (e->Parent) {
      fail(QStringLiteral("top-level element %1 has a parent").arg(e->Id));
    }
  }
  // This walk fills members, which the second walk needs complete because a join may name a line
  // met later. With NextElementId 5, an id of 5 fails as outside 1 .. 4.
  WalkElements(state.Elements, [&](TChartElement& e) {
    members.insert(&e);
    if (e.Id <= 0 || e.Id >= state.NextElementId) {
      fail(QStringLiteral("element id %1 outside 1 .. %2").arg(e.Id).arg(state.NextElementId - 1));
    }
    if (!ids.insert(e.Id).second) {
      fail(QStringLiteral("element id %1 repeats").arg(e.Id));
    }
    if (e.Kind == ekGroup) {
      for (const auto& child : static_cast<TChartGroup&>(e).Children) {
        if (child->Parent != &e) {
          fail(QStringLiteral("member %1 of group %2 has another parent").arg(child->Id).arg(e.Id));
        }
      }
    }
  });
  WalkElements(state.Elements, [&](TChartElement& e) {
    for (size_t i = 0; i < e.Joins.size(); ++i) {
      const TJoin& j = e.Joins[i];
      // A null line, or one not gathered in the first walk, counts as outside, and the continue
      // skips the checks that would use it.
      if (!j.Line || !members.count(j.Line)) {
        fail(QStringLiteral("element %1 has a join to a line outside the chart").arg(e.Id));
        continue;
      }
      const TChartElement* end = j.AtStart ? j.Line->StartElement : j.Line->EndElement;
      if (end != &e) {
        fail(QStringLiteral("join of element %1 to line %2 is not returned by the line")
                 .arg(e.Id)
                 .arg(j.Line->Id));
      }
      // Each join is compared with the earlier joins of the same element, so the cost grows with
      // the square of the join count.
      for (size_t k = 0; k < i; ++k) {
        if (e.Joins[k].Line == j.Line && e.Joins[k].AtStart == j.AtStart) {
          fail(QStringLiteral("element %1 lists a line end twice").arg(e.Id));
        }
      }
    }
    if (e.Kind != ekLine) {
      return;
    }
    const auto& line = static_cast<const TChartLine&>(e);
    // atStart 1 checks the start element and 0 the end element; that element must hold a join with
    // this line and the same end flag.
    for (int atStart = 0; atStart < 2; ++atStart) {
      const TChartElement* other = atStart ? line.StartElement : line.EndElement;
      if (!other) {
        continue;
      }
      if (other == &e || !members.count(other)) {
        fail(QStringLiteral("line %1 is joined to itself or outside the chart").arg(e.Id));
        continue;
      }
      const bool listed =
          std::any_of(other->Joins.begin(), other->Joins.end(),
                      [&](const TJoin& j) { return j.Line == &line && j.AtStart == atStart; });
      if (!listed) {
        fail(QStringLiteral("line %1 names element %2, which does not list it")
                 .arg(e.Id)
                 .arg(other->Id));
      }
    }
  });
  return problem;
}

} // namespace sylvoran
