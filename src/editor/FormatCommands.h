#pragma once

#include "editor/FormatChoices.h"
#include "editor/SelectionFormat.h"
#include "editor/ViewTools.h"

#include <functional>

namespace sylvoran {

class ChartEditor;
class TChartElement;

// The Format menu: font, text alignment, word wrap, text rotation, line style, fill pattern,
// "Repeat format", "Get styles" and the two Options toggles. With a selection each command
// records an undo step and changes the selected elements; with nothing selected it changes the
// default for new elements instead and records nothing; with the in-place editor open the font,
// alignment and wrap go to the editor.
class FormatCommands {
public:
  explicit FormatCommands(ChartEditor& editor) : ed_(editor) {}

  // The dialogs' start values.
  FontChoice FontDialogStart() const;
  QString LineStyleCaption() const;
  QString TextRotationCaption() const;
  int TextRotationDegrees() const;

  // Menu commands (open their dialogs where they have one).
  void Font();
  void TextAlign(int tag); // 1 left, 2 centre, 3 right
  void WordWrap();         // toggles
  void TextRotation();
  void LineStyle();
  void Pattern(int tag); // 1 to 8
  void RepeatFormat();
  void GetStyles();
  void ToggleSnapToGrid();
  void ToggleEnlargeText();

  // What the dialogs' OK buttons apply.
  void ApplyFont(const FontChoice& choice);
  void ApplyWordWrap(bool wrap);
  void ApplyRotation(int tenths);
  void ApplyLineStyle(const LineStyleChoice& choice);
  void ApplyGetStyles(const GetStylesChoice& choice);

  // A click on a colour of the palette: the line colour (text included) or, with `fill`, the
  // fill colour of the selection, or the default colour when nothing is selected.
  void PaletteColour(TColour colour, bool fill);
  // "Scale to fit": the selected top-level elements (`selectionOnly`) or every element, scaled
  // about their common top-left corner as `request` asks; false when there is nothing to scale
  // (no elements, or elements without size).
  bool ScaleToFit(bool selectionOnly, ScaleRequest request);

private:
  bool HasSelection() const;
  // Every selected element that is not a group (group members included), once.
  void ForEachLeaf(const std::function<void(TChartElement&)>& fn);
  // Handles, group extents, command state and the modified mark after a change.
  void AfterFormat();
  void ApplyLineChoice(const LineStyleChoice& choice, TColour lineColour);

  ChartEditor& ed_;
};

} // namespace sylvoran
