#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace sylvoran {

// One of the fixed entries of the paper list: its name and portrait size in tenths of a
// millimetre.
struct TMyPaperSize {
  const char* Name;
  int32_t Width;
  int32_t Height;
};

// The fixed entries of the paper list, in order; entry 0 is "Custom size", the size the user
// typed.
std::span<const TMyPaperSize> FixedPaperSizes();

// The portrait size of a paper numbered as the platform numbered papers in old chart files,
// or none when the number is not one of them.
struct PaperDimensions {
  int32_t Width;
  int32_t Height;
};
std::optional<PaperDimensions> PlatformPaperSize(int32_t paperNumber);

// The fixed paper list entry whose size lies within 5 tenths of a millimetre of the given size
// in both directions (entry 0, the custom size, is never matched); -1 when none does.
int FindPaperBySize(int32_t width, int32_t height);

} // namespace sylvoran
