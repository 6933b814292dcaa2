#pragma once

#include "chart/ChartElement.h"
#include "settings/SettingValues.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace sylvoran {

// Font styles as the font dialog offers them.
enum class FontStyleChoice : int { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// A font with each attribute either chosen or left open. The font dialog starts from one
// (an open attribute is shown without a choice, because the selection mixes it) and returns
// one: an attribute still open keeps each element's own value when the font is applied.
struct FontChoice {
  std::optional<QString> Name;
  std::optional<int32_t> Size; // points
  std::optional<TColour> Colour;
  std::optional<FontStyleChoice> Style;
  std::optional<bool> Underline;
  std::optional<bool> StrikeOut;
  std::optional<uint8_t> Charset;
  bool ShowEffects = true; // underline, strike-out and colour are offered
  friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// Every attribute chosen.
FontChoice FontChoiceFromFont(const TFontInfo& font);
// The dialog's start for a selection: open where the selection mixes an attribute.
FontChoice FontChoiceFromSummary(const TFontSummary& summary);
// `base` with the chosen attributes of `choice` put in (the height follows a new size).
TFontInfo ApplyFontChoice(const TFontInfo& base, const FontChoice& choice);

// Conversions between the chart's font record and the settings' font.
TFontInfo FontInfoFromSetting(const FontSetting& setting);
FontSetting FontSettingFromInfo(const TFontInfo& font);

// The line style dialog's record: style code, width and colour, each marked when the selection
// has no common value.
struct LineStyleDialogState {
  TLineStyle Record;
  bool Mixed = false;      // style code or width differ: no entry chosen, width shown as 0
  bool ColourNone = false; // no common line colour
  friend bool operator==(const LineStyleDialogState&, const LineStyleDialogState&) = default;
};

// What the user changed in the line style dialog; only these fields are applied, so that an
// unchanged width or colour of a mixed selection stays as each element has it.
struct LineStyleChoice {
  std::optional<uint8_t> Style;
  std::optional<int32_t> Width;
  std::optional<TColour> Colour;
  bool Any() const { return Style || Width || Colour; }
  friend bool operator==(const LineStyleChoice&, const LineStyleChoice&) = default;
};

// The line style dialog's list: index -> style code, and back (-1 when not in the list).
inline constexpr uint8_t kLineStyleListCodes[8] = {2, 1, 3, 4, 0, 6, 7, 8};
int LineStyleListIndex(uint8_t code);

// Kinds of "Repeat format".
enum RepeatKind : int {
  rkNone = 0,
  rkFont = 1,
  rkTextAlign = 2,
  rkWrap = 3,
  rkStyle = 4,
  rkStyleColour = 5,
  rkPattern = 6,
  rkLineColour = 7,
  rkFillColour = 8,
  rkRotate = 9,
};

// The last format command and its value, applied again by "Repeat format".
struct RepeatFormat {
  int Kind = rkNone;
  FontChoice Font;
  int Alignment = taLeft;
  bool Wrap = false;
  LineStyleChoice Line;
  uint8_t Pattern = 0;         // brush style
  TColour LineColour = kBlack; // the palette's line colour (kinds 5 and 7)
  TColour FillColour = kWhite; // the palette's fill colour (kind 8)
  int Rotation = 0;            // tenths of a degree
};

// The caption word of a kind ("format" for none).
QString RepeatCaptionWord(int kind);

// Text rotation as the dialog shows it: a clockwise angle in whole degrees (0 for none).
int RotationToDialogDegrees(int tenths);
// The rotation in tenths of a degree for an angle entered in the dialog.
int RotationFromDialogDegrees(int degrees);

// Which defaults "Get styles" may take from the selection, with the values it takes.
struct GetStylesOffer {
  bool Font = false;
  bool Alignment = false;
  bool WordWrap = false;
  bool LineStyle = false;
  bool LineColour = false;
  bool Pattern = false;
  bool FillColour = false;
  uint8_t LineStyleCode = 0;
  int32_t LineWidth = 0;
  TColour LineColourValue = kBlack;
};

// The boxes the user ticked.
struct GetStylesChoice {
  bool Font = false;
  bool Alignment = false;
  bool WordWrap = false;
  bool LineStyle = false;
  bool LineColour = false;
  bool Pattern = false;
  bool FillColour = false;
};

} // namespace sylvoran
