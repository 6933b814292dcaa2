/*
 * Loads and saves the root-selection options through reader and writer callbacks supplied by the
 * caller. ForEachKey pairs each settings key with its field in one list, so Read and Write walk
 * the same keys. Read then brings the numeric fields into range, and LayoutPicture maps the layout
 * choices to a picture number.
 */
#include "family/RootSelectionOptions.h"

#include <algorithm>

namespace sylvoran {

namespace {

template <typename F> void ForEachKey(RootSelectionOptions& o, F f) {
  f("PSFVert", o.Vertical);
  f("PSFCentre", o.Centre);
  f("PSFCWidth", o.ExtraWidth);
  f("PSFGens", o.Generations);
  f("PSFAllGen", o.AllGenerations);
  f("PSFPerson", o.PersonDetails);
  f("PSFMarriage", o.MarriageDetails);
  f("PSFPics", o.Pictures);
  f("PSFPicMax", o.PictureMax);
  f("PSFPicFlag", o.PicturePrintFlag);
  f("PSFFullSize", o.FullSize);
  f("PSFMarrLine", o.ConnectMarriages);
  f("PSFGroup", o.Group);
  f("PSFStats", o.Statistics);
  f("PSFDups", o.FlagDuplicates);
  f("PSFBox", o.Boxed);
  f("PSFJoin", o.JoinLines);
  f("PSFPrivate", o.KeepBirthsPrivate);
  f("PSFProbable", o.ShowProbable);
  f("PSFPriv", o.PrivacyLevel);
  f("PSFEvents", o.Events);
  f("PSFPrivRec", o.PrivateRecords);
}

// An absent value, or text that is not a whole number after trimming, gives nothing, so the field
// keeps its value. For example, " 12 " gives 12 and "1.5" gives nothing.
std::optional<int> Number(const std::optional<QString>& text) {
  if (!text)
    return std::nullopt;
  bool ok = false;
  const int n = text->trimmed().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

void RootSelectionOptions::Read(const Reader& read) {
  ForEachKey(*this, [&](const char* key, auto& field) {
    const std::optional<int> n = Number(read(QString::fromLatin1(key)));
    if (n)
      field = static_cast<std::remove_reference_t<decltype(field)>>(*n);
  });
  // These checks run after every key is read, so stored numbers out of range are corrected. For
  // example, a PSFPicMax of 1 becomes 2 and a PSFGens of -3 becomes 0.
  Generations = std::max(0, Generations);
  ExtraWidth = std::max(0, ExtraWidth);
  PictureMax = std::clamp(PictureMax, 2, 99999);
}

void RootSelectionOptions::Write(const Writer& write) const {
  // ForEachKey takes a non-const reference, so it walks a copy instead of this const object.
  RootSelectionOptions copy = *this;
  ForEachKey(copy, [&](const char* key, auto& field) {
    // Bools are written as 0 or 1 through the int cast.
    write(QString::fromLatin1(key), QString::number(static_cast<int>(field)));
  });
}

int RootSelectionOptions::LayoutPicture(ImportKind kind) const {
  if (kind == ImportKind::Wheel)
    return 8;
  // For example, horizontal, centred and ancestral give 2 + 1 + 4 = 7, while vertical,
  // left-aligned and not ancestral give 0.
  return (Vertical ? 0 : 2) + (Centre ? 1 : 0) + (kind == ImportKind::Ancestral ? 4 : 0);
}

} // namespace sylvoran
