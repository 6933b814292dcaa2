/*
 * Summarises the format of a selection for the Format menu, the line style dialog, the palette and
 * "Get styles". GatherSelectionFormat walks the top-level selected elements, down through groups.
 * It merges each leaf's line and fill format into one summary, and for texts also the font, word
 * wrap, alignment and rotation. It also notes curved lines, joins and a single selected text. The
 * other functions take that summary alone and work out the dialog preset, the palette colours and
 * which styles can be copied.
 */
#include "editor/SelectionFormat.h"

#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "editor/Describe.h"
#include "messages/Catalogue.h"

namespace sylvoran {

namespace {

struct Gatherer {
  SelectionFormat& f;
  bool wrapFound = false;
  bool alignFound = false;

  // For each text property, the first text that reports a value sets it and later texts merge into
  // it. Rotation is not merged: the last text that reports one wins.
  void Leaf(const TChartElement& e) {
    switch (e.Kind) {
    case ekBox:
    case ekLine:
    case ekArc:
    case ekText:
      e.MergeFormat(f.Format);
      break;
    default:
      break; // pictures have no line or fill format of their own
    }
    if (e.Kind != ekText) {
      return;
    }
    if (!f.HasFont) {
      f.HasFont = e.GetFontInfo(f.Font);
    } else {
      e.MergeFontInfo(f.Font);
    }
    if (!wrapFound) {
      bool wrap = false;
      if (e.GetWordWrap(wrap)) {
        wrapFound = true;
        f.WordWrap = wrap ? 1 : 0;
      }
    } else {
      e.MergeWordWrap(f.WordWrap);
    }
    if (!alignFound) {
      int a = 0;
      if (e.GetAlignment(a)) {
        alignFound = true;
        f.Alignment = a;
      }
    } else {
      e.MergeAlignment(f.Alignment);
    }
    int r = 0;
    if (e.GetRotation(r)) {
      f.Rotation = r;
    }
  }

