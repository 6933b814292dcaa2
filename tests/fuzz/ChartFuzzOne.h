#pragma once

// One run of the chart file reader over arbitrary bytes, shared by the libFuzzer target and by
// the test that replays the seeds and the inputs that ever found a fault. The bytes are read as
// a chart file and as a clipboard block (decoded and its text links merged into a chart's link
// table, as a paste does). A crash, a sanitizer report or a false result (a chart that breaks
// the rules: ids, parents, joins, link indexes) is a finding.

#include "chart/ChartText.h"
#include "document/ChartFile.h"
#include "document/ClipboardCodec.h"

namespace sylvoran::fuzz {

inline bool SoundState(ElementList elements, int32_t nextElementId) {
  TChartState state;
  state.Elements = std::move(elements);
  state.NextElementId = nextElementId;
  return CheckStateInvariants(state).isEmpty();
}

inline bool ReadAsFile(const QByteArray& input) {
  ChartFileData data;
  if (ReadChart(input, data, {}).Code != rcSuccess) {
    return true;
  }
  const int32_t next = RenumberElements(data.Elements);
  return SoundState(std::move(data.Elements), next);
}

// A paste into a chart that already has a link table of its own.
inline bool ReadAsClipboardBlock(const QByteArray& input) {
  constexpr int32_t kNextId = 1000;
  PastedChart pasted;
  if (DecodeChartBlock(input, kNextId, pasted) != PasteDecodeResult::Ok) {
    return true;
  }
  std::vector<TDBLink> links(1);
  links[0].FileName = QStringLiteral("family.fdb");
  links[0].UseCount = 1;
  std::vector<TChartElement*> top;
  for (const auto& e : pasted.Elements) {
    top.push_back(e.get());
  }
  MergePastedLinks(links, pasted.Links, top);
  int uses = 0;
  bool inTable = true;
  bool past = true; // no pasted id can meet one of the chart's
  ForEachElement(pasted.Elements, [&](TChartElement& e) {
    past = past && e.Id >= kNextId;
    if (e.Kind != ekText) {
      return;
    }
    const int32_t index = static_cast<TChartText&>(e).Link.DatabaseIndex;
    inTable = inTable && index < static_cast<int32_t>(links.size());
    uses += index >= 0 ? 1 : 0;
  });
  int counted = -1; // the chart's own use
  for (const TDBLink& l : links) {
    counted += l.UseCount;
  }
  return past && inTable && counted == uses &&
         SoundState(std::move(pasted.Elements), pasted.NextElementId);
}

inline bool RunChart(const QByteArray& input) {
  return ReadAsFile(input) && ReadAsClipboardBlock(input);
}

} // namespace sylvoran::fuzz
