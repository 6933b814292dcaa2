/*
 * Carries out the Format and Options commands. Font, alignment, wrap and the line-side palette
 * colour go first to the in-place text editor when it is open. Otherwise a command changes the
 * top-level selection under one undo step, or, with nothing selected, the default in the
 * preferences. Selection changes use the element setters with the editor's EditContext and end in
 * AfterFormat, which refreshes group bounds, handles, the modified flag, the drawing and the
 * command states. Most format commands also store their value in the editor's RepeatFormat record
 * and enable that kind, which RepeatFormat replays later; dialog commands pass the user's answer
 * to a matching Apply method.
 */
#include "editor/FormatCommands.h"

#include "chart/ChartGroup.h"
#include "chart/ChartText.h"
#include "document/ChartDocument.h"
#include "editor/ChartEditor.h"
#include "editor/Describe.h"
#include "editor/EditorDialogs.h"
#include "messages/Catalogue.h"
#include "settings/Preferences.h"

namespace sylvoran {

namespace {

// Menu tag 2 is centre and 3 is right; any other tag, 1 included, is left.
int AlignmentOfTag(int tag) {
  switch (tag) {
  case 2:
    return taCentre;
  case 3:
    return taRight;
  default:
    return taLeft;
  }
}

TFontInfo EditorBaseFont(TextEditorPort& editor) {
  // While an existing text is edited and its font is untouched, the element's stored font is the
  // base. For a new text, or once the user has changed the font, the editor's own font is the
  // base.
  if (!editor.FontChanged() && editor.EditedText()) {
    return editor.EditedText()->Font;
  }
  return editor.Font();
}

} // namespace

bool FormatCommands::HasSelection() const {
  // An empty top-level selection sends commands to the preference defaults instead.
  return !TopLevelSelected(ed_.Sel()).empty();
}

void FormatCommands::ForEachLeaf(const std::function<void(TChartElement&)>& fn) {
  // Held in a std::function so the lambda can call itself. Groups are descended into and never
  // passed to fn, so fn sees only leaf elements at any depth of nesting.
  std::function<void(TChartElement&)> visit = [&](TChartElement& e) {
    if (e.Kind == ekGroup) {
      for (const auto& child : static_cast<TChartGroup&>(e).Children) {
        visit(*child);
      }
      return;
    }
    fn(e);
  };
  for (TChartElement* e : TopLevelSelected(ed_.Sel())) {
    visit(*e);
  }
}

void FormatCommands::AfterFormat() {
  // Group bounds are recomputed from the changed children before the handles are placed and the
  // area is redrawn.
  for (TChartElement* e : TopLevelSelected(ed_.Sel())) {
    if (e->Kind == ekGroup) {
      static_cast<TChartGroup*>(e)->CalcGroupBounds();
    }
  }
  ed_.PlaceSingleHandles();
  ed_.SetModified();
  ed_.Host().InvalidateDrawingArea();
  ed_.RefreshCommands();
}

// ---------------------------------------------------------------- font

FontChoice FormatCommands::FontDialogStart() const {
  TextEditorPort* editor = ed_.TextEditor();
  // An open editor takes precedence: its base font is offered with every attribute chosen.
  if (editor && editor->IsOpen()) {
    return FontChoiceFromFont(EditorBaseFont(*editor));
  }
  const TFontInfo defaults = FontInfoFromSetting(ed_.Prefs().DefaultTextFont);
  if (!HasSelection()) {
    FontChoice c = FontChoiceFromFont(defaults);
    c.ShowEffects = true;
    return c;
  }
  const SelectionFormat f = GatherSelectionFormat(ed_.Sel());
  // When the gathered format has no font, the default font is offered instead.
  return f.HasFont ? FontChoiceFromSummary(f.Font) : FontChoiceFromFont(defaults);
}

void FormatCommands::Font() {
  if (!ed_.Dialogs()) {
    return;
  }
  // Without a dialog service, or when the dialog is cancelled, nothing changes.
  if (const std::optional<FontChoice> choice = ed_.Dialogs()->ChooseFont(FontDialogStart())) {
    ApplyFont(*choice);
  }
}

void FormatCommands::ApplyFont(const FontChoice& choice) {
  TextEditorPort* editor = ed_.TextEditor();
  // In the editor the choice lands on the editor's font. The early return skips the repeat record,
  // which keeps its previous font.
  if (editor && editor->IsOpen()) {
    editor->SetFont(ApplyFontChoice(EditorBaseFont(*editor), choice));
    ed_.RefreshCommands();
    return;
  }
  if (!HasSelection()) {
    Preferences& p = ed_.Prefs();
    // The default is round-tripped through TFontInfo so that ApplyFontChoice can be reused; its
    // style is cut to four bits on the way.
    p.DefaultTextFont =
        FontSettingFromInfo(ApplyFontChoice(FontInfoFromSetting(p.DefaultTextFont), choice));
  } else {
    ed_.RecordUndo(uaFont, DescribeSelection(ed_.Sel()));
    const EditContext ctx = ed_.Context();
    // Attributes left open keep each text's own value.
    ForEachLeaf([&](TChartElement& e) {
      if (e.Kind == ekText) {
        e.SetFont(ctx, ApplyFontChoice(static_cast<TChartText&>(e).Font, choice));
      }
    });
    AfterFormat();
  }
  ed_.Repeat().Font = choice;
  ed_.EnableLastFormat(rkFont);
}

// ---------------------------------------------------------------- alignment and wrap

void FormatCommands::TextAlign(int tag) {
  const int alignment = AlignmentOfTag(tag);
  TextEditorPort* editor = ed_.TextEditor();
  if (editor && editor->IsOpen()) {
    editor->SetAlignment(alignment);
  } else if (HasSelection()) {
    ed_.RecordUndo(uaTextAlign, DescribeSelection(ed_.Sel()));
    const EditContext ctx = ed_.Context();
    // Alignment is set on top-level elements, groups included, whereas the font is applied leaf by
    // leaf.
    for (TChartElement* e : TopLevelSelected(ed_.Sel())) {
      e->SetAlignment(ctx, alignment);
    }
    AfterFormat();
  } else {
    ed_.Prefs().DefaultAlignment = static_cast<sylvoran::TextAlign>(alignment);
  }
  ed_.Repeat().Alignment = alignment;
  ed_.EnableLastFormat(rkTextAlign);
}

void FormatCommands::WordWrap() {
  // Toggles: the new state is the opposite of the check mark that ComputeStates currently gives
  // Word wrap.
  ApplyWordWrap(!ed_.ComputeStates()[Cmd::WordWrap].Checked);
}

void FormatCommands::ApplyWordWrap(bool wrap) {
  TextEditorPort* editor = ed_.TextEditor();
  if (editor && editor->IsOpen()) {
    editor->SetWrap(wrap);
  } else if (HasSelection()) {
    ed_.RecordUndo(uaWrap, DescribeSelection(ed_.Sel()));
    const EditContext ctx = ed_.Context();
    for (TChartElement* e : TopLevelSelected(ed_.Sel())) {
      e->SetWordWrap(ctx, wrap);
    }
    AfterFormat();
  } else {
    ed_.Prefs().DefaultWordWrap = wrap;
  }
  ed_.Repeat().Wrap = wrap;
  ed_.EnableLastFormat(rkWrap);
}

// ---------------------------------------------------------------- rotation

QString FormatCommands::TextRotationCaption() const {
  const Catalogue& cat = Catalogue::Current();
  return HasSelection() ? cat.Str(Str::TextRotation) : cat.Str(Str::TextRotationDefault);
}

int FormatCommands::TextRotationDegrees() const {
  if (HasSelection()) {
    const SelectionFormat f = GatherSelectionFormat(ed_.Sel());
    // When the gathered format has no rotation, the dialog starts at 0.
    return RotationToDialogDegrees(f.Rotation.value_or(0));
  }
  return RotationToDialogDegrees(ed_.Prefs().DefaultRotation);
}

void FormatCommands::TextRotation() {
  if (!ed_.Dialogs()) {
    return;
  }
  if (const std::optional<int> degrees =
          ed_.Dialogs()->ChooseTextRotation(TextRotationCaption(), TextRotationDegrees())) {
    // The dialog angle is converted back to tenths: 90 becomes 2700.
    ApplyRotation(RotationFromDialogDegrees(*degrees));
  }
}

void FormatCommands::ApplyRotation(int tenths) {
  // Rotation has no in-place editor branch; it always goes to the selection or to the default.
  if (HasSelection()) {
    ed_.RecordUndo(uaRotate, DescribeSelection(ed_.Sel()));
    const EditContext ctx = ed_.Context();
    for (TChartElement* e : TopLevelSelected(ed_.Sel())) {
      e->SetRotation(ctx, tenths);
    }
    AfterFormat();
  } else {
    // Only the default is normalized; the element setter and the repeat record receive the raw
    // tenths.
    ed_.Prefs().DefaultRotation = NormalizeRotation(tenths);
  }
  ed_.Repeat().Rotation = tenths;
  ed_.EnableLastFormat(rkRotate);
}

// ---------------------------------------------------------------- line style

QString FormatCommands::LineStyleCaption() const {
  return HasSelection() ? Catalogue::Current().Msg(Msg::SelectionLineStyle).Message
                        : Catalogue::Current().Str(Str::DefaultLineStyle);
}

void FormatCommands::LineStyle() {
  if (!ed_.Dialogs()) {
    return;
  }
  // The preset comes from the same state computation that drives the menus.
  const LineStyleDialogState preset = ed_.ComputeStates().LineStylePreset;
  if (const std::optional<LineStyleChoice> choice =
          ed_.Dialogs()->ChooseLineStyle(LineStyleCaption(), preset)) {
    ApplyLineStyle(*choice);
  }
}

void FormatCommands::ApplyLineChoice(const LineStyleChoice& c, TColour lineColour) {
  const EditContext ctx = ed_.Context();
  // Only what the user changed is applied; the rest stays as each element has it.
  ForEachLeaf([&](TChartElement& e) {
    if (c.Style || c.Width) {
      // Open fields fall back per element: a choice of width 3 alone keeps each element's pen
      // style and sets its width to 3.
      e.SetLineStyle(ctx, c.Style.value_or(e.Pen.Style), c.Width.value_or(e.Pen.Width));
    }
    if (c.Colour) {
      // The lineColour argument is written, not c.Colour, which only acts as the switch. This lets
      // RepeatFormat pass the palette colour it stored.
      e.SetLineColour(ctx, lineColour, true);
    }
  });
}

void FormatCommands::ApplyLineStyle(const LineStyleChoice& c) {
  if (!c.Any()) {
    return; // OK without a change
  }
  if (c.Colour) {
    // A chosen colour also becomes the palette's line colour and the repeat line colour, even when
    // only the defaults change.
    ed_.Window().SetPaletteLineColour(*c.Colour);
    ed_.Repeat().LineColour = *c.Colour;
  }
  if (HasSelection()) {
    ed_.RecordUndo(uaStyle, DescribeSelection(ed_.Sel()));
    // kBlack is never written: without a chosen colour, ApplyLineChoice does not use the colour
    // argument.
    ApplyLineChoice(c, c.Colour.value_or(kBlack));
    AfterFormat();
  } else {
    LineStyleSetting& d = ed_.Prefs().DefaultLineStyle;
    if (c.Style) {
      d.Style = *c.Style;
    }
    if (c.Width) {
      d.Width = *c.Width;
    }
    if (c.Colour) {
      d.Colour = *c.Colour;
    }
  }
  ed_.Repeat().Line = c;
  // When the colour was changed, Repeat format reapplies the colour as well.
  ed_.EnableLastFormat(c.Colour ? rkStyleColour : rkStyle);
}

// ---------------------------------------------------------------- pattern

void FormatCommands::Pattern(int tag) {
  // Tags outside 1 to 8 are ignored.
  if (tag < 1 || tag > 8) {
    return;
  }
  const uint8_t style = PatternFromTag(tag);
  if (HasSelection()) {
    ed_.RecordUndo(uaPattern, DescribeSelection(ed_.Sel()));
    const EditContext ctx = ed_.Context();
    for (TChartElement* e : TopLevelSelected(ed_.Sel())) {
      e->SetFillPattern(ctx, style);
    }
    AfterFormat();
  } else {
    // The default keeps the menu tag, whereas the elements and the repeat record take the brush
    // style.
    ed_.Prefs().DefaultFillPattern = tag;
    ed_.Prefs().ImportSetupName.clear(); // the loaded import profile no longer matches
  }
  ed_.Repeat().Pattern = style;
  ed_.EnableLastFormat(rkPattern);
}

// ---------------------------------------------------------------- repeat format

void FormatCommands::RepeatFormat() {
  // Works on a copy of the record. Every kind is replayed under one uaFormat undo step; without a
  // kind or a selection nothing happens.
  const ::sylvoran::RepeatFormat r = ed_.Repeat();
  if (r.Kind == rkNone || !HasSelection()) {
    return;
  }
  ed_.RecordUndo(uaFormat, DescribeSelection(ed_.Sel()));
  const EditContext ctx = ed_.Context();
  const std::vector<TChartElement*> top = TopLevelSelected(ed_.Sel());
  switch (r.Kind) {
  case rkFont:
    // Font is replayed leaf by leaf, as in ApplyFont; the other kinds act on top-level elements.
    ForEachLeaf([&](TChartElement& e) {
      if (e.Kind == ekText) {
        e.SetFont(ctx, ApplyFontChoice(static_cast<TChartText&>(e).Font, r.Font));
      }
    });
    break;
  case rkTextAlign:
    for (TChartElement* e : top) {
      e->SetAlignment(ctx, r.Alignment);
    }
    break;
  case rkWrap:
    for (TChartElement* e : top) {
      e->SetWordWrap(ctx, r.Wrap);
    }
    break;
  case rkStyle: {
    LineStyleChoice c = r.Line;
    // rkStyle replays only style and width; rkStyleColour below also sets the stored palette line
    // colour.
    c.Colour.reset();
    ApplyLineChoice(c, r.LineColour);
    break;
  }
  case rkStyleColour: {
    LineStyleChoice c = r.Line;
    c.Colour = r.LineColour;
    ApplyLineChoice(c, r.LineColour);
    break;
  }
  case rkPattern:
    for (TChartElement* e : top) {
      e->SetFillPattern(ctx, r.Pattern);
    }
    break;
  case rkLineColour:
    for (TChartElement* e : top) {
      e->SetLineColour(ctx, r.LineColour, false);
    }
    break;
  case rkFillColour:
    for (TChartElement* e : top) {
      e->SetFillColour(ctx, r.FillColour);
    }
    break;
  case rkRotate:
    for (TChartElement* e : top) {
      e->SetRotation(ctx, r.Rotation);
    }
    break;
  default:
    break;
  }
  AfterFormat();
}

// ---------------------------------------------------------------- get styles

void FormatCommands::GetStyles() {
  if (!ed_.Dialogs() || !HasSelection()) {
    return;
  }
  const GetStylesOffer offer = GetStylesAvailability(GatherSelectionFormat(ed_.Sel()));
  if (const std::optional<GetStylesChoice> choice = ed_.Dialogs()->ChooseStylesToGet(offer)) {
    ApplyGetStyles(*choice);
  }
}

void FormatCommands::ApplyGetStyles(const GetStylesChoice& c) {
  // The format and offer are gathered again, so a ticked box for a value the selection does not
  // offer is ignored.
  const SelectionFormat f = GatherSelectionFormat(ed_.Sel());
  const GetStylesOffer offer = GetStylesAvailability(f);
  Preferences& p = ed_.Prefs();
  if (c.Font && offer.Font) {
    FontSetting& font = p.DefaultTextFont;
    font.Name = f.Font.Name;
    font.Size = f.Font.Size;
    font.Colour = f.Font.Colour;
    uint8_t style = 0;
    // A style bit is set when any text has it, so one bold and one italic text give bold and
    // italic together. Underline and strike-out need the value 1.
    if (f.Font.Bold != 0 || f.Font.BoldItalic != 0) {
      style |= FontSetting::Bold;
    }
    if (f.Font.Italic != 0 || f.Font.BoldItalic != 0) {
      style |= FontSetting::Italic;
    }
    if (f.Font.Underline == 1) {
      style |= FontSetting::Underline;
    }
    if (f.Font.StrikeOut == 1) {
      style |= FontSetting::StrikeOut;
    }
    font.Style = style;
    font.Charset = f.Font.Charset;
  }
  if (c.Alignment && offer.Alignment) {
    p.DefaultAlignment = static_cast<sylvoran::TextAlign>(f.Alignment);
  }
  if (c.WordWrap && offer.WordWrap) {
    p.DefaultWordWrap = f.WordWrap == 1;
  }
  if (c.LineStyle && offer.LineStyle) {
    p.DefaultLineStyle.Style = offer.LineStyleCode;
    p.DefaultLineStyle.Width = offer.LineWidth;
  }
  if (c.LineColour && offer.LineColour) {
    p.DefaultLineStyle.Colour = offer.LineColourValue;
  }
  if (c.Pattern && offer.Pattern) {
    p.DefaultFillPattern = TagFromPattern(f.Format.FillPattern);
  }
  if (c.FillColour && offer.FillColour) {
    p.DefaultFillColour = f.Format.FillColour;
  }
  // Only preferences change here, so there is no undo step and no AfterFormat.
  ed_.RefreshCommands();
}

// ---------------------------------------------------------------- options

void FormatCommands::ToggleSnapToGrid() {
  ed_.Prefs().GridOn = !ed_.Prefs().GridOn;
  ed_.Host().InvalidateDrawingArea();
  ed_.RefreshCommands();
}

void FormatCommands::ToggleEnlargeText() {
  ed_.Prefs().EnlargeText = !ed_.Prefs().EnlargeText;
  if (!ed_.Prefs().EnlargeText) {
    // Turning enlargement off also hides an enlarged text that is already shown.
    ed_.HideEnlarged();
  }
  ed_.RefreshCommands();
}

// ---------------------------------------------------------------- palette and scaling

void FormatCommands::PaletteColour(TColour colour, bool fill) {
  TextEditorPort* editor = ed_.TextEditor();
  // A line colour with the editor open colours the editor's font. A fill colour ignores the editor
  // and goes to the selection or the defaults.
  if (!fill && editor && editor->IsOpen()) {
    TFontInfo font = editor->Font();
    font.Colour = colour;
    editor->SetFont(font);
  } else if (HasSelection()) {
    ed_.RecordUndo(uaColour, DescribeSelection(ed_.Sel()));
    const EditContext ctx = ed_.Context();
    for (TChartElement* e : TopLevelSelected(ed_.Sel())) {
      if (fill) {
        e->SetFillColour(ctx, colour);
      } else {
        e->SetLineColour(ctx, colour, false);
      }
    }
    AfterFormat();
  } else {
    if (fill) {
      ed_.Prefs().DefaultFillColour = colour;
    } else {
      ed_.Prefs().DefaultLineStyle.Colour = colour;
    }
    ed_.Prefs().ImportSetupName.clear(); // the loaded import profile no longer matches
    ed_.RefreshCommands();
  }
  // In every branch the colour becomes the repeat value; a line colour also updates the palette.
  if (fill) {
    ed_.Repeat().FillColour = colour;
    ed_.EnableLastFormat(rkFillColour);
  } else {
    ed_.Repeat().LineColour = colour;
    ed_.Window().SetPaletteLineColour(colour);
    ed_.EnableLastFormat(rkLineColour);
  }
}

bool FormatCommands::ScaleToFit(bool selectionOnly, ScaleRequest request) {
  const std::vector<TChartElement*> set =
      SelectedOrAll(selectionOnly, TopLevelSelected(ed_.Sel()), &ed_.Document());
  const std::optional<ChartRect> bounds = BoundsOf(set);
  // An empty set has no bounds. This check and the factor check below both return false before any
  // undo step is recorded.
  if (!bounds) {
    return false;
  }
  const ChartRect r = *bounds;
  request.Extent = r;
  const std::optional<ScaleFactors> f = ScaleToFitFactors(request);
  if (!f) {
    return false;
  }
  ed_.RecordUndo(uaScale, QString());
  const EditContext ctx = ed_.Context();
  for (TChartElement* e : set) {
    // Each element is scaled with the bounds' top-left corner passed as the point to scale about.
    e->ScaleAbout(ctx, r.Left, r.Top, f->X, f->Y);
  }
  AfterFormat();
  return true;
}

} // namespace sylvoran
