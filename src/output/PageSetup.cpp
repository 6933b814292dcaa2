/*
 * Converts lengths in tenths of a millimetre to display text, back from text, and to device
 * pixels. It also checks a chart's page settings before deriving the page grid from them.
 * CheckPageSettings turns the printable width and height, the paper less its margins, into grid
 * units at the given resolution. GridOf uses that grid when the check passes and the default 700
 * by 700 grid otherwise. PageCheckMessage turns a failed check into the user's message.
 */
#include "output/PageSetup.h"

#include "document/PaperTable.h"
#include "settings/FileSettings.h"

#include <QLocale>
#include <cmath>

namespace sylvoran {

QString ToUnitsStr(int64_t length, bool inches, bool withUnit) {
  // Written with the locale's decimal sign; UnitsToLength() reads both.
  const QString point = QLocale().decimalPoint();
  if (inches) {
    // Inches are shown with two decimals, so 254 gives 1.00 with the locale's decimal sign.
    QString s = QString::number(static_cast<double>(length) / kTenthsPerInch, 'f', 2)
                    .replace(QLatin1Char('.'), point);
    return withUnit ? s + QLatin1Char('"') : s;
  }
  // With the unit, a metre or more is shown in metres: 15000 gives 1.500m.
  if (withUnit && length >= 10000) {
    return QString::number(static_cast<double>(length) / 10000.0, 'f', 3)
               .replace(QLatin1Char('.'), point) +
           QLatin1Char('m');
  }
  // Millimetres are shown with up to 15 significant digits, so 254 gives 25.4.
  QString s =
      QString::number(static_cast<double>(length) / 10.0, 'g', 15).replace(QLatin1Char('.'), point);
  return withUnit ? s + QStringLiteral("mm") : s;
}

std::optional<int64_t> UnitsToLength(const QString& text, bool inches) {
  bool ok = false;
  // The C-locale reading comes first, so "25.4" is accepted in any locale. Only after that is the
  // current locale's form, such as "25,4", tried.
  double v = text.trimmed().toDouble(&ok);
  if (!ok) {
    v = QLocale().toDouble(text.trimmed(), &ok);
  }
  if (!ok || !std::isfinite(v) || std::fabs(v) > 1e12) {
    return std::nullopt;
  }
  // 1 inch gives 254 tenths, and -1.25 mm gives -12.5, rounded away from zero to -13.
  return RoundHalfAway(inches ? v * kTenthsPerInch : v * 10.0);
}

QString UnitWord(bool inches) {
  return inches ? QStringLiteral(" In") : QStringLiteral(" mm");
}

int64_t LengthToDevice(int64_t tenths, double dpi) {
  // 254 tenths at 300 dpi gives 300 pixels.
  return RoundHalfAway(static_cast<double>(tenths) / kTenthsPerInch * dpi);
}

PaperSizeTenths OrientedPaper(const FileSettings& s) {
  return s.Portrait ? PaperSizeTenths{s.PaperWidth, s.PaperHeight}
                    : PaperSizeTenths{s.PaperHeight, s.PaperWidth};
}

PageLengths PageLengths::FromSettings(const FileSettings& s) {
  PageLengths l;
  l.LeftMargin = s.LeftMargin;
  l.TopMargin = s.TopMargin;
  l.RightMargin = s.RightMargin;
  l.BottomMargin = s.BottomMargin;
  l.FooterDistance = s.FooterDistance;
  l.FooterUsed = s.IncludeRevision || s.PageNumbers;
  const PaperSizeTenths paper = OrientedPaper(s);
  l.PaperWidth = paper.Width;
  l.PaperHeight = paper.Height;
  l.CustomPaper = s.PaperName == QLatin1String(FixedPaperSizes()[0].Name);
  return l;
}

PageCheck CheckPageSettings(const PageLengths& l, int dpiX, int dpiY) {
  PageCheck c;
  // Records the failing status and field and returns the result, so the first failed check decides
  // what is reported.
  auto fail = [&](PageCheck::Status status, PageField field) {
    c.Result = status;
    c.Field = field;
    return c;
  };
  // Margins are checked top, left, right, bottom. Zero passes; only negatives fail.
  const std::pair<int64_t, PageField> fields[] = {{l.TopMargin, PageField::Top},
                                                  {l.LeftMargin, PageField::Left},
                                                  {l.RightMargin, PageField::Right},
                                                  {l.BottomMargin, PageField::Bottom}};
  for (const auto& [value, field] : fields) {
    if (value < 0) {
      return fail(PageCheck::NotPositive, field);
    }
  }
  // The footer distance is checked only when a footer is shown.
  if (l.FooterUsed && l.FooterDistance < 0) {
    return fail(PageCheck::NotPositive, PageField::FooterDistance);
  }
  // Paper size limits apply only to custom paper.
  if (l.CustomPaper) {
    if (l.PaperWidth < 0) {
      return fail(PageCheck::NotPositive, PageField::Width);
    }
    if (l.PaperHeight < 0) {
      return fail(PageCheck::NotPositive, PageField::Height);
    }
    if (l.PaperWidth > kMaxPaperLength) {
      return fail(PageCheck::WidthTooLarge, PageField::Width);
    }
    if (l.PaperHeight > kMaxPaperLength) {
      return fail(PageCheck::HeightTooLarge, PageField::Height);
    }
  }
  // A page narrower than one chart unit would have no page breaks to step over.
  const int64_t width = RoundHalfAway(
      static_cast<double>(l.PaperWidth - l.LeftMargin - l.RightMargin) / kTenthsPerInch * dpiX);
  const int64_t height = RoundHalfAway(
      static_cast<double>(l.PaperHeight - l.TopMargin - l.BottomMargin) / kTenthsPerInch * dpiY);
  // At 96 dpi, a width of 2101 with two 254 margins gives 1593 / 254 * 96 = 602.08, which rounds
  // to 602.
  if (width < 1) {
    return fail(PageCheck::MarginsTooWide, PageField::Left);
  }
  if (height < 1) {
    return fail(PageCheck::MarginsTooHigh, PageField::Top);
  }
  c.Grid = PageGrid(ClampToInt32(width), ClampToInt32(height));
  return c;
}

MessageText PageCheckMessage(const PageCheck& check, bool inches) {
  const Catalogue& cat = Catalogue::Current();
  switch (check.Result) {
  case PageCheck::Ok:
    return {};
  case PageCheck::NotPositive:
    return cat.Msg(Msg::PositiveNumber);
  case PageCheck::WidthTooLarge:
    return FillMessage(cat.Msg(Msg::PageWidthTooLarge),
                       {ToUnitsStr(kPaperLimitShown, inches, true)});
  case PageCheck::HeightTooLarge:
    return FillMessage(cat.Msg(Msg::PageHeightTooLarge),
                       {ToUnitsStr(kPaperLimitShown, inches, true)});
  case PageCheck::MarginsTooWide:
    return cat.Msg(Msg::MarginsTooWide);
  case PageCheck::MarginsTooHigh:
    return cat.Msg(Msg::MarginsTooHigh);
  }
  return {};
}

PageGrid GridOf(const FileSettings& s) {
  const PageCheck c = CheckPageSettings(PageLengths::FromSettings(s));
  // A failed check falls back to the 700 by 700 default grid.
  return c.ok() ? c.Grid : PageGrid();
}

} // namespace sylvoran
