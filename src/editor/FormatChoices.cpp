/*
 * Converts between the chart's font record, the settings' font and the font dialog's FontChoice,
 * where an open field means "keep each element's value". It also holds helpers for the line style
 * list, the repeat-format caption and the rotation dialog.
 */
#include "editor/FormatChoices.h"

#include "chart/ChartText.h"
#include "chart/TextMetrics.h"
#include "messages/Catalogue.h"

#include <algorithm>

namespace sylvoran {

namespace {

FontStyleChoice StyleOf(uint8_t style) {
  const bool bold = style & fsBold;
  const bool italic = style & fsItalic;
  if (bold && italic) {
    return FontStyleChoice::BoldItalic;
  }
  if (bold) {
    return FontStyleChoice::Bold;
  }
  if (italic) {
    return FontStyleChoice::Italic;
  }
  return FontStyleChoice::Regular;
}

} // namespace

FontChoice FontChoiceFromFont(const TFontInfo& font) {
  FontChoice c;
  c.Name = font.Name;
  // A zero size is derived from the character height in pixels. A nonzero size is taken as its
  // absolute value, so a negative size also shows as positive.
  c.Size = font.Size != 0 ? std::abs(font.Size) : SizeFromHeight(-CharHeightPixels(font));
  c.Colour = font.Colour;
  c.Style = StyleOf(font.Style);
  c.Underline = (font.Style & fsUnderline) != 0;
  c.StrikeOut = (font.Style & fsStrikeOut) != 0;
  c.Charset = font.Charset;
  return c;
}

FontChoice FontChoiceFromSummary(const TFontSummary& s) {
  FontChoice c;
  if (!s.Name.isEmpty()) {
    c.Name = s.Name;
  }
  if (s.Size != 0) {
    c.Size = s.Size;
  }
  if (s.Colour != kMixedColour) {
    c.Colour = s.Colour;
  }
  // A style is shown only when exactly one of the four occurs.
  const int occurs[4] = {s.Regular, s.Bold, s.Italic, s.BoldItalic};
  int found = -1;
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    if (occurs[i] != 0) {
      found = i;
      ++count;
    }
  }
  // The array order matches FontStyleChoice's values, so the index casts straight to a style:
  // Regular 0, Bold 3, Italic 0, BoldItalic 0 gives count 1 and found 1, which is Bold. Two
  // nonzero counts leave the style open.
  if (count == 1) {
    c.Style = static_cast<FontStyleChoice>(found);
  }
  // The value 2 leaves the attribute open; any other value chooses it, and only 1 means on.
  if (s.Underline != 2) {
    c.Underline = s.Underline == 1;
  }
  if (s.StrikeOut != 2) {
    c.StrikeOut = s.StrikeOut == 1;
  }
  if (s.Charset >= 0) {
    c.Charset = static_cast<uint8_t>(s.Charset);
  }
  return c;
}

TFontInfo ApplyFontChoice(const TFontInfo& base, const FontChoice& c) {
  TFontInfo f = base;
  // An empty name, or a size of zero or less, is ignored, so base keeps its own.
  if (c.Name && !c.Name->isEmpty()) {
    f.Name = *c.Name;
  }
  if (c.Size && *c.Size > 0) {
    f.Size = *c.Size;
    f.Height = HeightFromSize(*c.Size);
  }
  if (c.Colour) {
    f.Colour = *c.Colour;
  }
  if (c.Style) {
    // Bold and italic are cleared first so that the chosen style replaces them. Regular takes the
    // default branch and leaves both cleared, while the underline and strike-out bits survive.
    f.Style &= static_cast<uint8_t>(~(fsBold | fsItalic));
    switch (*c.Style) {
    case FontStyleChoice::Bold:
      f.Style |= fsBold;
      break;
    case FontStyleChoice::Italic:
      f.Style |= fsItalic;
      break;
    case FontStyleChoice::BoldItalic:
      f.Style |= fsBold | fsItalic;
      break;
    default:
      break;
    }
  }
  if (c.Underline) {
    f.Style = *c.Underline ? (f.Style | fsUnderline) : (f.Style & ~fsUnderline);
  }
  if (c.StrikeOut) {
    f.Style = *c.StrikeOut ? (f.Style | fsStrikeOut) : (f.Style & ~fsStrikeOut);
  }
  if (c.Charset) {
    f.Charset = *c.Charset;
  }
  return f;
}

TFontInfo FontInfoFromSetting(const FontSetting& s) {
  TFontInfo f;
  f.Name = s.Name;
  f.Size = s.Size;
  f.Height = HeightFromSize(s.Size);
  f.Colour = s.Colour;
  f.Style = s.Style & 0x0F;
  // Clamped before the narrowing cast so the value cannot wrap: 300 becomes 255 and -1 becomes 0.
  f.Charset = static_cast<uint8_t>(std::clamp(s.Charset, 0, 255));
  return f;
}

FontSetting FontSettingFromInfo(const TFontInfo& f) {
  FontSetting s;
  s.Name = f.Name;
  s.Size = f.Size != 0 ? std::abs(f.Size) : SizeFromHeight(-CharHeightPixels(f));
  s.Style = f.Style & 0x0F;
  s.Colour = f.Colour;
  s.Charset = f.Charset;
  return s;
}

int LineStyleListIndex(uint8_t code) {
  for (int i = 0; i < 8; ++i) {
    if (kLineStyleListCodes[i] == code) {
      return i;
    }
  }
  return -1;
}

QString RepeatCaptionWord(int kind) {
  const Catalogue& cat = Catalogue::Current();
  switch (kind) {
  case rkFont:
    return cat.Str(Str::UndoFont);
  case rkTextAlign:
    return cat.Str(Str::UndoTextAlign);
  case rkWrap:
    return cat.Str(Str::UndoWrap);
  case rkStyle:
  case rkStyleColour:
    return cat.Str(Str::UndoStyle);
  case rkPattern:
    return cat.Str(Str::UndoPattern);
  case rkLineColour:
    return cat.Str(Str::UndoLineColour);
  case rkFillColour:
    return cat.Str(Str::UndoFillColour);
  case rkRotate:
    return cat.Str(Str::UndoTextRotate);
  default:
    return cat.Str(Str::UndoFormat);
  }
}

int RotationToDialogDegrees(int tenths) {
  // Chart rotation and dialog angle run in opposite directions. If the normalized rotation is 900
  // tenths, r is 90 and the dialog shows 270; a result of 0 stays 0 rather than 360.
  const int r = static_cast<int>(RoundHalfAway(NormalizeRotation(tenths) / 10.0)) % 360;
  return r == 0 ? 0 : 360 - r;
}

int RotationFromDialogDegrees(int degrees) {
  // For 90, turned is 270, giving 2700 tenths. For 0, turned is 360, which the test catches,
  // giving 0. For -10, turned is 370, giving 100.
  const int turned = 360 - degrees;
  return turned >= 360 ? -degrees * 10 : turned * 10;
}

} // namespace sylvoran
