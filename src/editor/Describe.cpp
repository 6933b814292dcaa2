/*
 * Builds the short texts that undo steps show for the elements they changed. These are catalogue
 * words, with English fallbacks when an entry is empty. DescribeSelection narrows the selection
 * with TopLevelSelected and passes the result to DescribeElements. That function describes one
 * element by its kind, several by their count, and none as an empty string.
 */
#include "editor/Describe.h"

#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/TextMetrics.h"
#include "messages/Catalogue.h"

#include <unordered_set>

namespace sylvoran {

namespace {

// An empty catalogue entry falls back to the given English word.
QString Word(int index, const char* fallback) {
  const QString& s = Catalogue::Current().Str(index);
  return s.isEmpty() ? QString::fromLatin1(fallback) : s;
}

} // namespace

QString DescribeElement(const TChartElement& e) {
  switch (e.Kind) {
  case ekBox:
    // Shape kinds pair up: 0 and 1, 2 and 3, 4 and 5 share a word. Any other value reads as an
    // unknown shape.
    switch (static_cast<const TChartShape&>(e).ShapeKind) {
    case 0:
    case 1:
      return Word(Str::KindRectangle, "rectangle");
    case 2:
    case 3:
      return Word(Str::KindRoundedRectangle, "rounded rectangle");
    case 4:
    case 5:
      return Word(Str::KindEllipse, "ellipse");
    default:
      return Word(Str::KindUnknownShape, "unknown shape");
    }
  case ekLine:
    return Word(Str::KindLine, "line");
  case ekText: {
    // Only the first hard line is kept, cut to 50 characters. For example, the text "Smith", a
    // line break, then "Jones" reads "Smith" in quotes, and an empty text gives just the two
    // quotes.
    const QStringList lines = SplitHardLines(static_cast<const TChartText&>(e).Text);
    const QString first = lines.isEmpty() ? QString() : lines.front().left(50);
    return QLatin1Char('"') + first + QLatin1Char('"');
  }
  case ekGroup:
    // The catalogue keeps the undo caption "group", which is the same word.
    return Word(Str::UndoGroup, "group");
  case ekImage:
    return Word(Str::KindImage, "image");
  case ekArc:
    return Word(Str::KindCurvedLine, "curved line");
  default:
    return Word(Str::KindUnknownElement, "unknown element type");
  }
}

QString DescribeElements(const std::vector<const TChartElement*>& elements) {
  if (elements.empty()) {
    return {};
  }
  if (elements.size() == 1) {
    return DescribeElement(*elements.front());
  }
  // Example: three elements give the catalogue word followed by " (3)".
  return Word(Str::KindMultiple, "multiple elements") +
         QStringLiteral(" (%1)").arg(static_cast<qulonglong>(elements.size()));
}

std::vector<TChartElement*> TopLevelSelected(const Selection& selection) {
  std::vector<TChartElement*> out;
  std::unordered_set<const TChartElement*> seen;
  for (const TOutline* o : selection.SelectedOutlines) {
    TChartElement* e = o ? o->Element : nullptr;
    // Skips null outlines and elements, members inside a group (they have a Parent), attached
    // outlines and repeated elements, so the result keeps the order in which each element was
    // first selected.
    if (e && !e->Parent && !o->Attached && seen.insert(e).second) {
      out.push_back(e);
    }
  }
  return out;
}

QString DescribeSelection(const Selection& selection) {
  const std::vector<TChartElement*> top = TopLevelSelected(selection);
  return DescribeElements(std::vector<const TChartElement*>(top.begin(), top.end()));
}

} // namespace sylvoran
