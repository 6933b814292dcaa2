#pragma once

#include "document/ChartState.h"
#include "settings/FileSettings.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace sylvoran {

// The chart elements on the clipboard: the selection stream of the chart file in its clipboard
// form (stream header, the link table with use counts 0, then the records of the selected
// top-level elements, each group with its members), under the program's own MIME type.
inline constexpr const char* kChartMimeType = "application/x-sylvoran-chart";

// Writes the clipboard form of `selection` (top-level elements of the chart, in selection
// order). False with the reason when an element could not be written.
bool EncodeChartSelection(const std::vector<const TChartElement*>& selection,
                          const std::vector<TDBLink>& links, const FileSettings& settings,
                          QByteArray& out, QString* errorText = nullptr);

// What a clipboard block gave.
struct PastedChart {
  ElementList Elements;       // top-level elements with their members
  std::vector<TDBLink> Links; // the link table of the chart they were copied from
  int32_t NextElementId = 1;  // one more than the largest pasted id
};

enum class PasteDecodeResult {
  Ok,
  Damaged,      // not readable as a clipboard block: nothing is pasted
  IdsExhausted, // the pasted ids would pass the largest id a chart can hold
  Empty,        // readable, but holds no element
};

// Reads a clipboard block with the same limits as a chart file. Every element id, and every id
// by which a line or join refers to an element, is raised by `nextElementId`, so that pasted
// elements never reuse ids and stay joined among themselves; a block that repeats an id or has
// one below 1 has its elements numbered anew from `nextElementId`, joins kept. On anything but
// Ok, `out` is cleared.
PasteDecodeResult DecodeChartBlock(const QByteArray& data, int32_t nextElementId, PastedChart& out);

// Maps pasted text links onto the chart's link table when a paste is placed: each pasted
// database name is found in `chartLinks` ignoring case or appended with a use count of 0; each
// pasted text linked to it then points at the chart's entry and raises its use count. Texts
// inside groups count as well; a text whose index is past the pasted table is unlinked.
void MergePastedLinks(std::vector<TDBLink>& chartLinks, const std::vector<TDBLink>& pastedLinks,
                      const std::vector<TChartElement*>& pasted);

// Clipboard plain text as the text of a text element: lines joined by "\r\n", without a
// trailing line end.
QString TextFromClipboard(const QString& text);

} // namespace sylvoran
