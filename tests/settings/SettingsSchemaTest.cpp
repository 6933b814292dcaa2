/*
 * Tests the settings schema: the tables returned by PreferenceKeys and FileSettingKeys, whose
 * SettingKey rows map a section and key to a typed field of Preferences or FileSettings, and the
 * Read and Write functions that move those structs to and from a TIniFile. MutatePlainFields walks
 * a table and gives each non-Custom field a value that is in range and not its default.
 * EveryKeyChanged also sets the Custom fields, which have readers of their own. The round-trip
 * tests write, parse the bytes again and read back, comparing row by row through each row's
 * Accessor and then whole structs. The other tests feed crafted ini text to check clamping, count
 * limits, passwords that are never written, the takeover of older keys, the removal of stale
 * numbered keys and what a profile holds.
 */
#include "settings/SettingsSchema.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <type_traits>
#include <variant>

namespace sylvoran {
namespace {

// Selects the key table for a root type, so MutatePlainFields serves both structs. Only these two
// specialisations are defined.
template <class Root> std::span<const SettingKey<Root>> KeysOf();
template <> std::span<const SettingKey<Preferences>> KeysOf<Preferences>() {
  return PreferenceKeys();
}
template <> std::span<const SettingKey<FileSettings>> KeysOf<FileSettings>() {
  return FileSettingKeys();
}

template <class Root> void MutatePlainFields(Root& root) {
  // Counts the non-Custom rows seen so far, so neighbouring rows get different strings, colours
  // and sizes.
  int salt = 0;
  for (const SettingKey<Root>& k : KeysOf<Root>()) {
    if (k.Type == SettingType::Custom) {
      continue;
    }
    ++salt;
    switch (k.Type) {
    // Digit rows are stored as bool as well, so flipping the value is enough.
    case SettingType::YesNo:
    case SettingType::Digit: {
      bool& v = *k.template Field<bool>(root);
      v = !v;
      break;
    }
    case SettingType::Int: {
      int32_t& v = *k.template Field<int32_t>(root);
      // A value inside the range that is not the default.
      const int64_t span = int64_t(k.Range.Max) - k.Range.Min;
      // The value moves by 1 or 2 inside the range and wraps around. For range 5..21 (span 16)
      // with v=8 and an odd salt, (8-5+1+1)%17=5, so next is 10.
      int64_t next =
          span > 0 ? k.Range.Min + (int64_t(v) - k.Range.Min + 1 + salt % 2) % (span + 1) : v;
      // For range 0..1 with v=0 and an odd salt, (0+2)%2 gives 0 again, so the value steps to 1. A
      // span of 0 keeps v.
      if (next == v) {
        next = v == k.Range.Max ? k.Range.Min : v + 1;
      }
      v = static_cast<int32_t>(next);
      break;
    }
    case SettingType::Real:
      *k.template Field<double>(root) = 0.75; // exact in binary and in five decimals
      break;
    case SettingType::String:
      *k.template Field<QString>(root) = QStringLiteral("Wert %1 ä €").arg(salt);
      break;
    case SettingType::Colour:
      *k.template Field<uint32_t>(root) = RgbColour(uint8_t(salt), uint8_t(2 * salt), 7);
      break;
    case SettingType::Font: {
      FontSetting& font = *k.template Field<FontSetting>(root);
      font = FontSetting{QStringLiteral("Font %1").arg(salt), 9 + salt % 5,
                         uint8_t(FontSetting::Italic | FontSetting::StrikeOut),
                         RgbColour(1, uint8_t(salt), 3), 0};
      break;
    }
    case SettingType::LineStyle:
      *k.template Field<LineStyleSetting>(root) =
          LineStyleSetting{uint8_t(1 + salt % 8), 2 + salt, RgbColour(9, 8, uint8_t(salt))};
      break;
    case SettingType::AlignTag:
      *k.template Field<TextAlign>(root) = TextAlign::Right;
      break;
    case SettingType::Custom:
      break;
    }
  }
}

Preferences EveryKeyChanged() {
  Preferences p;
  MutatePlainFields(p);
  // The keys with readers of their own.
  p.Windows.MainGeometry = QRect(-20, 30, 800, 600);
  p.Windows.NavigatorPos = QPoint(5, 6);
  p.Windows.PalettePos = QPoint(-7, 8);
  p.Windows.MagnifierPos = QPoint(9, 10);
  p.Windows.ToolBarAt = ToolBarPosition::Left;
  p.Windows.ToolBarButtons = {{0, true, QStringLiteral("NewBtn")},
                              {1, false, QStringLiteral("OpenBtn")}};
  // A path with a space checks that values are not cut at blanks.
  p.RecentFiles = {QStringLiteral("/charts/a.syd"), QStringLiteral("/charts/b b.syd")};
  p.CustomColours = {RgbColour(1, 2, 3), RgbColour(250, 251, 252)};
  p.DefaultLineStyle = {4, 3, RgbColour(10, 20, 30)};
  p.Page.UserPapers = {{QStringLiteral("Banner"), 3000, 900}, {QStringLiteral("Card"), 1000, 1500}};
  p.Dates.Output = DateStyle{2, U'-', true};
  p.Dates.Words.Months[2] = "Marzo";
  p.Dates.Modifiers[0] = "Um";
  p.Replace.Rules = {{QStringLiteral("Smith"), QStringLiteral("Smyth"), true},
                     {QStringLiteral("co."), QStringLiteral("County"), false}};
  p.Replace.DuringImport = false;
  p.Import.Templates[ImportTemplate::Name] = {QStringLiteral("<Surname>, <GivenName>")};
  // The empty middle line checks that empty lines keep their place in a template.
  p.Import.Templates[ImportTemplate::Address] = {QStringLiteral("<City>"), QString(),
                                                 QStringLiteral("<Country>")};
  p.Import.StampText = {QStringLiteral("Drawn for the reunion")};
  return p;
}

// Compares one plain field of two roots.
template <class Root> bool FieldEquals(const SettingKey<Root>& k, const Root& a, const Root& b) {
  // A Custom row holds std::monostate and never compares equal, so callers skip Custom rows first.
  // The const_cast is there because the getters take a non-const root.
  return std::visit(
      [&a, &b](auto get) {
        if constexpr (std::is_same_v<decltype(get), std::monostate>) {
          return false;
        } else {
          return get(const_cast<Root&>(a)) == get(const_cast<Root&>(b));
        }
      },
      k.Accessor);
}

// A row gives its field only as the type of its encoding; a Custom row gives none.
TEST(SettingsSchema, RowsAreFoundByKeyAndGiveTheirFieldTyped) {
  Preferences p;
  const SettingKey<Preferences>* gridOn = FindPreferenceKey("Prefs", "GridOn");
  ASSERT_NE(gridOn, nullptr);
  // Field<T> returns the address only when T matches the row's encoding, and null otherwise.
  EXPECT_EQ(gridOn->Field<bool>(p), &p.GridOn);
  EXPECT_EQ(gridOn->Field<int32_t>(p), nullptr);
  // A font row is looked up by its section with an empty key.
  const SettingKey<Preferences>* names = FindPreferenceKey("NamesFont", "");
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->Field<FontSetting>(p), &p.Import.NamesFont);
  EXPECT_TRUE(names->Profile);
  // NoOfReps is a Custom row, so no type yields a field from it.
  const SettingKey<Preferences>* reps = FindPreferenceKey("Replace", "NoOfReps");
  ASSERT_NE(reps, nullptr);
  EXPECT_EQ(reps->Field<bool>(p), nullptr);
  EXPECT_EQ(reps->Field<QString>(p), nullptr);
  // The lookup is case-sensitive, and each table knows only its own keys: AutoUpdate is found only
  // among the file settings.
  EXPECT_EQ(FindPreferenceKey("Prefs", "gridon"), nullptr);
  EXPECT_EQ(FindPreferenceKey("Prefs", "AutoUpdate"), nullptr);
  FileSettings f;
  const SettingKey<FileSettings>* autoUpdate = FindFileSettingKey("Prefs", "AutoUpdate");
  ASSERT_NE(autoUpdate, nullptr);
  EXPECT_EQ(autoUpdate->Field<bool>(f), &f.AutoUpdate);
}

TEST(SettingsSchema, EveryKeyIsWrittenAndReadBack) {
  const Preferences written = EveryKeyChanged();
  const Preferences defaults;
  ASSERT_FALSE(written == defaults);

  TIniFile ini;
  WritePreferences(ini, written);
  // The ini is parsed again from its bytes, so nothing can pass through in memory.
  TIniFile reparsed; // through the bytes, as a restart would
  reparsed.Parse(ini.Serialize());
  Preferences read;
  ReadPreferences(reparsed, read);

  std::set<QString> seen;
  for (const SettingKey<Preferences>& k : PreferenceKeys()) {
    const QString name = QString::fromLatin1(k.Section) + '/' + QString::fromLatin1(k.Key);
    // Names are stored lower-cased, so two rows that differ only in case are also reported.
    EXPECT_TRUE(seen.insert(name.toLower()).second) << "twice in the table: " << name.toStdString();
    if (k.Type == SettingType::Custom) {
      continue;
    }
    // The value really differs from the default, so reading it back means something.
    EXPECT_FALSE(FieldEquals(k, written, defaults)) << name.toStdString();
    EXPECT_TRUE(FieldEquals(k, read, written)) << name.toStdString();
  }
  // The keys with readers of their own, group by group, then everything at once.
  EXPECT_TRUE(read.Import == written.Import);
  EXPECT_TRUE(read.Dates == written.Dates);
  EXPECT_TRUE(read.Replace == written.Replace);
  EXPECT_TRUE(read.Page == written.Page);
  EXPECT_TRUE(read.Windows == written.Windows);
  EXPECT_EQ(read.RecentFiles, written.RecentFiles);
  EXPECT_EQ(read.CustomColours, written.CustomColours);
  EXPECT_EQ(read.DefaultLineStyle, written.DefaultLineStyle);
  EXPECT_TRUE(read == written);
}

TEST(SettingsSchema, FileSettingsAreWrittenAndReadBack) {
  FileSettings written;
  MutatePlainFields(written);
  // This test reads back from the same ini without parsing again.
  ASSERT_FALSE(written == FileSettings{});
  TIniFile ini;
  WriteFileSettings(ini, written);
  FileSettings read;
  ReadFileSettings(ini, read);
  EXPECT_TRUE(read == written);
}

// The defaults apply to a file without the keys.
TEST(SettingsSchema, EmptyFileGivesDefaults) {
  const TIniFile empty;
  Preferences p = EveryKeyChanged();
  // p starts with every key changed, so the check proves that a missing key resets its field to
  // the default rather than leaving the old value.
  ReadPreferences(empty, p);
  Preferences expected;
  EXPECT_TRUE(p == expected);
  FileSettings f;
  MutatePlainFields(f);
  ReadFileSettings(empty, f);
  EXPECT_TRUE(f == FileSettings{});
}

TEST(SettingsSchema, ValuesOutsideTheirRangeAreBroughtIn) {
  struct Case {
    const char* text; // the file
    std::function<int64_t(const Preferences&)> field;
    int64_t expected;
  };
  // The cases show ranges being clamped (HandleSpin 400 to 21, -3 to 5), text that is not a number
  // falling back to the default ("lots" gives 50), blanks around a number being ignored, and a
  // colour with a component over 255 or only two components falling back to the default grey.
  // Spaces in a colour are accepted, style words are matched without regard to case and unknown
  // ones are dropped, and a window of Width 5 and Height 99999 becomes 310 by 20000.
  const Case cases[] = {
      {"[Prefs]\nHandleSpin=400", [](const Preferences& p) { return p.HandleSize; }, 21},
      {"[Prefs]\nHandleSpin=-3", [](const Preferences& p) { return p.HandleSize; }, 5},
      {"[Prefs]\nUndoSpin=99999999999999", [](const Preferences& p) { return p.UndoLevels; }, 9999},
      {"[Prefs]\nUndoSpin=lots", [](const Preferences& p) { return p.UndoLevels; }, 50},
      {"[Prefs]\nGridKill=0", [](const Preferences& p) { return p.GridHideBelowZoom; }, 1},
      {"[Prefs]\nTextWidth= 20000 ", [](const Preferences& p) { return p.TextWidth; }, 10000},
      {"[Prefs]\nLanguage=9", [](const Preferences& p) { return p.Language; }, 1},
      {"[Prefs]\nLanguage=2", [](const Preferences& p) { return p.Language; }, 2},
      {"[Prefs]\nGEDICodePage=7", [](const Preferences& p) { return p.Gedcom.IbmCodePage; }, 0},
      {"[PDF]\nCompression=0", [](const Preferences& p) { return p.Pdf.Compression; }, 4},
      {"[Graphics]\nBrushStyle=12", [](const Preferences& p) { return p.DefaultFillPattern; }, 8},
      {"[Graphics]\nAlign=3", [](const Preferences& p) { return int(p.DefaultAlignment); },
       int(TextAlign::Right)},
      {"[Graphics]\nAlign=0", [](const Preferences& p) { return int(p.DefaultAlignment); },
       int(TextAlign::Left)},
      {"[Windows]\nMagSize=5000", [](const Preferences& p) { return p.Windows.MagnifierSize; },
       290},
      {"[Windows]\nMagZoom=0.01",
       [](const Preferences& p) { return int64_t(p.Windows.MagnifierZoom * 100); }, 25},
      {"[Windows]\nMagZoom=nan",
       [](const Preferences& p) { return int64_t(p.Windows.MagnifierZoom * 100); }, 70},
      {"[Prefs]\nGridColour=300,0,0", [](const Preferences& p) { return p.GridColour; },
       RgbColour(192, 192, 192)},
      {"[Prefs]\nGridColour=10,20", [](const Preferences& p) { return p.GridColour; },
       RgbColour(192, 192, 192)},
      {"[Prefs]\nGridColour= 10, 20 ,30", [](const Preferences& p) { return p.GridColour; },
       RgbColour(10, 20, 30)},
      {"[Prefs]\nImpWrap=0", [](const Preferences& p) { return p.Import.WordWrap; }, 0},
      {"[Prefs]\nGridOn=yes", [](const Preferences& p) { return p.GridOn; }, 0},
      {"[Prefs]\nPSFPicMax=1", [](const Preferences& p) { return p.RootSelection.PictureMax; }, 2},
      {"[TextFont]\nStyle=italic,BOLD,shadow",
       [](const Preferences& p) { return p.DefaultTextFont.Style; },
       FontSetting::Bold | FontSetting::Italic},
      {"[TextFont]\nSize=100000", [](const Preferences& p) { return p.DefaultTextFont.Size; },
       1638},
      {"[Prefs]\nMarrLineStyle=77",
       [](const Preferences& p) { return p.Import.MarriageLine.Style; }, 1},
      {"[Window]\nLeft=1\nTop=2\nWidth=5\nHeight=99999",
       [](const Preferences& p) {
         return p.Windows.MainGeometry->width() * 100000 + p.Windows.MainGeometry->height();
       },
       310 * 100000 + 20000},
  };
  for (const Case& c : cases) {
    TIniFile ini;
    // Each case parses into a fresh ini and a default Preferences, so the cases do not affect one
    // another.
    ini.Parse(c.text);
    Preferences p;
    ReadPreferences(ini, p);
    EXPECT_EQ(c.field(p), c.expected) << c.text;
  }
}

// Counts in the file are limits on what is read, never sizes to allocate.
TEST(SettingsSchema, CountsAreClampedBeforeUse) {
  TIniFile ini;
  // The counts are huge or negative, but only the numbered keys that are present are read. The
  // empty File2 is skipped and File3000 is not picked up.
  ini.Parse("[Prefs]\nUserPapers=2000000000\nUserPaperN1=A\nImportFormat0=2147483647\n"
            "ImportFormat0L1=<Surname>\n"
            "[Files]\nNoOfFiles=999999999\nFile1=/a.syd\nFile2=\nFile3=/b.syd\nFile3000=/c.syd\n"
            "[Replace]\nNoOfReps=-4\nRep1Find=x\n"
            "[Stamp]\nNoOfLines=99999999\nLine1=one\n");
  Preferences p;
  ReadPreferences(ini, p);
  ASSERT_EQ(p.Page.UserPapers.size(), 1u);
  EXPECT_EQ(p.Page.UserPapers[0].Name, QStringLiteral("A"));
  EXPECT_EQ(p.RecentFiles, (QStringList{"/a.syd", "/b.syd"}));
  EXPECT_TRUE(p.Replace.Rules.empty());
  // Template 0 is padded with empty lines to kMaxTemplateLines, and the stamp text has exactly
  // kMaxStampLines lines, although the file gives only one line each.
  EXPECT_EQ(p.Import.Templates[0], QStringList{"<Surname>"} + QStringList(kMaxTemplateLines - 1));
  EXPECT_EQ(p.Import.StampText.size(), kMaxStampLines);
}

TEST(SettingsSchema, PasswordsAreReadButNeverWritten) {
  TIniFile ini;
  ini.Parse("[PDF]\nTitle=T\nOwnerPW=secret1\nUserPW=secret2\n");
  Preferences p;
  ReadPreferences(ini, p);
  EXPECT_EQ(p.Pdf.OwnerPassword, QStringLiteral("secret1"));
  EXPECT_EQ(p.Pdf.UserPassword, QStringLiteral("secret2"));
  p.Pdf.OwnerPassword = QStringLiteral("typed later");
  // The same ini still holds both password keys from parsing, so writing must also remove them,
  // not just leave them out.
  WritePreferences(ini, p);
  const QByteArray bytes = ini.Serialize();
  EXPECT_FALSE(bytes.contains("secret")) << bytes.constData();
  EXPECT_FALSE(bytes.contains("typed later"));
  EXPECT_FALSE(bytes.contains("OwnerPW"));
  EXPECT_FALSE(bytes.contains("UserPW"));
}

TEST(SettingsSchema, OlderKeysAreTakenOverAndRemoved) {
  TIniFile ini;
  // The old pen keys and the [Buttons] section have to be taken over into their current form. The
  // buttons come in the order of their BtnLeft values, and a button without a BtnVis entry counts
  // as visible.
  ini.Parse("[Graphics]\nPenStyle=2\nPenWidth=3\nPenColor=1,2,3\n"
            "[Buttons]\nQty=2\nBtnName1=OpenBtn\nBtnLeft1=0040\nBtnVis1=N\n"
            "BtnName2=NewBtn\nBtnLeft2=0010\n"
            "[Info]\nVersion=3\n");
  Preferences p;
  ReadPreferences(ini, p);
  EXPECT_EQ(p.DefaultLineStyle, (LineStyleSetting{1, 1, RgbColour(1, 2, 3)}));
  ASSERT_EQ(p.Windows.ToolBarButtons.size(), 2u);
  EXPECT_EQ(p.Windows.ToolBarButtons[0], (ToolBarButtonSetting{0, true, "NewBtn"}));
  EXPECT_EQ(p.Windows.ToolBarButtons[1], (ToolBarButtonSetting{1, false, "OpenBtn"}));

  // After one write, the old keys and the [Buttons] and [Info] sections are gone.
  WritePreferences(ini, p);
  for (const char* gone : {"PenStyle", "PenWidth", "PenColor"}) {
    EXPECT_FALSE(ini.HasKey(QStringLiteral("Graphics"), QString::fromLatin1(gone))) << gone;
  }
  EXPECT_FALSE(ini.HasSection(QStringLiteral("Buttons")));
  EXPECT_FALSE(ini.HasSection(QStringLiteral("Info")));
  EXPECT_EQ(ini.Value(QStringLiteral("ToolBarBtns"), QStringLiteral("Btn1")),
            QStringLiteral("01NOpenBtn"));
  EXPECT_EQ(ini.Value(QStringLiteral("Graphics"), QStringLiteral("DefaultLineStyle")),
            QStringLiteral("1"));
}

// Shorter lists leave no stale numbered keys behind for the next reader to pick up.
TEST(SettingsSchema, ShorterListsRemoveTheirOldEntries) {
  Preferences p;
  p.Replace.Rules = {{"a", "b", false}, {"c", "d", true}, {"e", "f", false}};
  p.Page.UserPapers = {{"P1", 100, 100}, {"P2", 200, 200}};
  TIniFile ini;
  // The same ini is written twice, the second time with shorter lists, so the keys left from the
  // longer lists must be deleted.
  WritePreferences(ini, p);
  p.Replace.Rules.resize(1);
  p.Page.UserPapers.clear();
  WritePreferences(ini, p);
  EXPECT_FALSE(ini.HasKey(QStringLiteral("Replace"), QStringLiteral("Rep2Find")));
  EXPECT_FALSE(ini.HasKey(QStringLiteral("Replace"), QStringLiteral("Rep3Case")));
  EXPECT_FALSE(ini.HasKey(QStringLiteral("Prefs"), QStringLiteral("UserPaperN1")));
  Preferences back;
  ReadPreferences(ini, back);
  EXPECT_EQ(back.Replace.Rules.size(), 1u);
  EXPECT_TRUE(back.Page.UserPapers.empty());
}

// A profile holds the import options and the date output style, nothing else.
TEST(SettingsSchema, ImportOptionsAloneGoToAProfile) {
  Preferences p = EveryKeyChanged();
  TIniFile ini;
  // Writes only the import options and the date output style, so the grid key and the window
  // section must be absent.
  WriteImportOptions(ini, p);
  EXPECT_FALSE(ini.HasKey(QStringLiteral("Prefs"), QStringLiteral("GridOn")));
  EXPECT_FALSE(ini.HasSection(QStringLiteral("Window")));
  Preferences read;
  ReadImportOptions(ini, read);
  EXPECT_TRUE(read.Import == p.Import);
  EXPECT_EQ(read.Dates.Output, p.Dates.Output);
  // The date words and GridOn are not in a profile, so they keep their defaults after the read.
  EXPECT_EQ(read.Dates.Words, Preferences{}.Dates.Words);
  EXPECT_EQ(read.GridOn, Preferences{}.GridOn);
}

} // namespace
} // namespace sylvoran
