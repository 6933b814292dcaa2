#pragma once

#include "chart/ChartElement.h"

#include <memory>

namespace sylvoran {

// A new, empty element of a kind code (0 box, 1 line, 2 text, 3 group, 4 picture,
// 5 curved line) with the given id; id 0 draws a new id from `nextElementId` when given.
// None for an unknown kind.
std::unique_ptr<TChartElement> CreateElement(uint8_t kind, int32_t id,
                                             int32_t* nextElementId = nullptr);

// Reads one element record (kind, id from version 400, then the element's own part) and
// returns the element; none (and the reader failed) when the record cannot be read or the kind
// is unknown. Records without an id draw one from `nextElementId`, else from the reader's.
// Groups read their members through it, nested at most ChartReader::MaxDepth deep.
std::unique_ptr<TChartElement> ReadElementRecord(ChartReader& in, int32_t* nextElementId = nullptr);

} // namespace sylvoran
