#pragma once

#include "chart/ChartElement.h"
#include "chart/ChartText.h"
#include "chart/Selection.h"
#include "editor/FormatChoices.h"

#include <optional>

namespace sylvoran {

// The formatting of the whole selection (group members included) in one aggregate: what the
// menus, the palette and the format dialogs show.
struct SelectionFormat {
  int TopCount = 0;                 // selected elements that are not inside a group
  TFormatSummary Format;            // lines, boxes and text colour; mixed values marked
  bool HasFont = false;             // some text was found
  TFontSummary Font;                // valid when HasFont
  int WordWrap = -1;                // -1 no text, 0 off, 1 on, 2 mixed
  int Alignment = -1;               // -1 no text, else taLeft, taRight, taCentre or taMixed
  std::optional<int> Rotation;      // of the last selected element that has one
  bool HasJoins = false;            // a selected element has joined lines, or is a joined line
  bool HasCurvedLine = false;       // a selected top-level curved line
  bool HasLineOrCurve = false;      // a selected top-level line or curved line
  TChartText* SingleText = nullptr; // the one selected element, when it is a text element
};

SelectionFormat GatherSelectionFormat(const Selection& selection);

// The line style dialog's preset for a selection.
LineStyleDialogState LineStylePreset(const SelectionFormat& format);

// What the colour palette shows: its caption and the fill and line colours (none: empty).
struct PaletteState {
  QString Caption;
  std::optional<TColour> Fill;
  std::optional<TColour> Line;
  friend bool operator==(const PaletteState&, const PaletteState&) = default;
};

// The palette for a selection, given the line style dialog's preset.
PaletteState SelectionPalette(const SelectionFormat& format, const LineStyleDialogState& preset);

// Which defaults "Get styles" may take from a selection.
GetStylesOffer GetStylesAvailability(const SelectionFormat& format);

} // namespace sylvoran
