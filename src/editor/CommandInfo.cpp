/*
 * Holds one fixed description for each command in a table indexed by the command's Cmd value, and
 * converts tool numbers and pattern tags to and from commands by offset arithmetic. InfoOf reads
 * the table with no search, so the rows must sit in exactly Cmd's order. A compile-time check
 * rejects any table where a row is out of place. The tool and pattern conversions rely on the nine
 * tool commands and the eight pattern commands lying next to each other in Cmd, in tag order.
 */
#include "document/ChartDocument.h"
#include "editor/CommandId.h"

#include <algorithm>
#include <array>

namespace sylvoran {

namespace {

// Names for the Checkable column, to keep the rows readable. Checkable rows use radio group 1 for
// text alignment, 2 for the eight patterns and 3 for the nine tools. Word wrap, snap to grid and
// enlarge text are checks with group 0, standing alone.
constexpr bool kCheck = true;
constexpr bool kPlain = false;

// In the order of Cmd.
constexpr std::array<CommandInfo, kCommandCount> kCommands{{
    {Cmd::Undo, "Undo1", "Undo2", "UndoBtn", "Und&o", "Alt+Backspace", "Undo", 0, kPlain, 0},
    {Cmd::Redo, "Redo1", "Redo2", "RedoBtn", "&Redo", "Ctrl+Y", "Redo", 0, kPlain, 0},
    {Cmd::UndoHistory, "Undohistory1", nullptr, nullptr, "Undo &history...", nullptr, nullptr, 0,
     kPlain, 0},
    {Cmd::Cut, "Cut1", "Cut2", "CutBtn", "Cu&t", "Ctrl+X", "Cut to clipboard", uaDelete, kPlain, 0},
    {Cmd::Copy, "Copy1", "Copy2", "CopyBtn", "&Copy", "Ctrl+C", "Copy to clipboard", 0, kPlain, 0},
    {Cmd::Paste, "Paste1", "Paste2", "PasteBtn", "&Paste", "Ctrl+V", "Paste from clipboard",
     uaPaste, kPlain, 0},
    {Cmd::Delete, "Delete1", "Delete2", "DelBtn", "&Delete", "Del", "Delete", uaDelete, kPlain, 0},
    {Cmd::SelectAll, "Selectall1", "Selectall2", "SelAllBtn", "Select &all", "Ctrl+A", "Select all",
     0, kPlain, 0},
    {Cmd::EditText, "Edittextelement1", "Edittext1", nullptr, "&Edit text", nullptr, nullptr,
     uaEdit, kPlain, 0},
    {Cmd::DatabaseLink, "Treelink1", "Treelink2", nullptr, "&Database link...", nullptr, nullptr,
     uaTreeLink, kPlain, 0},
    {Cmd::UpdateText, "Updatetext1", nullptr, nullptr, "Update te&xt", "F9", nullptr, uaUpdate,
     kPlain, 0},
    {Cmd::FindText, "Findtext1", nullptr, "FindBtn", "&Find text...", nullptr, "Find text", 0,
     kPlain, 0},
    {Cmd::Group, "Group1", "Group2", "GroupBtn", "&Group", "Ctrl+G", "Group", uaGroup, kPlain, 0},
    {Cmd::Ungroup, "Ungroup1", "Ungroup2", "UngroupBtn", "&Ungroup", "Ctrl+U", "Ungroup", uaUngroup,
     kPlain, 0},
    {Cmd::Unjoin, "Unjoin1", "Unjoin2", "UnjoinBtn", "Un&join", "Ctrl+J", "Unjoin", uaUnjoin,
     kPlain, 0},
    {Cmd::SendToBack, "Sendtoback1", "Sendtoback2", nullptr, "Send to &back", "Ctrl+B", nullptr,
     uaAlign, kPlain, 0},
    {Cmd::BringToFront, "Bringtofront1", "Bringtofront2", nullptr, "Bring to &front", "Ctrl+F",
     nullptr, uaAlign, kPlain, 0},
    {Cmd::SendBackward, "Sendbackward1", "Sendbackward2", nullptr, "Send bac&kward", nullptr,
     nullptr, uaAlign, kPlain, 0},
    {Cmd::BringForward, "Bringforward1", "Bringforward2", nullptr, "Bring for&ward", nullptr,
     nullptr, uaAlign, kPlain, 0},
    {Cmd::AlignLeft, "Left2", "Left3", nullptr, "&Left", nullptr, nullptr, uaAlign, kPlain, 0},
    {Cmd::AlignCentre, "Centre2", "Centre3", nullptr, "&Centre", nullptr, nullptr, uaAlign, kPlain,
     0},
    {Cmd::AlignRight, "Right2", "Right3", nullptr, "&Right", nullptr, nullptr, uaAlign, kPlain, 0},
    {Cmd::AlignTop, "Top1", "Top2", nullptr, "&Top", nullptr, nullptr, uaAlign, kPlain, 0},
    {Cmd::AlignMiddle, "Middle1", "Middle2", nullptr, "&Middle", nullptr, nullptr, uaAlign, kPlain,
     0},
    {Cmd::AlignBottom, "Bottom1", "Bottom2", nullptr, "&Bottom", nullptr, nullptr, uaAlign, kPlain,
     0},
    {Cmd::SpaceHorizontal, "Spacehorizontal1", "Spacehorizontal2", nullptr, "Space &horizontally",
     nullptr, nullptr, uaAlign, kPlain, 0},
    {Cmd::SpaceVertical, "Spacevertical1", "Spacevertical2", nullptr, "Space &vertically", nullptr,
     nullptr, uaAlign, kPlain, 0},
    {Cmd::CentreArcs, "Centrearcs1", "Centrearcs2", nullptr, "Centre &arcs", nullptr, nullptr,
     uaAlign, kPlain, 0},
    {Cmd::Font, "Font1", "Font2", nullptr, "&Font...", nullptr, nullptr, uaFont, kPlain, 0},
    {Cmd::TextAlignLeft, "Left1", "Left4", nullptr, "&Left", nullptr, nullptr, uaTextAlign, kCheck,
     1},
    {Cmd::TextAlignCentre, "Centre1", "Centre4", nullptr, "&Centre", nullptr, nullptr, uaTextAlign,
     kCheck, 1},
    {Cmd::TextAlignRight, "Right1", "Right4", nullptr, "&Right", nullptr, nullptr, uaTextAlign,
     kCheck, 1},
    {Cmd::WordWrap, "Wordwrap1", "Wordwrap2", nullptr, "&Word wrap", nullptr, nullptr, uaWrap,
     kCheck, 0},
    {Cmd::TextRotation, "Textrotation1", "Textrotation2", nullptr, "Text &rotation...", nullptr,
     nullptr, uaRotate, kPlain, 0},
    {Cmd::LineStyle, "Linestyle1", "Linestyle2", nullptr, "&Line style...", nullptr, nullptr,
     uaStyle, kPlain, 0},
    {Cmd::PatternBDiagonal, "PatBDiag", "PatBDiag2", nullptr, "Backward diagonal", nullptr, nullptr,
     uaPattern, kCheck, 2},
    {Cmd::PatternCross, "PatCross", "PatCross2", nullptr, "Cross", nullptr, nullptr, uaPattern,
     kCheck, 2},
    {Cmd::PatternDiagCross, "PatDCross", "PatDCross2", nullptr, "Diagonal cross", nullptr, nullptr,
     uaPattern, kCheck, 2},
    {Cmd::PatternFDiagonal, "PatFDiag", "PatFDiag2", nullptr, "Forward diagonal", nullptr, nullptr,
     uaPattern, kCheck, 2},
    {Cmd::PatternHorizontal, "PatHor", "PatHor2", nullptr, "Horizontal", nullptr, nullptr,
     uaPattern, kCheck, 2},
    {Cmd::PatternVertical, "PatVert", "PatVert2", nullptr, "Vertical", nullptr, nullptr, uaPattern,
     kCheck, 2},
    {Cmd::PatternClear, "PatClear", "PatClear2", nullptr, "Clear", nullptr, nullptr, uaPattern,
     kCheck, 2},
    {Cmd::PatternSolid, "PatSolid", "PatSolid2", nullptr, "Solid", nullptr, nullptr, uaPattern,
     kCheck, 2},
    {Cmd::RepeatFormat, "Repeatformat1", "Repeatformat2", nullptr, "&Repeat format", "F4", nullptr,
     uaFormat, kPlain, 0},
    {Cmd::GetStyles, "Getstyles1", nullptr, nullptr, "&Get styles...", nullptr, nullptr, 0, kPlain,
     0},
    {Cmd::ScaleToFit, "Scaletofit1", nullptr, nullptr, "&Scale to fit...", nullptr, nullptr,
     uaScale, kPlain, 0},
    {Cmd::ToolPointer, "Pointer1", nullptr, "PointerBtn", "&Pointer", "F10", "Pointer", 0, kCheck,
     3},
    {Cmd::ToolLine, "Line1", nullptr, "LineBtn", "&Line", nullptr, "New line", 0, kCheck, 3},
    {Cmd::ToolEllipse, "Ellipse1", nullptr, "EllipseBtn", "&Ellipse", nullptr, "New ellipse", 0,
     kCheck, 3},
    {Cmd::ToolRoundRect, "Roundrectangle1", nullptr, "RoundRectBtn", "R&ound rectangle", nullptr,
     "New rounded rectangle", 0, kCheck, 3},
    {Cmd::ToolRectangle, "Rectangle1", nullptr, "RectBtn", "&Rectangle", nullptr, "New rectangle",
     0, kCheck, 3},
    {Cmd::ToolText, "Text1", nullptr, "TextBtn", "&Text", nullptr, "New text", 0, kCheck, 3},
    {Cmd::ToolRightLine, "Rightline1", nullptr, "RLineBtn", "Rig&ht-angled line", nullptr,
     "New right-angled line", 0, kCheck, 3},
    {Cmd::ToolSelectPages, "Selectpages1", nullptr, "PageSelBtn", "&Select pages", nullptr,
     "Select pages", 0, kCheck, 3},
    {Cmd::ToolCurvedLine, "Arc1", nullptr, "ArcBtn", "&Curved line", nullptr, "New curved line", 0,
     kCheck, 3},
    {Cmd::SnapToGrid, "Snaptogrid1", nullptr, "GridBtn", "&Snap to grid", nullptr, "Snap to grid",
     0, kCheck, 0},
    {Cmd::EnlargeText, "Enlarge1", nullptr, "EnlargeBtn", "&Enlarge text", nullptr, "Enlarge text",
     0, kCheck, 0},
    {Cmd::PatternMenu, "Pattern1", "Pattern2", nullptr, "&Pattern", nullptr, nullptr, 0, kPlain, 0},
    {Cmd::AlignMenu, "Align1", "Align2", nullptr, "&Align", nullptr, nullptr, 0, kPlain, 0},
    {Cmd::FormatMenu, "Format1", "Format2", nullptr, "F&ormat", nullptr, nullptr, 0, kPlain, 0},
    {Cmd::New, "New1", nullptr, "NewBtn", "&New", "Ctrl+N", "New chart", 0, kPlain, 0},
    {Cmd::Open, "Open1", nullptr, "OpenBtn", "&Open...", "Ctrl+O", "Open chart", 0, kPlain, 0},
    {Cmd::Save, "Save1", nullptr, "SaveBtn", "&Save", "Ctrl+S", "Save chart", 0, kPlain, 0},
    {Cmd::SaveAs, "Saveas1", nullptr, nullptr, "Save &as...", nullptr, nullptr, 0, kPlain, 0},
    {Cmd::RecentFiles, "FileBreak", nullptr, nullptr, "", nullptr, nullptr, 0, kPlain, 0},
    {Cmd::DescendantTree, "Descendanttree1", nullptr, nullptr, "&Descendant tree...", nullptr,
     nullptr, uaImport, kPlain, 0},
    {Cmd::AncestralTree, "Ancestraltree1", nullptr, nullptr, "&Ancestral tree...", nullptr, nullptr,
     uaImport, kPlain, 0},
    {Cmd::WheelChart, "Wheelchart1", nullptr, nullptr, "&Wheel chart...", nullptr, nullptr,
     uaImport, kPlain, 0},
    {Cmd::PreviousImport, "Previousimport1", nullptr, nullptr, "(Previous import)", nullptr,
     nullptr, uaImport, kPlain, 0},
    {Cmd::PdfFile, "PDFfile1", nullptr, nullptr, "PDF file...", nullptr, nullptr, 0, kPlain, 0},
    {Cmd::ImportMenu, "Import1", nullptr, nullptr, "&Import", nullptr, nullptr, 0, kPlain, 0},
    {Cmd::ExportMenu, "Export1", nullptr, nullptr, "&Export", nullptr, nullptr, 0, kPlain, 0},
    {Cmd::Print, "Print1", nullptr, "PrintBtn", "&Print..", "Ctrl+P", "Print", 0, kPlain, 0},
    {Cmd::PageSetup, "Pagesetup1", nullptr, nullptr, "Pa&ge setup...", nullptr, nullptr, 0, kPlain,
     0},
    {Cmd::PrintSetup, "Printsetup1", nullptr, nullptr, "P&rint setup...", nullptr, nullptr, 0,
     kPlain, 0},
    {Cmd::ImageFromFile, "Imagefromfile1", nullptr, nullptr, "&Image from file...", nullptr,
     nullptr, uaImportImage, kPlain, 0},
    {Cmd::ImageFromScanner, "Imagefromscanner1", nullptr, nullptr, "Image from &scanner...",
     nullptr, nullptr, uaImportImage, kPlain, 0},
    {Cmd::Preferences, "Preferences1", nullptr, nullptr, "&Preferences...", nullptr, nullptr, 0,
     kPlain, 0},
    {Cmd::CustomiseButtonBar, "Customise1", nullptr, nullptr, "&Customise button bar...", nullptr,
     nullptr, 0, kPlain, 0},
    {Cmd::CustomisePopup, "Customise2", nullptr, nullptr, "&Customise", nullptr, nullptr, 0, kPlain,
     0},
    {Cmd::PrepareToSend, "Preparetosend1", nullptr, nullptr, "Prepare to &send...", nullptr,
     nullptr, 0, kPlain, 0},
    {Cmd::Metafile, "Metafile1", nullptr, nullptr, "&Metafile...", nullptr, nullptr, 0, kPlain, 0},
    {Cmd::Bitmap, "Bitmap1", nullptr, nullptr, "&Bitmap...", nullptr, nullptr, 0, kPlain, 0},
    {Cmd::SvgFile, "SVGfile1", nullptr, nullptr, "&SVG file...", nullptr, nullptr, 0, kPlain, 0},
}};

// Checks each row's Id against its position. Being constexpr, it runs inside the static_assert at
// compile time. Rows left out at the end would be zero-filled with Id Undo and fail at their
// index, and too many rows do not compile against the array size.
constexpr bool InOrder() {
  for (size_t i = 0; i < kCommands.size(); ++i) {
    if (static_cast<size_t>(kCommands[i].Id) != i) {
      return false;
    }
  }
  return true;
}
// Any reordering of Cmd or of the rows stops the build here, not at run time.
static_assert(InOrder(), "the command descriptions follow the order of Cmd");

} // namespace

// Expects a real command below Cmd::Count: the index is used as given.
const CommandInfo& InfoOf(Cmd id) {
  return kCommands[CmdIndex(id)];
}

// The offset from ToolPointer is the tool number. Example: ToolText is 5, ToolCurvedLine 8.
// Commands before the tools give a negative offset and SnapToGrid gives 9, both returning −1.
int ToolOfCommand(Cmd id) {
  const int i = static_cast<int>(id) - static_cast<int>(Cmd::ToolPointer);
  return (i >= 0 && i <= 8) ? i : -1;
}

// Out-of-range numbers are clamped, so −3 gives ToolPointer and 12 gives ToolCurvedLine. The
// result is always one of the nine tool commands.
Cmd CommandOfTool(int tool) {
  return static_cast<Cmd>(static_cast<int>(Cmd::ToolPointer) + std::clamp(tool, 0, 8));
}

// Tags count from 1 at PatternBDiagonal. Example: PatternFDiagonal gives 4, PatternSolid 8.
// RepeatFormat, the next command after the patterns, gives offset 8 and so 0.
int PatternTagOfCommand(Cmd id) {
  const int i = static_cast<int>(id) - static_cast<int>(Cmd::PatternBDiagonal);
  return (i >= 0 && i <= 7) ? i + 1 : 0;
}

// The tag is clamped to 1–8 first, so 0 gives PatternBDiagonal and 9 gives PatternSolid.
Cmd CommandOfPatternTag(int tag) {
  return static_cast<Cmd>(static_cast<int>(Cmd::PatternBDiagonal) + std::clamp(tag, 1, 8) - 1);
}

} // namespace sylvoran
