#pragma once

#include "chart/ChartElement.h"
#include "chart/Selection.h"

#include <QString>
#include <vector>

namespace sylvoran {

// The texts that undo steps show for what they changed.

// By kind: "rectangle", "rounded rectangle", "ellipse", "line", the text up to its first line
// break (at most 50 characters, in double quotes), "group", "image", "curved line".
QString DescribeElement(const TChartElement& element);

// One element: its description; two or more: "multiple elements (n)"; none: empty.
QString DescribeElements(const std::vector<const TChartElement*>& elements);

// The top-level selected elements, described as above.
QString DescribeSelection(const Selection& selection);

// The selected elements that are not inside a group, in selection order.
std::vector<TChartElement*> TopLevelSelected(const Selection& selection);

} // namespace sylvoran
