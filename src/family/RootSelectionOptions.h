#pragma once

#include "family/FamilyFileSession.h"

#include <QString>

#include <functional>
#include <optional>

namespace sylvoran {

// The options of the root-selection dialog, kept between sessions in the section "Prefs" of
// the settings file under the keys named beside each field (booleans as 0 and 1).
struct RootSelectionOptions {
  bool Vertical = true;           // "PSFVert": generations extend vertically (else horizontally)
  bool Centre = true;             // "PSFCentre": tree centred (else left or top)
  int ExtraWidth = 0;             // "PSFCWidth": wheel chart extra width
  int Generations = 0;            // "PSFGens": number of generations, not below 0
  bool AllGenerations = true;     // "PSFAllGen"
  bool PersonDetails = true;      // "PSFPerson"
  bool MarriageDetails = true;    // "PSFMarriage"
  bool Pictures = false;          // "PSFPics": include pictures
  int PictureMax = 150;           // "PSFPicMax": largest picture width or height, 2..99999
  bool PicturePrintFlag = false;  // "PSFPicFlag": pictures must have the print flag
  bool FullSize = false;          // "PSFFullSize": pictures at full resolution
  bool ConnectMarriages = true;   // "PSFMarrLine": connect multiple marriages
  bool Group = true;              // "PSFGroup": group tree elements
  bool Statistics = true;         // "PSFStats": add statistics
  bool FlagDuplicates = true;     // "PSFDups"
  bool Boxed = false;             // "PSFBox"
  bool JoinLines = true;          // "PSFJoin"
  bool KeepBirthsPrivate = false; // "PSFPrivate"
  bool ShowProbable = true;       // "PSFProbable"
  int PrivacyLevel = 0;           // "PSFPriv"
  bool Events = true;             // "PSFEvents"
  bool PrivateRecords = false;    // "PSFPrivRec"

  bool operator==(const RootSelectionOptions&) const = default;

  // The settings file's section.
  static constexpr const char* Section = "Prefs";
  // Gives the value of a key of the section, or nothing when absent.
  using Reader = std::function<std::optional<QString>(const QString& key)>;
  using Writer = std::function<void(const QString& key, const QString& value)>;
  // Reads every key; an absent or malformed value keeps the current one, numbers out of
  // range are brought into it.
  void Read(const Reader& read);
  void Write(const Writer& write) const;

  // The picture that shows the chosen layout: 8 for a wheel chart, otherwise
  // (horizontal ? 2 : 0) + (centred ? 1 : 0) + (ancestral ? 4 : 0).
  int LayoutPicture(ImportKind kind) const;
};

} // namespace sylvoran
