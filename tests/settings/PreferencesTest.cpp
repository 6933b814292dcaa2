/*
 * Tests the defaults of Preferences, FileSettings and ImportOptions, and the mapping between text
 * alignment tags and element codes. They also check which appearance options are enabled, and how
 * ClampToRanges brings out-of-range values back into the ranges of their controls. Most tests are
 * tables of cases run under SCOPED_TRACE, so a failure names its case. Clamping is checked both
 * ways: fresh defaults must come through unchanged, and each bad value must land on a given
 * result.
 */
#include "settings/Preferences.h"
#include "settings/FileSettings.h"
#include "settings/ImportOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace sylvoran {
namespace {

// Defaults that are easy to get wrong: colours in the platform's byte order, numbers that differ
// between the preference and the import option of the same name, and the page layout of a new
// chart.
TEST(PreferencesDefaults, NumbersAndColours) {
  // Each value is widened to int64_t, so colours, flags, enum codes and sizes share one table. The
  // magnifier zoom is compared rounded after multiplying by 100, which avoids exact floating-point
  // equality.
  const Preferences p;
  const FileSettings f;
  const ImportOptions& imp = p.Import;
  struct Case {
    const char* name;
    int64_t actual;
    int64_t expected;
  };
  // RgbColour puts red in the low byte: (255,0,0) gives 0x0000FF and (0,0,255) gives 0xFF0000, so
  // 255,255,219 reads as 0xDBFFFF. TextWidth differs on purpose between the preference (300) and
  // the import option (200).
  const Case cases[] = {
      {"RgbColour red is the low byte", RgbColour(255, 0, 0), 0x0000FF},
      {"RgbColour blue is the third byte", RgbColour(0, 0, 255), 0xFF0000},
      {"GridColour 192,192,192", p.GridColour, 0xC0C0C0},
      {"EnlargeBackColour 255,255,219", p.EnlargeBackColour, 0xDBFFFF},
      {"custom colour ColorA=DBFFFF", p.CustomColours.at(0), 0xDBFFFF},
      {"DefaultFillColour white", p.DefaultFillColour, 0xFFFFFF},
      {"import BoxColour white", imp.BoxColour, 0xFFFFFF},
      {"GridOn", p.GridOn, 1},
      {"GridVisible", p.GridVisible, 0},
      {"GridX", p.GridX, 20},
      {"GridY", p.GridY, 20},
      {"GridHideBelowZoom", p.GridHideBelowZoom, 50},
      {"EnlargeBelowZoom", p.EnlargeBelowZoom, 80},
      {"TextWidth of new wrapped text", p.TextWidth, 300},
      {"import TextWidth", imp.TextWidth, 200},
      {"HandleSize", p.HandleSize, 7},
      {"UndoLevels", p.UndoLevels, 50},
      {"DefaultAlignment left is element code 0", static_cast<int>(p.DefaultAlignment), 0},
      {"DefaultFillPattern solid", p.DefaultFillPattern, 8},
      {"DefaultLineStyle width", p.DefaultLineStyle.Width, 1},
      {"DefaultTextFont size", p.DefaultTextFont.Size, 8},
      {"DefaultTextFont charset", p.DefaultTextFont.Charset, 1},
      {"FooterFont size", p.FooterFont.Size, 6},
      {"EnlargeFont size", p.EnlargeFont.Size, 8},
      {"import NamesFont bold", imp.NamesFont.Style, FontSetting::Bold},
      {"import DetailsFont plain", imp.DetailsFont.Style, 0},
      {"import MarriageLine dash", imp.MarriageLine.Style, 1},
      {"import ProbableLine dash-dot", imp.ProbableLine.Style, 3},
      {"import LinkLength", imp.LinkLength, 1},
      {"MagnifierSize", p.Windows.MagnifierSize, 200},
      {"MagnifierZoom x 100", std::llround(p.Windows.MagnifierZoom * 100), 70},
      {"PictureMax", p.RootSelection.PictureMax, 150},
      {"PDF Compression", p.Pdf.Compression, 4},
      {"PDF JpegQuality", p.Pdf.JpegQuality, 1},
      {"PDF Encode", p.Pdf.Encode, 1},
      {"PDF PageMode", p.Pdf.PageMode, 0},
      {"PDF FontMode", p.Pdf.FontMode, 1},
      {"Language English", p.Language, 1},
      {"file LeftMargin", f.LeftMargin, 254},
      {"file BottomMargin", f.BottomMargin, 254},
      {"file FooterDistance", f.FooterDistance, 178},
      {"file FooterAlign right", f.FooterAlign, 2},
      {"file NumberAlign left", f.NumberAlign, 0},
      {"file PaperWidth of A4", f.PaperWidth, 2101},
      {"file PaperHeight of A4", f.PaperHeight, 2969},
      {"file Portrait", f.Portrait, 1},
      {"file GridX", f.GridX, 20},
      {"file SelPageLeft none", f.SelPageLeft, -1},
      {"file SelPageBottom none", f.SelPageBottom, -1},
      {"custom paper size", kDefaultCustomPaperSize, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
}

// Texts that other code looks up or shows; the paper name must match the paper list's entry.
TEST(PreferencesDefaults, Texts) {
  const Preferences p;
  const FileSettings f;
  struct Case {
    const char* name;
    QString actual;
    QString expected;
  };
  // value(1) is the second stamp line. The person details template is a list, compared as one
  // string by joining its entries with '|'.
  const Case cases[] = {
      {"paper name", f.PaperName, "A4 210x297mm"},
      {"footer text", f.FooterText, "Rev:"},
      {"page number text", f.NumberText, "Page"},
      {"text font", p.DefaultTextFont.Name, "Arial"},
      {"stamp line 2", p.Import.StampText.value(1), "using Sylvoran version 4"},
      {"marriage indicator template",
       p.Import.Templates[ImportTemplate::MarriageIndicator].join('|'), "m."},
      {"person details template", p.Import.Templates[ImportTemplate::PersonDetails].join('|'),
       "b. <BirthD> <'LocationBirth>|c. <ChrisD> <'LocationChris>|d. <DeathD> "
       "<'LocationDeath>|bur. <BuriedD> <'LocationBuried>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
  EXPECT_TRUE(p.ImportSetupName.isEmpty());
  EXPECT_TRUE(p.Pdf.OwnerPassword.isEmpty());
}

// The defaults must already lie inside the ranges the boxes allow.
TEST(PreferencesDefaults, ClampingKeepsTheDefaults) {
  // Clamping fresh defaults must leave them equal to a newly built object, so no default may lie
  // outside its range.
  Preferences p;
  p.ClampToRanges();
  EXPECT_EQ(p, Preferences{});
  FileSettings f;
  f.ClampToRanges();
  EXPECT_EQ(f, FileSettings{});
}

TEST(TextAlignTag, SettingsNumbersAndElementCodes) {
  struct Case {
    int32_t tag;
    TextAlign align;
    int elementCode;
    int32_t tagBack;
  };
  // Tags 1, 2 and 3 give Left, Centre and Right, whose element codes are 0, 2 and 1, so Centre and
  // Right swap order between tag and code. Any other tag, such as 0, 4 or -1, falls back to Left
  // and comes back as tag 1.
  const Case cases[] = {
      {1, TextAlign::Left, 0, 1}, {2, TextAlign::Centre, 2, 2}, {3, TextAlign::Right, 1, 3},
      {0, TextAlign::Left, 0, 1}, {4, TextAlign::Left, 0, 1},   {-1, TextAlign::Left, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(TextAlignFromTag(c.tag), c.align);
    EXPECT_EQ(static_cast<int>(TextAlignFromTag(c.tag)), c.elementCode);
    EXPECT_EQ(TagFromTextAlign(TextAlignFromTag(c.tag)), c.tagBack);
  }
}

TEST(PreferencesEnabling, AppearancePage) {
  struct Case {
    bool gridOn, gridVisible, enlarge;
    bool spacing, display, enlargeOptions;
  };
  // Grid spacing follows GridOn alone, grid display options need both GridOn and GridVisible, and
  // enlarge options follow EnlargeText alone.
  const Case cases[] = {
      {true, true, true, true, true, true},
      {true, false, false, true, false, false},
      // "Grid visible" still checked but disabled: colour, lines and hiding zoom are disabled.
      {false, true, true, false, false, true},
      {false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gridOn << c.gridVisible << c.enlarge);
    Preferences p;
    p.GridOn = c.gridOn;
    p.GridVisible = c.gridVisible;
    p.EnlargeText = c.enlarge;
    EXPECT_EQ(p.GridSpacingEnabled(), c.spacing);
    EXPECT_EQ(p.GridDisplayOptionsEnabled(), c.display);
    EXPECT_EQ(p.EnlargeOptionsEnabled(), c.enlargeOptions);
  }
}

// Values from a settings file or a chart file are brought into the ranges of their controls.
TEST(PreferencesClamp, OutOfRangeValues) {
  // Each case starts from fresh defaults, changes one field, clamps, and reads one value back as
  // double, so counts, sizes and the zoom share one comparison.
  struct Case {
    const char* name;
    std::function<void(Preferences&)> set;
    std::function<double(const Preferences&)> get;
    double expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Values outside a range land on a bound, for example handle size 50 gives 21 and 1 gives 5.
  // Several bad choices end on the default from the first test: language 9 gives 1, pdf
  // compression 0 gives 4, image quality 6 and font mode 6 give 1. In-range values such as
  // language 2 and page mode 3 stay. A zoom that is not a number lands on 0.25, like 0.1 does.
  const Case cases[] = {
      {"grid spacing 0", [](Preferences& p) { p.GridX = 0; }, [](auto& p) { return p.GridX; }, 1},
      {"grid spacing large", [](Preferences& p) { p.GridY = 5000; },
       [](auto& p) { return p.GridY; }, 999},
      {"hide grid 0 %", [](Preferences& p) { p.GridHideBelowZoom = 0; },
       [](auto& p) { return p.GridHideBelowZoom; }, 1},
      {"enlarge 1000 %", [](Preferences& p) { p.EnlargeBelowZoom = 1000; },
       [](auto& p) { return p.EnlargeBelowZoom; }, 999},
      {"handle 50", [](Preferences& p) { p.HandleSize = 50; }, [](auto& p) { return p.HandleSize; },
       21},
      {"handle 1", [](Preferences& p) { p.HandleSize = 1; }, [](auto& p) { return p.HandleSize; },
       5},
      {"undo levels negative", [](Preferences& p) { p.UndoLevels = -3; },
       [](auto& p) { return p.UndoLevels; }, 0},
      {"text width 5", [](Preferences& p) { p.TextWidth = 5; }, [](auto& p) { return p.TextWidth; },
       10},
      {"language 9", [](Preferences& p) { p.Language = 9; }, [](auto& p) { return p.Language; }, 1},
      {"language 2 kept", [](Preferences& p) { p.Language = 2; },
       [](auto& p) { return p.Language; }, 2},
      {"import text width 0", [](Preferences& p) { p.Import.TextWidth = 0; },
       [](auto& p) { return p.Import.TextWidth; }, 10},
      {"import link length 0", [](Preferences& p) { p.Import.LinkLength = 0; },
       [](auto& p) { return p.Import.LinkLength; }, 1},
      {"pdf compression 0", [](Preferences& p) { p.Pdf.Compression = 0; },
       [](auto& p) { return p.Pdf.Compression; }, 4},
      {"pdf image quality 6", [](Preferences& p) { p.Pdf.JpegQuality = 6; },
       [](auto& p) { return p.Pdf.JpegQuality; }, 1},
      {"pdf page mode 3 kept", [](Preferences& p) { p.Pdf.PageMode = 3; },
       [](auto& p) { return p.Pdf.PageMode; }, 3},
      {"pdf font mode 6", [](Preferences& p) { p.Pdf.FontMode = 6; },
       [](auto& p) { return p.Pdf.FontMode; }, 1},
      {"IBM code page 5", [](Preferences& p) { p.Gedcom.IbmCodePage = 5; },
       [](auto& p) { return p.Gedcom.IbmCodePage; }, 0},
      {"magnifier zoom 0.1", [](Preferences& p) { p.Windows.MagnifierZoom = 0.1; },
       [](auto& p) { return p.Windows.MagnifierZoom; }, 0.25},
      {"magnifier zoom not a number", [nan](Preferences& p) { p.Windows.MagnifierZoom = nan; },
       [](auto& p) { return p.Windows.MagnifierZoom; }, 0.25},
      {"magnifier zoom 3", [](Preferences& p) { p.Windows.MagnifierZoom = 3; },
       [](auto& p) { return p.Windows.MagnifierZoom; }, 1.0},
      {"magnifier size 1000", [](Preferences& p) { p.Windows.MagnifierSize = 1000; },
       [](auto& p) { return p.Windows.MagnifierSize; }, 290},
      {"picture max 1", [](Preferences& p) { p.RootSelection.PictureMax = 1; },
       [](auto& p) { return p.RootSelection.PictureMax; }, 2},
      {"generations negative", [](Preferences& p) { p.RootSelection.Generations = -1; },
       [](auto& p) { return p.RootSelection.Generations; }, 0},
      {"user paper wider than 16 bits",
       [](Preferences& p) {
         // Width 70000 does not fit in 16 bits and is cut to 65535, the 16-bit maximum; the
         // negative height in the same entry becomes 0.
         p.Page.UserPapers = {{"Roll", 70000, -5}};
       },
       [](auto& p) { return p.Page.UserPapers.at(0).Width; }, 65535},
      {"user paper negative height",
       [](Preferences& p) {
         p.Page.UserPapers = {{"Roll", 70000, -5}};
       },
       [](auto& p) { return p.Page.UserPapers.at(0).Height; }, 0},
      {"eight recent files",
       [](Preferences& p) { p.RecentFiles = {"1", "2", "3", "4", "5", "6", "7", "8"}; },
       [](auto& p) { return p.RecentFiles.size(); }, 6},
      {"seventeen custom colours",
       [](Preferences& p) { p.CustomColours.assign(17, RgbColour(255, 255, 255)); },
       [](auto& p) { return p.CustomColours.size(); }, 16},
  };
  // Lists are shortened, not emptied: eight recent files keep six and seventeen custom colours
  // keep sixteen.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences p;
    c.set(p);
    p.ClampToRanges();
    EXPECT_DOUBLE_EQ(c.get(p), c.expected);
  }
}

// Grid spacing read from a chart file uses the same 1 to 999 range as the preference: 0 and -7
// both become 1, and 1000 becomes 999.
TEST(FileSettingsClamp, GridSpacingFromAChartFile) {
  FileSettings f;
  f.GridX = 0;
  f.GridY = -7;
  f.ClampToRanges();
  EXPECT_EQ(f.GridX, 1);
  EXPECT_EQ(f.GridY, 1);
  f.GridX = 1000;
  f.ClampToRanges();
  EXPECT_EQ(f.GridX, 999);
}

} // namespace
} // namespace sylvoran
