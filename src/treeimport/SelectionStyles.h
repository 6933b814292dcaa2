#pragma once

// "Get visual styles from selection": what the selection offers to the import options and the
// copying of the chosen items. The dialog shows one check box per item, enabled only when the
// selection has one unmixed value for it.

#include "settings/ImportOptions.h"

#include <vector>

namespace sylvoran {

class TChartElement;

struct TSelectionStyles {
  bool HasFont = false; // every text has the same font
  FontSetting Font;
  bool HasAlignment = false; // one alignment
  TextAlign Alignment = TextAlign::Left;
  bool HasWordWrap = false; // word wrap not mixed
  bool WordWrap = false;
  bool HasLine = false; // one line pen
  LineStyleSetting Line;
  bool HasBox = false; // one box fill and pen
  LineStyleSetting BoxLine;
  uint32_t FillColour = 0;
  int32_t BoxPattern = 8; // pattern number 1..8
};

// The check boxes of the dialog: "Names", "Person details", "Marriage details" (fonts), "Text
// alignment", "Word wrapping", "Normal", "Marriage", "Probable" (line styles), "Box style".
struct TStyleChoice {
  bool NamesFont = false;
  bool DetailsFont = false;
  bool MarriageFont = false;
  bool Alignment = false;
  bool WordWrap = false;
  bool NormalLine = false;
  bool MarriageLine = false;
  bool ProbableLine = false;
  bool Box = false;
};

// The styles of the selected top-level elements (groups speak for their members).
TSelectionStyles ReadSelectionStyles(const std::vector<const TChartElement*>& selection);

// Copies the chosen items that the selection offers into the import options; items it does not
// offer (their check boxes are disabled and unchecked) are left alone.
void ApplySelectionStyles(const TSelectionStyles& styles, const TStyleChoice& choice,
                          ImportOptions& options);

} // namespace sylvoran
