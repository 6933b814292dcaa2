// "Get visual styles from selection": which items the selection offers and what is copied.

#include "treeimport/SelectionStyles.h"
#include "treeimport/ui/GetStylesDialog.h"

#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include <QCheckBox>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// The colour is the same navy for every text, so only font name, size, style, alignment and wrap
// can differ between selections.
std::unique_ptr<TChartText> Text(const char* font, int size, uint8_t style, uint8_t align,
                                 bool wrap) {
  auto t = std::make_unique<TChartText>();
  t->Font.Name = QString::fromLatin1(font);
  t->Font.Size = size;
  t->Font.Style = style;
  t->Font.Colour = MakeColour(0, 0, 128);
  t->Alignment = align;
  t->WordWrap = wrap ? 1 : 0;
  return t;
}

std::unique_ptr<TChartLine> Line(uint8_t style, int32_t width) {
  auto l = std::make_unique<TChartLine>();
  l->Pen = {style, width, MakeColour(255, 0, 0)};
  return l;
}

// Every box gets the same dashed green pen of width 2. The Box choice is later expected to copy
// this pen into BoxLine.
std::unique_ptr<TChartShape> Box(uint8_t pattern, TColour fill) {
  auto s = std::make_unique<TChartShape>();
  s->Fill.Style = pattern;
  s->FillColour = fill;
  s->Pen = {lsDash, 2, MakeColour(0, 128, 0)};
  return s;
}

// In "bold and regular" the font name and size agree but the style differs, and that alone
// withholds the font. Alignment and wrap differ too. With one text, one line and one box, nothing
// is mixed, so all five items are offered.
TEST(SelectionStyles, OffersOnlyUnmixedValues) {
  auto a = Text("Arial", 10, fsBold, taCentre, true);
  auto b = Text("Arial", 10, fsBold, taCentre, true);
  auto c = Text("Arial", 10, 0, taRight, false);
  auto l1 = Line(lsDot, 3);
  auto l2 = Line(lsDot, 3);
  auto l3 = Line(lsSolid, 1);
  auto box = Box(fpCross, MakeColour(1, 2, 3));
  struct Case {
    const char* Name;
    std::vector<const TChartElement*> Selection;
    bool Font, Alignment, Wrap, Line, Box;
  } cases[] = {
      {"two equal texts", {a.get(), b.get()}, true, true, true, false, false},
      {"bold and regular", {a.get(), c.get()}, false, false, false, false, false},
      {"equal lines", {l1.get(), l2.get()}, false, false, false, true, false},
      {"different lines", {l1.get(), l3.get()}, false, false, false, false, false},
      {"text, line and box", {a.get(), l1.get(), box.get()}, true, true, true, true, true},
      {"nothing", {}, false, false, false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    const TSelectionStyles s = ReadSelectionStyles(k.Selection);
    EXPECT_EQ(s.HasFont, k.Font);
    EXPECT_EQ(s.HasAlignment, k.Alignment);
    EXPECT_EQ(s.HasWordWrap, k.Wrap);
    EXPECT_EQ(s.HasLine, k.Line);
    EXPECT_EQ(s.HasBox, k.Box);
  }
  // The values come from the single text, line and box. Chart tags are turned into setting values:
  // fsBold becomes FontSetting::Bold, taCentre becomes TextAlign::Centre, and the fill pattern
  // goes through TagFromPattern.
  const TSelectionStyles s = ReadSelectionStyles({a.get(), l1.get(), box.get()});
  EXPECT_EQ(s.Font.Name, "Arial");
  EXPECT_EQ(s.Font.Size, 10);
  EXPECT_EQ(s.Font.Style, FontSetting::Bold);
  EXPECT_EQ(s.Alignment, TextAlign::Centre);
  EXPECT_TRUE(s.WordWrap);
  EXPECT_EQ(s.Line, (LineStyleSetting{lsDot, 3, MakeColour(255, 0, 0)}));
  EXPECT_EQ(s.BoxPattern, TagFromPattern(fpCross));
  EXPECT_EQ(s.FillColour, MakeColour(1, 2, 3));
}

TEST(SelectionStyles, CopiesTheChosenItemsOnly) {
  auto a = Text("Times New Roman", 12, fsItalic, taRight, false);
  auto l = Line(lsDashDot, 2);
  auto box = Box(fpHorizontal, MakeColour(9, 9, 9));
  const TSelectionStyles s = ReadSelectionStyles({a.get(), l.get(), box.get()});
  ImportOptions options;
  // This copy of the defaults is what every item left unchosen must still equal after applying.
  const ImportOptions before = options;
  TStyleChoice choice;
  choice.DetailsFont = true;
  choice.MarriageLine = true;
  choice.Box = true;
  // Only DetailsFont, MarriageLine and Box are chosen. NamesFont, NormalLine, Alignment and
  // WordWrap must stay unchanged even though the selection offers them. The Box choice carries
  // pattern, fill colour and the box's own pen.
  ApplySelectionStyles(s, choice, options);
  EXPECT_EQ(options.DetailsFont.Name, "Times New Roman");
  EXPECT_EQ(options.DetailsFont.Style, FontSetting::Italic);
  EXPECT_EQ(options.NamesFont, before.NamesFont);
  EXPECT_EQ(options.MarriageLine, (LineStyleSetting{lsDashDot, 2, MakeColour(255, 0, 0)}));
  EXPECT_EQ(options.NormalLine, before.NormalLine);
  EXPECT_EQ(options.BoxPattern, TagFromPattern(fpHorizontal));
  EXPECT_EQ(options.BoxColour, MakeColour(9, 9, 9));
  EXPECT_EQ(options.BoxLine, (LineStyleSetting{lsDash, 2, MakeColour(0, 128, 0)}));
  EXPECT_EQ(options.Alignment, before.Alignment);
  EXPECT_EQ(options.WordWrap, before.WordWrap);
}

TEST(SelectionStyles, DialogEnablesWhatTheSelectionOffers) {
  TSelectionStyles styles;
  styles.HasLine = true;
  styles.HasBox = true;
  // The selection offers only line and box, so the font and alignment checkboxes start disabled.
  // BoxCB is enabled but starts unchecked.
  TGetStylesDialog dialog(styles);
  EXPECT_FALSE(dialog.NamesCB->isEnabled());
  EXPECT_FALSE(dialog.AlignCB->isEnabled());
  EXPECT_TRUE(dialog.NormalCB->isEnabled());
  EXPECT_TRUE(dialog.BoxCB->isEnabled());
  EXPECT_FALSE(dialog.BoxCB->isChecked());
  dialog.NamesCB->setChecked(true); // disabled: does not count
  dialog.MarriageLineCB->setChecked(true);
  // Choice reads only enabled, checked boxes. NormalCB is enabled but unchecked, so NormalLine
  // stays false.
  const TStyleChoice c = dialog.Choice();
  EXPECT_FALSE(c.NamesFont);
  EXPECT_TRUE(c.MarriageLine);
  EXPECT_FALSE(c.NormalLine);
  EXPECT_FALSE(c.Box);
}

} // namespace
} // namespace sylvoran