  void Visit(const TChartElement& e) {
    if (e.Kind == ekGroup) {
      for (const auto& child : static_cast<const TChartGroup&>(e).Children) {
        Visit(*child);
      }
      return;
    }
    Leaf(e);
  }
};

bool HasJoinedEnds(const TChartElement& e) {
  if (!e.Joins.empty()) {
    return true;
  }
  if (e.Kind == ekLine) {
    // A line counts as joined when either of its ends is attached to an element.
    const auto& line = static_cast<const TChart1D&>(e);
    return line.StartElement || line.EndElement;
  }
  return false;
}

} // namespace

SelectionFormat GatherSelectionFormat(const Selection& selection) {
  SelectionFormat f;
  const std::vector<TChartElement*> top = TopLevelSelected(selection);
  f.TopCount = static_cast<int>(top.size());
  Gatherer g{f};
  for (const TChartElement* e : top) {
    g.Visit(*e);
    // Curved and straight lines are judged by top-level kind only, so lines inside a selected
    // group do not set these flags.
    if (e->Kind == ekArc) {
      f.HasCurvedLine = true;
    }
    if (e->Kind == ekArc || e->Kind == ekLine) {
      f.HasLineOrCurve = true;
    }
  }
  for (const TOutline* o : selection.SelectedOutlines) {
    // Only unattached outlines whose element has joins set the flag. One is enough.
    if (o && o->Element && !o->Attached && HasJoinedEnds(*o->Element)) {
      f.HasJoins = true;
      break;
    }
  }
  // Only exactly one top-level text gives SingleText, so a text inside a group does not.
  if (top.size() == 1 && top.front()->Kind == ekText) {
    f.SingleText = static_cast<TChartText*>(top.front());
  }
  return f;
}

LineStyleDialogState LineStylePreset(const SelectionFormat& f) {
  const TFormatSummary& s = f.Format;
  LineStyleDialogState d;
  // With both lines and boxes, the colour is shown only when the two agree and neither is mixed.
  // The style and width are shown only when neither pen is mixed and the two agree.
  if (s.HasLines && s.HasBoxes) {
    if (s.LineColour == s.BoxLineColour && s.LineColour != kMixedColour) {
      d.Record.Colour = s.LineColour;
    } else {
      d.ColourNone = true;
    }
    d.Mixed = s.LinePenMixed || s.BoxPenMixed || s.LineStyle != s.BoxLineStyle ||
              s.LineWidth != s.BoxLineWidth;
    if (!d.Mixed) {
      d.Record.Style = s.BoxLineStyle;
      d.Record.Width = s.BoxLineWidth;
    }
  } else if (s.HasLines || s.HasBoxes) {
    const TColour colour = s.HasLines ? s.LineColour : s.BoxLineColour;
    if (colour == kMixedColour) {
      d.ColourNone = true;
    } else {
      d.Record.Colour = colour;
    }
    d.Mixed = s.HasLines ? s.LinePenMixed : s.BoxPenMixed;
    if (!d.Mixed) {
      d.Record.Style = s.HasLines ? s.LineStyle : s.BoxLineStyle;
      d.Record.Width = s.HasLines ? s.LineWidth : s.BoxLineWidth;
    }
  } else {
    // With neither lines nor boxes, the dialog starts mixed with no colour.
    d.Mixed = true;
    d.ColourNone = true;
  }
  return d;
}

PaletteState SelectionPalette(const SelectionFormat& f, const LineStyleDialogState& preset) {
  const TFormatSummary& s = f.Format;
  PaletteState p;
  p.Caption = Catalogue::Current().Str(Str::SelectionColours);
  if (s.HasLines || s.HasBoxes) {
    if (s.HasBoxes && s.FillColour != kMixedColour) {
      p.Fill = s.FillColour;
    }
    if (!preset.ColourNone) {
      // The line swatch is shown only when texts in the selection share the preset's line colour.
      // A mixed text colour therefore hides it.
      const bool textDiffers = s.HasText && s.TextColour != preset.Record.Colour;
      if (!textDiffers) {
        p.Line = preset.Record.Colour;
      }
    }
  } else if (s.HasText && s.TextColour != kMixedColour) {
    p.Line = s.TextColour;
  }
  return p;
}

GetStylesOffer GetStylesAvailability(const SelectionFormat& f) {
  GetStylesOffer o;
  const TFontSummary& fs = f.Font;
  // The font can be copied only when a text gave one and nothing in it is mixed. That means a
  // non-empty name, a non-zero size, an unmixed colour, no style flag equal to 2 and a
  // non-negative charset.
  o.Font = f.HasFont && !fs.Name.isEmpty() && fs.Size != 0 && fs.Colour != kMixedColour &&
           fs.Regular != 2 && fs.Bold != 2 && fs.Italic != 2 && fs.BoldItalic != 2 &&
           fs.Underline != 2 && fs.StrikeOut != 2 && fs.Charset >= 0;
  o.Alignment = f.HasFont && f.Alignment >= 0 && f.Alignment != taMixed;
  o.WordWrap = f.WordWrap == 0 || f.WordWrap == 1;

  const TFormatSummary& s = f.Format;
  if (s.HasLines) {
    if (!s.LinePenMixed) {
      // A line pen that is not mixed is offered when boxes are absent or their pen is mixed.
      // Otherwise both pens must match. The offered values are always the lines'.
      if (!s.HasBoxes || s.BoxPenMixed) {
        o.LineStyle = true;
      } else {
        o.LineStyle = s.LineStyle == s.BoxLineStyle && s.LineWidth == s.BoxLineWidth;
      }
      o.LineStyleCode = s.LineStyle;
      o.LineWidth = s.LineWidth;
    }
  } else if (s.HasBoxes && !s.BoxPenMixed) {
    o.LineStyle = true;
    o.LineStyleCode = s.BoxLineStyle;
    o.LineWidth = s.BoxLineWidth;
  }
  if (s.HasLines) {
    if (s.LineColour != kMixedColour) {
      const bool boxColour = s.HasBoxes && s.BoxLineColour != kMixedColour;
      // The same rule applies to colour: a box colour is compared only when it is not mixed
      // itself.
      o.LineColour = !boxColour || s.BoxLineColour == s.LineColour;
      o.LineColourValue = s.LineColour;
    }
  } else if (s.HasBoxes && s.BoxLineColour != kMixedColour) {
    o.LineColour = true;
    o.LineColourValue = s.BoxLineColour;
  }
  // The pattern and fill colour come from boxes alone.
  o.Pattern = s.HasBoxes && !s.FillMixed;
  o.FillColour = s.HasBoxes && s.FillColour != kMixedColour;
  return o;
}

} // namespace sylvoran
