/*
 * Builds an empty element for a kind code and reads one element record from a chart stream.
 * ReadElementRecord reads the kind byte and, from version 400 on, an id, then has CreateElement
 * build the element and lets that element read its own part. Any failure marks the reader failed
 * and returns no element.
 */
#include "chart/ElementFactory.h"

#include "chart/ChartArc.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartStream.h"
#include "chart/ChartText.h"

namespace sylvoran {

std::unique_ptr<TChartElement> CreateElement(uint8_t kind, int32_t id, int32_t* nextElementId) {
  switch (kind) {
  case ekBox:
    return std::make_unique<TChartShape>(id, nextElementId);
  case ekLine:
    return std::make_unique<TChartLine>(id, nextElementId);
  case ekText:
    return std::make_unique<TChartText>(id, nextElementId);
  case ekGroup:
    return std::make_unique<TChartGroup>(id, nextElementId);
  case ekImage:
    return std::make_unique<TChartImage>(id, nextElementId);
  case ekArc:
    return std::make_unique<TChartArc>(id, nextElementId);
  default:
    return nullptr;
  }
}

std::unique_ptr<TChartElement> ReadElementRecord(ChartReader& in, int32_t* nextElementId) {
  const uint8_t kind = in.ReadByte();
  const int32_t id = in.Version >= 400 ? in.ReadInt32() : 0;
  if (!in.Ok()) {
    return nullptr;
  }
  // A counter passed in by the caller is used first; otherwise the reader's own counter is used.
  std::unique_ptr<TChartElement> element =
      CreateElement(kind, id, nextElementId ? nextElementId : in.NextElementId);
  // An unknown kind fails the reader as well, so the caller stops reading the stream.
  if (!element) {
    in.Fail();
    return nullptr;
  }
  if (!element->ReadFromStream(in) || !in.Ok()) {
    in.Fail();
    return nullptr;
  }
  return element;
}

} // namespace sylvoran
