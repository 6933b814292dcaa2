/*
 * Reads the styles a selection of chart elements has in common and copies the chosen ones into the
 * import options. For font, alignment and wrap, ReadSelectionStyles seeds the value from the first
 * element that reports it and lets each later element merge into it, so any disagreement leaves a
 * mixed marker. Only values that come out unmixed are offered. ApplySelectionStyles then copies
 * each offered style into the option fields ticked in the choice.
 */
#include "treeimport/SelectionStyles.h"

#include "chart/ChartElement.h"

namespace sylvoran {

TSelectionStyles ReadSelectionStyles(const std::vector<const TChartElement*>& selection) {
  TSelectionStyles s;
  TFontSummary font;
  bool fontFound = false;
  int alignment = taMixed;
  bool alignmentFound = false;
  // Wrap uses 0 for off and 1 for on; any other value, including the starting 2, is treated as
  // mixed or unknown.
  int wrap = 2;
  bool wrapFound = false;
  TFormatSummary format;
  for (const TChartElement* e : selection) {
    // Elements that report no font are passed over until one seeds the summary; after that every
    // element merges in.
    if (!fontFound)
      fontFound = e->GetFontInfo(font);
    else
      e->MergeFontInfo(font);
    if (!alignmentFound)
      alignmentFound = e->GetAlignment(alignment);
    else
      e->MergeAlignment(alignment);
    bool flag = false;
    if (!wrapFound) {
      if (e->GetWordWrap(flag)) {
        wrapFound = true;
        wrap = flag ? 1 : 0;
      }
    } else {
      e->MergeWordWrap(wrap);
    }
    // Format has no seed step: every element merges into it, and its own HasLines and HasBoxes
    // flags decide below whether lines or boxes are offered.
    e->MergeFormat(format);
  }
  const auto unmixed = [](int v) { return v == 0 || v == 1; };
  // A font is offered only when name, size, colour, charset and every style flag agree; Regular
  // must also be unmixed, though it sets no style bit.
  if (fontFound && !font.Name.isEmpty() && font.Size != 0 && font.Colour != kMixedColour &&
      unmixed(font.Regular) && unmixed(font.Bold) && unmixed(font.Italic) &&
      unmixed(font.BoldItalic) && unmixed(font.Underline) && unmixed(font.StrikeOut) &&
      font.Charset >= 0) {
    s.HasFont = true;
    s.Font.Name = font.Name;
    s.Font.Size = font.Size;
    s.Font.Colour = font.Colour;
    s.Font.Charset = font.Charset;
    uint8_t style = 0;
    // A BoldItalic of 1 sets both bits: Bold 0, Italic 0, BoldItalic 1 gives Bold|Italic.
    if (font.Bold == 1 || font.BoldItalic == 1)
      style |= FontSetting::Bold;
    if (font.Italic == 1 || font.BoldItalic == 1)
      style |= FontSetting::Italic;
    if (font.Underline == 1)
      style |= FontSetting::Underline;
    if (font.StrikeOut == 1)
      style |= FontSetting::StrikeOut;
    s.Font.Style = style;
  }
  if (alignmentFound && alignment != taMixed) {
    s.HasAlignment = true;
    // Any alignment other than taRight or taCentre maps to Left.
    s.Alignment = alignment == taRight    ? TextAlign::Right
                  : alignment == taCentre ? TextAlign::Centre
                                          : TextAlign::Left;
  }
  if (wrapFound && unmixed(wrap)) {
    s.HasWordWrap = true;
    s.WordWrap = wrap == 1;
  }
  if (format.HasLines && !format.LinePenMixed && format.LineColour != kMixedColour) {
    s.HasLine = true;
    s.Line = {format.LineStyle, format.LineWidth, format.LineColour};
  }
  if (format.HasBoxes && !format.BoxPenMixed && !format.FillMixed &&
      format.BoxLineColour != kMixedColour && format.FillColour != kMixedColour) {
    s.HasBox = true;
    s.BoxLine = {format.BoxLineStyle, format.BoxLineWidth, format.BoxLineColour};
    s.FillColour = format.FillColour;
    s.BoxPattern = TagFromPattern(format.FillPattern);
  }
  return s;
}

// A ticked box whose style the selection does not offer copies nothing, so the options keep their
// current values rather than the defaults in styles.
void ApplySelectionStyles(const TSelectionStyles& styles, const TStyleChoice& choice,
                          ImportOptions& options) {
  if (styles.HasFont) {
    if (choice.NamesFont)
      options.NamesFont = styles.Font;
    if (choice.DetailsFont)
      options.DetailsFont = styles.Font;
    if (choice.MarriageFont)
      options.MarriageFont = styles.Font;
  }
  if (styles.HasAlignment && choice.Alignment)
    options.Alignment = styles.Alignment;
  if (styles.HasWordWrap && choice.WordWrap)
    options.WordWrap = styles.WordWrap;
  if (styles.HasLine) {
    if (choice.NormalLine)
      options.NormalLine = styles.Line;
    if (choice.MarriageLine)
      options.MarriageLine = styles.Line;
    if (choice.ProbableLine)
      options.ProbableLine = styles.Line;
  }
  if (styles.HasBox && choice.Box) {
    options.BoxLine = styles.BoxLine;
    options.BoxColour = styles.FillColour;
    options.BoxPattern = styles.BoxPattern;
  }
}

} // namespace sylvoran
