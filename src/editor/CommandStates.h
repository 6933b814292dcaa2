#pragma once

#include "chart/LineStyle.h"
#include "chart/Selection.h"
#include "editor/CommandId.h"
#include "editor/SelectionFormat.h"

#include <QString>
#include <array>

namespace sylvoran {

class ChartDocument;

// The state of one command's menu item, pop-up twin and button.
struct CommandState {
  bool Enabled = false;
  bool Checked = false;
  bool PopupVisible = false; // the pop-up twin is shown
  QString Caption;           // empty: the fixed caption
  QString Hint;              // empty: the fixed hint
};

// The editor's own state as far as the commands depend on it.
struct EditorStatus {
  int Tool = 0;
  bool TextEditorOpen = false;
  bool EditorHasText = false;
  bool EditorHasSelection = false;
  bool EditorCanUndo = false;
  bool EditorWrap = false;
  int EditorAlignment = taLeft;
  TColour EditorFontColour = kBlack;
  int RepeatKind = 0;
  bool GridOn = true;
  bool EnlargeText = true;
  // Defaults for new elements.
  bool DefaultWordWrap = true;
  int DefaultAlignment = taLeft;
  int DefaultFillPattern = 8; // pattern number 1 to 8
  TColour DefaultFillColour = kWhite;
  TLineStyle DefaultLineStyle;
};

// Facts from outside the editor.
struct CommandEnvironment {
  bool ClipboardHasChart = false; // the program's own element format
  bool ClipboardHasText = false;
  bool ClipboardHasPicture = false;
  bool HasPreviousImport = false;
  QString PreviousImportCaption; // "Descendant tree from MyTree.fdb"; empty: the standard one
  QString PreviousImportHint;    // "Import descendant tree from MyTree.fdb"
  bool PageBreaksShown = false;  // "Display page breaks" is checked
  bool PrinterAvailable = true;  // a printer is installed
};

// Everything the menus, buttons, palette and status bar show, computed in one go.
struct CommandStates {
  std::array<CommandState, kCommandCount> Items{};
  CommandState& operator[](Cmd id) { return Items[CmdIndex(id)]; }
  const CommandState& operator[](Cmd id) const { return Items[CmdIndex(id)]; }

  QString SelectedText; // status panel 2: " Selected:" and the count
  PaletteState Palette;
  LineStyleDialogState LineStylePreset;
  SelectionFormat Format; // the gathered selection format (none without a selection)
  int CheckedPattern = 0; // pattern tag shown checked, 0 for none
};

// The command state as a pure function of the chart, the selection, the editor and the
// environment. The window applies the result to its items after every change.
CommandStates UpdateCommandStates(const ChartDocument& document, const Selection& selection,
                                  const EditorStatus& editor, const CommandEnvironment& env);

} // namespace sylvoran
