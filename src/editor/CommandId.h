#pragma once

#include <QString>
#include <cstddef>

namespace sylvoran {

// Every command whose menu item, pop-up twin or button the editor keeps in step. The editing
// commands run through the editor's command table; the others (files, import, output) are
// registered by the window, but their enabled state is computed here as well.
enum class Cmd : int {
  // Edit menu
  Undo,
  Redo,
  UndoHistory,
  Cut,
  Copy,
  Paste,
  Delete,
  SelectAll,
  EditText,
  DatabaseLink,
  UpdateText,
  FindText,
  Group,
  Ungroup,
  Unjoin,
  // Order and alignment
  SendToBack,
  BringToFront,
  SendBackward,
  BringForward,
  AlignLeft,
  AlignCentre,
  AlignRight,
  AlignTop,
  AlignMiddle,
  AlignBottom,
  SpaceHorizontal,
  SpaceVertical,
  CentreArcs,
  // Format menu
  Font,
  TextAlignLeft,
  TextAlignCentre,
  TextAlignRight,
  WordWrap,
  TextRotation,
  LineStyle,
  PatternBDiagonal, // pattern items, tags 1 to 8 in this order
  PatternCross,
  PatternDiagCross,
  PatternFDiagonal,
  PatternHorizontal,
  PatternVertical,
  PatternClear,
  PatternSolid,
  RepeatFormat,
  GetStyles,
  ScaleToFit,
  // Tools, tags 0 to 8 in this order
  ToolPointer,
  ToolLine,
  ToolEllipse,
  ToolRoundRect,
  ToolRectangle,
  ToolText,
  ToolRightLine,
  ToolSelectPages,
  ToolCurvedLine,
  // Options
  SnapToGrid,
  EnlargeText,
  // Submenus whose state is set here
  PatternMenu,
  AlignMenu,
  FormatMenu, // the pop-up's "Format" item
  // Commands of other parts that the in-place editor disables
  New,
  Open,
  Save,
  SaveAs,
  RecentFiles,
  DescendantTree,
  AncestralTree,
  WheelChart,
  PreviousImport,
  PdfFile,
  ImportMenu,
  ExportMenu,
  Print,
  PageSetup,
  PrintSetup,
  ImageFromFile,
  ImageFromScanner,
  Preferences,
  CustomiseButtonBar,
  CustomisePopup,
  PrepareToSend,
  Metafile,
  Bitmap,
  SvgFile,
  Count
};

inline constexpr size_t kCommandCount = static_cast<size_t>(Cmd::Count);

inline constexpr size_t CmdIndex(Cmd id) {
  return static_cast<size_t>(id);
}

// Tool number (0 to 8) of a tool command, or -1.
int ToolOfCommand(Cmd id);
Cmd CommandOfTool(int tool);
// Pattern tag (1 to 8) of a pattern command, or 0.
int PatternTagOfCommand(Cmd id);
Cmd CommandOfPatternTag(int tag);

// The fixed description of a command: the object names of its menu item, pop-up twin and
// button, its caption, shortcut, button hint, the undo action it records, and whether its
// item carries a check mark (with the radio group it belongs to, 0 for none).
struct CommandInfo {
  Cmd Id;
  const char* Name;       // menu item
  const char* PopupName;  // pop-up twin, or null
  const char* ButtonName; // button, or null
  const char* Caption;
  const char* Shortcut; // in QKeySequence's portable text, or null
  const char* Hint;     // button hint, or null
  int UndoAction;       // action code of the undo step the command records, 0 for none
  bool Checkable;
  int RadioGroup;
};

const CommandInfo& InfoOf(Cmd id);

} // namespace sylvoran
