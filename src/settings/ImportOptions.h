#pragma once

// The options of a tree import: what the "Import visuals" and "Import fields" pages of the
// preferences window edit and what an import profile (".syp") holds. Plain values only; the
// template engine, the reading and writing of profiles and the "Get styles" copying live with
// the tree import. A profile also holds the date output style of the "Dates" page, which the
// date engine keeps (DateSettings::Output, in Preferences::Dates).

#include "settings/SettingValues.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace sylvoran {

// The seven box-text templates, in the order of the list "Imported data &type".
namespace ImportTemplate {
enum Id : int {
  Name = 0,
  ChildName = 1,
  PersonDetails = 2,
  MarriageDetails = 3,
  MarriageIndicator = 4,
  Event = 5,
  Address = 6,
};
inline constexpr int Count = 7;
} // namespace ImportTemplate

// The English default lines of one template. A template that is empty after trimming takes
// these back. Another language supplies its own lines through the message catalogue.
QStringList DefaultTemplateLines(int type);
std::array<QStringList, ImportTemplate::Count> DefaultTemplates();

struct ImportOptions {
  // "Import visuals" page.
  int32_t BoxPattern = 8; // PatternList, pattern number 1..8 ("BoxStyle"); 8 solid
  uint32_t BoxColour = RgbColour(255, 255, 255);     // "Fill colour" ("BoxColor")
  LineStyleSetting BoxLine;                          // "Outline" of "Box style" ("BoxLine")
  bool WordWrap = true;                              // WrapCB "&Word wrap" ("ImpWrap")
  TextAlign Alignment = TextAlign::Left;             // TextLeftRB "&Left", TextCentreRB "C&entre",
                                                     // TextRightRB "&Right" ("ImpAlign" 1, 2, 3)
  int32_t TextWidth = 200;                           // ImpWidthSpin "Te&xt width" ("ImpTextWidth")
  int32_t LinkLength = 1;                            // LinkSpin "L&ink length" ("LinkLength")
  FontSetting NamesFont{.Style = FontSetting::Bold}; // "Names" font ("NamesFont")
  FontSetting DetailsFont;                           // "Person details" font ("DetailsFont")
  FontSetting MarriageFont;                          // "Marriage details" font ("MarriageFont")
  LineStyleSetting NormalLine;                       // "Normal" line style ("NormalLine")
  LineStyleSetting MarriageLine{.Style = 1};         // "Marriage" line style ("MarrLine")
  LineStyleSetting ProbableLine{.Style =
                                    3}; // "Probable" line style, kept but not shown ("ProbLine")
  QStringList StampText{QStringLiteral("This chart was prepared"),
                        QStringLiteral("using Sylvoran version 4")};
  // StampMemo "Text to include in &statistics box"
  // "Import fields" page.
  std::array<QStringList, ImportTemplate::Count> Templates =
      DefaultTemplates();       // FormatMemo per type
  bool IgnoreBlankLines = true; // IgnoreBlankCB "&Ignore lines with no data" ("IgnoreBlank")
  bool ShortLocations = false;  // ShortLocCB "&Use short locations" ("ShortLoc")

  static constexpr SpinRange kTextWidthRange{10, 10000};
  static constexpr SpinRange kLinkLengthRange{1, 10000};

  // Brings the numbers into the ranges of their boxes.
  void ClampToRanges();

  bool operator==(const ImportOptions&) const = default;
};

// One rule of the "Replace text" page (`ImpTextList`): text to find, its replacement and
// whether case must match. The rules are kept in the settings file, not in profiles.
struct TReplacement {
  QString Find;           // ImpTextEdit "&Imported text"
  QString With;           // ReplaceEdit "&Replace with"
  bool MatchCase = false; // CaseCB "C&ase sensitive"
  bool operator==(const TReplacement&) const = default;
};

} // namespace sylvoran
