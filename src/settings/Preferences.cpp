/*
 * Brings every numeric preference into its allowed range with two rules. Spin box values are
 * clamped to the nearest bound, while list positions and radio numbers outside their list take a
 * default through InRangeOr. The import options clamp themselves, and lists longer than allowed
 * are cut.
 */
#include "settings/Preferences.h"

#include <algorithm>

namespace sylvoran {

namespace {

// A list position or radio number outside its list takes the default.
int32_t InRangeOr(int32_t value, SpinRange range, int32_t fallback) {
  // Both bounds are inclusive, and a value outside them is replaced, not clamped: Language 7 in
  // {1, 5} becomes 1, not 5.
  return value >= range.Min && value <= range.Max ? value : fallback;
}

} // namespace

void Preferences::ClampToRanges() {
  EnlargeBelowZoom = kZoomPercentRange.Clamp(EnlargeBelowZoom);
  GridX = kGridRange.Clamp(GridX);
  GridY = kGridRange.Clamp(GridY);
  GridHideBelowZoom = kZoomPercentRange.Clamp(GridHideBelowZoom);
  TextWidth = kTextWidthRange.Clamp(TextWidth);
  HandleSize = kHandleSizeRange.Clamp(HandleSize);
  UndoLevels = kUndoLevelsRange.Clamp(UndoLevels);
  Language = InRangeOr(Language, kLanguageRange, 1); // English

  Import.ClampToRanges();

  if (RecentFiles.size() > kMaxRecentFiles)
    RecentFiles.resize(kMaxRecentFiles);
  if (CustomColours.size() > static_cast<size_t>(kMaxCustomColours))
    CustomColours.resize(kMaxCustomColours);

  for (UserPaper& paper : Page.UserPapers) {
    // Paper sizes are kept between 0 and kMaxPaperSize.
    paper.Width = std::clamp(paper.Width, 0, PageChoices::kMaxPaperSize);
    paper.Height = std::clamp(paper.Height, 0, PageChoices::kMaxPaperSize);
  }

  RootSelection.PictureMax =
      RootSelectionSettings::kPictureMaxRange.Clamp(RootSelection.PictureMax);
  // Generations has a lower bound only.
  RootSelection.Generations = std::max(RootSelection.Generations, 0);

  // A default-built struct supplies the fallbacks, so they always equal the member defaults.
  const GedcomImportSettings gedcomDefaults;
  Gedcom.IbmCodePage =
      InRangeOr(Gedcom.IbmCodePage, {0, GedcomImportSettings::kIbmCodePageCount - 1},
                gedcomDefaults.IbmCodePage);

  const PdfSettings pdfDefaults;
  Pdf.Compression =
      InRangeOr(Pdf.Compression, PdfSettings::kCompressionRange, pdfDefaults.Compression);
  Pdf.JpegQuality =
      InRangeOr(Pdf.JpegQuality, PdfSettings::kJpegQualityRange, pdfDefaults.JpegQuality);
  Pdf.Encode = InRangeOr(Pdf.Encode, PdfSettings::kEncodeRange, pdfDefaults.Encode);
  Pdf.PageMode = InRangeOr(Pdf.PageMode, PdfSettings::kPageModeRange, pdfDefaults.PageMode);
  Pdf.FontMode = InRangeOr(Pdf.FontMode, PdfSettings::kFontModeRange, pdfDefaults.FontMode);

  Windows.MagnifierSize = WindowSettings::kMagnifierSizeRange.Clamp(Windows.MagnifierSize);
  // Written this way round so that a value that is not a number also becomes the minimum.
  if (!(Windows.MagnifierZoom >= WindowSettings::kMinMagnifierZoom))
    Windows.MagnifierZoom = WindowSettings::kMinMagnifierZoom;
  // For example a zoom of 1.5 becomes 1.0.
  if (Windows.MagnifierZoom > WindowSettings::kMaxMagnifierZoom)
    Windows.MagnifierZoom = WindowSettings::kMaxMagnifierZoom;
}

} // namespace sylvoran
