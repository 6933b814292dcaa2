#include "document/PaperTable.h"

#include <array>
#include <cstdlib>

namespace sylvoran {

namespace {

constexpr std::array<TMyPaperSize, 24> kFixedPapers{{
    {"Custom size", 2000, 2000},
    {"4A 1682x2378mm", 16820, 23780},
    {"2A 1189x1682mm", 11890, 16820},
    {"A0 841x1189mm", 8410, 11890},
    {"A1 594x841mm", 5940, 8410},
    {"A2 420x594mm", 4200, 5940},
    {"A3 297x420mm", 2970, 4200},
    {"A4 210x297mm", 2101, 2969},
    {"A5 148x210mm", 1481, 2101},
    {"Letter 8.5x11in", 2159, 2794},
    {"Tabloid 11x17in", 2794, 4318},
    {"Ledger 17x11in", 4318, 2794},
    {"Legal 8.5x14in", 2159, 3556},
    {"Statement 5.5x8.5in", 1397, 2159},
    {"Executive 7.25x10.5in", 1842, 2667},
    {"Folio 8.5x13in", 2159, 3302},
    {"Quarto 215x275mm", 2150, 2750},
    {"10x14in", 2540, 3556},
    {"C 17x22in", 4318, 5588},
    {"D 22x34in", 5588, 8636},
    {"E 34x44in", 8636, 11176},
    {"US std fanfold 14 7/8 x 11 in", 3778, 2794},
    {"German std fanfold 8.5x12in", 2159, 3048},
    {"German legal fanfold 8.5x13in", 2159, 3302},
}};

// The paper numbers old chart files stored, with their sizes.
struct NumberedPaper {
  int32_t Number;
  int32_t Width;
  int32_t Height;
};
constexpr NumberedPaper kPlatformPapers[] = {
    {1, 2159, 2794},   // letter
    {2, 2159, 2794},   // letter small
    {3, 2794, 4318},   // tabloid
    {4, 4318, 2794},   // ledger
    {5, 2159, 3556},   // legal
    {6, 1397, 2159},   // statement
    {7, 1842, 2667},   // executive
    {8, 2970, 4200},   // A3
    {9, 2100, 2970},   // A4
    {10, 2100, 2970},  // A4 small
    {11, 1480, 2100},  // A5
    {12, 2500, 3540},  // B4
    {13, 1820, 2570},  // B5
    {14, 2159, 3302},  // folio
    {15, 2150, 2750},  // quarto
    {16, 2540, 3556},  // 10x14
    {17, 2794, 4318},  // 11x17
    {18, 2159, 2794},  // note
    {24, 4318, 5588},  // C sheet
    {25, 5588, 8636},  // D sheet
    {26, 8636, 11176}, // E sheet
    {39, 3778, 2794},  // US standard fanfold
    {40, 2159, 3048},  // German standard fanfold
    {41, 2159, 3302},  // German legal fanfold
    {66, 4200, 5940},  // A2
};

} // namespace

std::span<const TMyPaperSize> FixedPaperSizes() {
  return kFixedPapers;
}

std::optional<PaperDimensions> PlatformPaperSize(int32_t paperNumber) {
  for (const NumberedPaper& p : kPlatformPapers) {
    if (p.Number == paperNumber) {
      return PaperDimensions{p.Width, p.Height};
    }
  }
  return std::nullopt;
}

int FindPaperBySize(int32_t width, int32_t height) {
  for (size_t i = 1; i < kFixedPapers.size(); ++i) {
    if (std::llabs(int64_t{kFixedPapers[i].Width} - width) <= 5 &&
        std::llabs(int64_t{kFixedPapers[i].Height} - height) <= 5) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

} // namespace sylvoran
