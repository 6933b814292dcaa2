/*
 * Works out, in one call to UpdateCommandStates, the state of every command: whether it is
 * enabled, checked or shown in the pop-up menu, plus its captions, the palette, the line-style
 * preset and the status text. All items start enabled. Then one of two branches applies. When the
 * in-place text editor is open, file and chart commands are locked and the rest take their flags
 * from the editor. Otherwise the chart's undo captions, the gathered selection format and the
 * clipboard decide. Rules for every state follow. Pop-up visibility is set last because it copies
 * the final Enabled flags.
 */
#include "editor/CommandStates.h"

#include "document/ChartDocument.h"
#include "editor/FormatChoices.h"
#include "messages/Catalogue.h"

#include <initializer_list>

namespace sylvoran {

namespace {

// A caption such as "Undo: " + what it undoes; with nothing after it the prefix loses its
// trailing colon and blanks, so that no item reads "Undo:".
QString CaptionWith(const QString& prefix, const QString& what) {
  // Example: the prefix "Undo: " with "move" gives "Undo: move". With an empty `what`, the loop
  // below strips the trailing blank and colon, which leaves "Undo".
  if (!what.isEmpty()) {
    return prefix + what;
  }
  qsizetype end = prefix.size();
  // Walks back over any mix of trailing blanks and colons, so a prefix made only of them becomes
  // an empty string.
  while (end > 0 && (prefix.at(end - 1).isSpace() || prefix.at(end - 1) == QLatin1Char(':'))) {
    --end;
  }
  return prefix.left(end);
}

// Items the in-place editor disables and the chart states enable again.
constexpr Cmd kEditorLocked[] = {
    Cmd::RecentFiles,
    Cmd::DescendantTree,
    Cmd::AncestralTree,
    Cmd::WheelChart,
    Cmd::PdfFile,
    Cmd::ImportMenu,
    Cmd::ExportMenu,
    Cmd::Print,
    Cmd::PageSetup,
    Cmd::PrintSetup,
    Cmd::PreviousImport,
    Cmd::ImageFromFile,
    Cmd::ImageFromScanner,
    Cmd::Open,
    Cmd::New,
    Cmd::Save,
    Cmd::SaveAs,
    Cmd::RepeatFormat,
    Cmd::Preferences,
    Cmd::CustomiseButtonBar,
    Cmd::CustomisePopup,
};

// Commands that need no text editor and are off while it is open.
constexpr Cmd kOffWhileEditing[] = {
    Cmd::Metafile,   Cmd::Bitmap,      Cmd::SvgFile,       Cmd::EditText, Cmd::UpdateText,
    Cmd::ScaleToFit, Cmd::Group,       Cmd::Ungroup,       Cmd::Unjoin,   Cmd::DatabaseLink,
    Cmd::LineStyle,  Cmd::PatternMenu, Cmd::PrepareToSend, Cmd::FindText, Cmd::GetStyles,
};

// The pop-up twins that are shown exactly when their main item is enabled.
constexpr Cmd kPopupFollowsEnabled[] = {
    Cmd::Cut,           Cmd::Copy,         Cmd::Paste,
    Cmd::Delete,        Cmd::SelectAll,    Cmd::Group,
    Cmd::Ungroup,       Cmd::Unjoin,       Cmd::EditText,
    Cmd::DatabaseLink,  Cmd::SendToBack,   Cmd::BringToFront,
    Cmd::SendBackward,  Cmd::BringForward, Cmd::AlignLeft,
    Cmd::AlignCentre,   Cmd::AlignRight,   Cmd::AlignTop,
    Cmd::AlignMiddle,   Cmd::AlignBottom,  Cmd::SpaceHorizontal,
    Cmd::SpaceVertical, Cmd::CentreArcs,   Cmd::Undo,
    Cmd::Redo,          Cmd::RepeatFormat,
};

// Writes the same flag to each listed command. A later write to the same command wins, so the
// order of calls decides.
void SetEnabled(CommandStates& s, std::initializer_list<Cmd> ids, bool on) {
  for (Cmd id : ids) {
    s[id].Enabled = on;
  }
}

// Keeps CheckedPattern and the eight pattern items in step. Only the tag equal to checkedTag is
// checked, so 0 or any value outside 1 to 8 leaves none checked.
void SetPatternItems(CommandStates& s, int checkedTag, bool enabled) {
  s.CheckedPattern = checkedTag;
  for (int tag = 1; tag <= 8; ++tag) {
    CommandState& item = s[CommandOfPatternTag(tag)];
    item.Enabled = enabled;
    item.Checked = tag == checkedTag;
  }
}

// At most one of the three is checked: taLeft, taCentre or taRight checks its item, and any other
// value leaves all three unchecked.
void SetAlignChecks(CommandStates& s, int alignment) {
  s[Cmd::TextAlignLeft].Checked = alignment == taLeft;
  s[Cmd::TextAlignCentre].Checked = alignment == taCentre;
  s[Cmd::TextAlignRight].Checked = alignment == taRight;
}

} // namespace

CommandStates UpdateCommandStates(const ChartDocument& doc, const Selection& selection,
                                  const EditorStatus& ed, const CommandEnvironment& env) {
  const Catalogue& cat = Catalogue::Current();
  CommandStates s;
  for (size_t i = 0; i < kCommandCount; ++i) {
    s.Items[i].Enabled = true; // what no rule below restricts is available
  }

  // count, the format's TopCount, decides Group and alignment (more than 1), even spacing (more
  // than 2) and everything that needs a selection (more than 0).
  const SelectionFormat format = GatherSelectionFormat(selection);
  const int count = format.TopCount;
  const bool any = count > 0;
  const bool chartEmpty = doc.Elements().empty();

  // Format commands that always act (on the selection, or on the defaults).
  SetEnabled(s,
             {Cmd::Font, Cmd::TextAlignLeft, Cmd::TextAlignCentre, Cmd::TextAlignRight,
              Cmd::WordWrap, Cmd::TextRotation},
             true);

  // Both branches run after the format commands are forced on, and neither turns them off, so
  // Font, text alignment, word wrap and rotation stay enabled in every state.
  if (ed.TextEditorOpen) {
    // a. The in-place editor is open.
    for (Cmd id : kEditorLocked) {
      s[id].Enabled = false;
    }
    for (Cmd id : kOffWhileEditing) {
      s[id].Enabled = false;
    }
    // Undo reflects only whether the editor can undo typing. Redo and UndoHistory are off whatever
    // the document's history holds.
    s[Cmd::Undo].Enabled = ed.EditorCanUndo;
    s[Cmd::Redo].Enabled = false;
    s[Cmd::UndoHistory].Enabled = false;
    // Delete stays on while editing because it goes to the editor's delete key.
    s[Cmd::Delete].Enabled = true;
    s[Cmd::SelectAll].Enabled = ed.EditorHasText;
    s[Cmd::Cut].Enabled = ed.EditorHasSelection;
    s[Cmd::Copy].Enabled = ed.EditorHasSelection;
    // Only text on the clipboard enables Paste here. The chart state also accepts the program's
    // own elements and pictures.
    s[Cmd::Paste].Enabled = env.ClipboardHasText;
    // The editor works on its own text: the chart's selection is empty meanwhile.
    SetEnabled(s, {Cmd::SendToBack, Cmd::BringToFront, Cmd::SendBackward, Cmd::BringForward},
               false);
    // Pattern items are disabled and unchecked, and CheckedPattern becomes 0.
    SetPatternItems(s, 0, false);
    s[Cmd::WordWrap].Checked = ed.EditorWrap;
    SetAlignChecks(s, ed.EditorAlignment);
    // The palette shows the editor's font colour as its line colour. The fill keeps the default of
    // a fresh CommandStates.
    s.Palette.Caption = cat.Str(Str::SelectionColours);
    s.Palette.Line = ed.EditorFontColour;
  } else {
    // b and c: a chart state.
    s[Cmd::PreviousImport].Enabled = env.HasPreviousImport;
    // An empty caption or hint keeps the item's fixed text.
    s[Cmd::PreviousImport].Caption = env.PreviousImportCaption;
    s[Cmd::PreviousImport].Hint = env.PreviousImportHint;
    // Save is offered only for a modified document.
    s[Cmd::Save].Enabled = doc.Modified;
    // No rule in this branch has touched PrepareToSend yet, so it still holds the initial true and
    // UpdateText is enabled in every chart state.
    s[Cmd::UpdateText].Enabled = s[Cmd::PrepareToSend].Enabled;
    const QString undo = doc.UndoCaption();
    const QString redo = doc.RedoCaption();
    // An empty caption from the document means there is no step on that side. UndoHistory needs a
    // step on either side.
    s[Cmd::Undo].Enabled = !undo.isEmpty();
    s[Cmd::Redo].Enabled = !redo.isEmpty();
    s[Cmd::UndoHistory].Enabled = !undo.isEmpty() || !redo.isEmpty();
    // Menu caption and hint use different catalogue prefixes. CaptionWith trims both when there is
    // no step, so neither ends in a dangling colon.
    s[Cmd::Undo].Caption = CaptionWith(cat.Str(Str::UndoMenu), undo);
    s[Cmd::Undo].Hint = CaptionWith(cat.Str(Str::Undo), undo);
    s[Cmd::Redo].Caption = CaptionWith(cat.Str(Str::RedoMenu), redo);
    s[Cmd::Redo].Hint = CaptionWith(cat.Str(Str::Redo), redo);

    // EditText and DatabaseLink need format.SingleText to be set.
    const bool oneText = format.SingleText != nullptr;
    s[Cmd::EditText].Enabled = oneText;
    s[Cmd::DatabaseLink].Enabled = oneText;
    // Arranging, deleting, the clipboard and the picture exports need at least one selected
    // element.
    SetEnabled(s,
               {Cmd::SendToBack, Cmd::BringToFront, Cmd::SendBackward, Cmd::BringForward,
                Cmd::Delete, Cmd::Cut, Cmd::Copy, Cmd::Metafile, Cmd::Bitmap, Cmd::SvgFile},
               any);
    // These two depend on the chart having elements, not on the selection.
    s[Cmd::SelectAll].Enabled = !chartEmpty;
    s[Cmd::ScaleToFit].Enabled = !chartEmpty;
    // Any of the three clipboard formats enables Paste.
    s[Cmd::Paste].Enabled =
        env.ClipboardHasChart || env.ClipboardHasText || env.ClipboardHasPicture;
    s[Cmd::Group].Enabled = count > 1;
    // Ungroup reads the selection's group count rather than the gathered format.
    s[Cmd::Ungroup].Enabled = selection.SelectedGroupCount > 0;
    s[Cmd::Unjoin].Enabled = format.HasJoins;
    s[Cmd::LineStyle].Enabled = true;
    s[Cmd::PatternMenu].Enabled = true;
    // Repeating a format needs both a selection and a remembered kind. rkNone leaves it off.
    s[Cmd::RepeatFormat].Enabled = any && ed.RepeatKind != rkNone;

    if (any) {
      // The gathered format drives the palette, the line-style preset and the checks.
      s.Format = format;
      s.LineStylePreset = LineStylePreset(format);
      s.Palette = SelectionPalette(format, s.LineStylePreset);
      // A pattern is checked only when boxes are selected and all share one fill. With mixed fills
      // or no boxes, 0 is passed and no pattern is checked, yet the items stay enabled.
      SetPatternItems(s,
                      format.Format.HasBoxes && !format.Format.FillMixed
                          ? TagFromPattern(format.Format.FillPattern)
                          : 0,
                      true);
      // WordWrap is an int here: only 1 checks the item.
      s[Cmd::WordWrap].Checked = format.WordWrap == 1;
      SetAlignChecks(s, format.Alignment);
      s[Cmd::GetStyles].Enabled = true;
    } else {
      // With nothing selected, the palette, pattern, line style and text checks show the defaults
      // for new elements, and GetStyles is off.
      s.Palette.Caption = cat.Str(Str::DefaultColours);
      s.Palette.Fill = ed.DefaultFillColour;
      s.Palette.Line = ed.DefaultLineStyle.Colour;
      SetPatternItems(s, ed.DefaultFillPattern, true);
      s.LineStylePreset.Record = ed.DefaultLineStyle;
      s.LineStylePreset.Mixed = false;
      s[Cmd::WordWrap].Checked = ed.DefaultWordWrap;
      SetAlignChecks(s, ed.DefaultAlignment);
      s[Cmd::GetStyles].Enabled = false;
    }
  }

  // In every state.
  const bool align = count > 1;
  // Aligning needs two elements, the first being the reference. Even spacing needs three, since
  // the outermost two do not move.
  SetEnabled(s,
             {Cmd::AlignLeft, Cmd::AlignCentre, Cmd::AlignRight, Cmd::AlignTop, Cmd::AlignMiddle,
              Cmd::AlignBottom},
             align);
  SetEnabled(s, {Cmd::SpaceHorizontal, Cmd::SpaceVertical}, count > 2);
  // Centring arcs needs a curved line to centre on.
  s[Cmd::CentreArcs].Enabled = align && format.HasCurvedLine;
  // Both submenus need a selection to be enabled.
  s[Cmd::AlignMenu].Enabled = any;
  s[Cmd::FormatMenu].Enabled = any;

  // The caption is rebuilt on every call by appending RepeatCaptionWord's word directly to the
  // catalogue prefix.
  s[Cmd::RepeatFormat].Caption = cat.Str(Str::RepeatMenu) + RepeatCaptionWord(ed.RepeatKind);

  // Tools 0 to 8 each map to a command, and only the current tool is checked. A Tool outside that
  // range checks none.
  for (int tool = 0; tool <= 8; ++tool) {
    s[CommandOfTool(tool)].Checked = tool == ed.Tool;
  }
  // The page tool needs page breaks shown.
  s[Cmd::ToolSelectPages].Enabled = env.PageBreaksShown;
  // Without a printer there is nothing to print on or to set up. The page setup and the page
  // range stay: the PDF export needs them.
  if (!env.PrinterAvailable) {
    SetEnabled(s, {Cmd::Print, Cmd::PrintSetup}, false);
  }
  s[Cmd::SnapToGrid].Checked = ed.GridOn;
  s[Cmd::EnlargeText].Checked = ed.EnlargeText;

  // The pop-up menu.
  for (size_t i = 0; i < kCommandCount; ++i) {
    // By default a twin is shown exactly when its item is enabled. The overrides below must come
    // after this pass to replace it.
    s.Items[i].PopupVisible = s.Items[i].Enabled;
  }
  for (Cmd id : kPopupFollowsEnabled) {
    s[id].PopupVisible = s[id].Enabled;
  }
  const bool hasText = format.Format.HasText;
  // Text-format twins appear only when the selection contains text, although these items are
  // enabled in every state.
  for (Cmd id : {Cmd::Font, Cmd::TextAlignLeft, Cmd::TextAlignCentre, Cmd::TextAlignRight,
                 Cmd::TextRotation, Cmd::WordWrap}) {
    s[id].PopupVisible = hasText;
  }
  // Line style suits lines or boxes, while patterns and their eight items suit boxes only.
  s[Cmd::LineStyle].PopupVisible = format.Format.HasLines || format.Format.HasBoxes;
  s[Cmd::PatternMenu].PopupVisible = format.Format.HasBoxes;
  for (int tag = 1; tag <= 8; ++tag) {
    s[CommandOfPatternTag(tag)].PopupVisible = format.Format.HasBoxes;
  }
  // The two submenu twins are always shown, even when disabled without a selection.
  s[Cmd::AlignMenu].PopupVisible = true;
  s[Cmd::FormatMenu].PopupVisible = true;

  // The status text fills the catalogue's placeholder with selection.Count().
  s.SelectedText = FillPlaceholders(Catalogue::Current().Str(Str::SelectedCount),
                                    {QString::number(selection.Count())});
  return s;
}

} // namespace sylvoran
