#pragma once

// The settings every chart file carries with it: page layout, automatic text update, the
// full-sized image folder, the snap-grid spacing and the selected pages. A new chart takes the
// default file settings from the settings file; "&Save settings" on the preferences' "File
// settings" page makes the open chart's values the new defaults. Lengths are tenths of a
// millimetre.

#include "settings/SettingValues.h"

#include <QString>

#include <cstdint>

namespace sylvoran {

// Paper width and length of "Custom size" when the chart's paper name is not in the paper list
// (settings keys "PrtWidth", "PrtLength").
inline constexpr int32_t kDefaultCustomPaperSize = 2000;

struct FileSettings {
  // Page setup: TopEdit "&Top", LeftEdit "&Left", RightEdit "&Right", BottomEdit "&Bottom".
  int32_t LeftMargin = 254;                    // "LeftMargin"
  int32_t TopMargin = 254;                     // "TopMargin"
  int32_t RightMargin = 254;                   // "RightMargin"
  int32_t BottomMargin = 254;                  // "BottomMargin"
  int32_t FooterDistance = 178;                // FooterDist "Distance from b&ottom of page"
  QString FooterText = QStringLiteral("Rev:"); // FooterText "Te&xt"
  bool IncludeRevision = true;                 // FooterCB "Include re&vision" ("Footer")
  bool WithDate = true;                        // DateCB "With &date" ("UseDate")
  int32_t FooterAlign = 2; // FooterLeftRB "Le&ft", FooterCentreRB "&Centre", FooterRightRB
                           // "R&ight": 0 left, 1 centre, 2 right
  bool PageNumbers = true; // NumberCB "Include page n&umbers" ("Number")
  QString NumberText = QStringLiteral("Page"); // NumberText "Pr&efix"; the language's word
  int32_t NumberAlign = 0; // NumberLeftRB, NumberCentreRB, NumberRightRB: 0 left, 1 centre,
                           // 2 right
  QString PaperName = QStringLiteral("A4 210x297mm"); // PaperList ("PrtSizeN")
  int32_t PaperWidth = 2101;  // WidthEdit "&Width": the size of the A4 entry of the paper list
  int32_t PaperHeight = 2969; // HeightEdit "Hei&ght"
  bool Portrait = true;       // PortraitRB "&Portrait", LandscapeRB "L&andscape" ("PrtOrient")

  // Preferences, "File settings" page.
  bool AutoUpdate = false; // AutoCB "&Auto-update text": refresh linked text on opening
  QString ImageFolder;     // ImageFolderEdit: full-sized image folder; empty for none

  // Preferences, "Appearance" page: GridXSpin "Horizontal spacing", GridYSpin "Vertical
  // spacing", chart units.
  int32_t GridX = 20;
  int32_t GridY = 20;

  // Selected pages: first and last page column and row; SelPageLeft -1 means none selected.
  int32_t SelPageLeft = -1;
  int32_t SelPageTop = -1;
  int32_t SelPageRight = -1;
  int32_t SelPageBottom = -1;

  static constexpr SpinRange kGridRange{1, 999};

  // Brings the grid spacing into the range of its boxes (a spacing of 0 read from a file
  // would leave nothing to snap to).
  void ClampToRanges() {
    GridX = kGridRange.Clamp(GridX);
    GridY = kGridRange.Clamp(GridY);
  }

  bool operator==(const FileSettings&) const = default;
};

} // namespace sylvoran
