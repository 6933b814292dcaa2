// The controls of the preferences window over their rows of the settings schema: what a change
// writes, which changes empty "Loaded profile", the ranges of the number boxes, and a refresh
// that shows values without counting as a change.

#include "settings/SettingsSchema.h"
#include "settings/ui/PrefsForm.h"

#include "../support/TestServices.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace sylvoran {
namespace {

struct Window {
  Window() {
    prefs.ImportSetupName = QStringLiteral("Reunion");
    PrefsHost host;
    host.SetModified = [this] { ++modified; };
    form = std::make_unique<TPrefsForm>(prefs, file, ImportProfiles(folder.path()), messages,
                                        std::move(host));
  }
  template <class W> W* Control(const char* name) {
    W* control = form->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  testing::ScriptedMessageService messages;
  QTemporaryDir folder;
  Preferences prefs;
  FileSettings file;
  int modified = 0;
  std::unique_ptr<TPrefsForm> form;
};

TEST(PrefsBinder, ChangesWriteTheRowAndEmptyTheLoadedProfileOnlyForProfileOptions) {
  struct Case {
    const char* Control;
    const char* Section;
    const char* Key;
    bool EmptiesLoadedProfile;
  };
  const Case cases[] = {
      {"WrapCB", "Prefs", "ImpWrap", true},
      {"IgnoreBlankCB", "Prefs", "IgnoreBlank", true},
      {"ImpWidthSpin", "Prefs", "ImpTextWidth", true},
      {"LinkSpin", "Prefs", "LinkLength", true},
      // Profiles keep it, yet the window has never counted its changes.
      {"ShortLocCB", "Prefs", "ShortLoc", false},
      {"GridOnCB", "Prefs", "GridOn", false},
      {"HandleSpin", "Prefs", "HandleSpin", false},
      {"RepImpCB", "Replace", "RepImpCB", false},
      {"CapsCB", "Prefs", "GEDICaps", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Control);
    Window w;
    ASSERT_EQ(w.form->LoadedProfileBox()->text(), QStringLiteral("Reunion"));
    const SettingKey<Preferences>* row = FindPreferenceKey(c.Section, c.Key);
    ASSERT_NE(row, nullptr);
    if (auto* box = w.form->findChild<QCheckBox*>(QString::fromLatin1(c.Control))) {
      box->click();
      EXPECT_EQ(*row->Field<bool>(w.prefs), box->isChecked());
    } else {
      auto* spin = w.Control<QSpinBox>(c.Control);
      ASSERT_NE(spin, nullptr);
      spin->setValue(spin->value() + 1);
      EXPECT_EQ(*row->Field<int32_t>(w.prefs), spin->value());
    }
    EXPECT_EQ(w.prefs.ImportSetupName.isEmpty(), c.EmptiesLoadedProfile);
    EXPECT_EQ(w.form->LoadedProfileBox()->text().isEmpty(), c.EmptiesLoadedProfile);
  }
}

TEST(PrefsBinder, NumberBoxesKeepToTheirRanges) {
  struct Case {
    const char* Control;
    int Min;
    int Max;
  };
  const Case cases[] = {
      {"EnlargeSpin", 1, 999},     {"GridXSpin", 1, 999},        {"GridYSpin", 1, 999},
      {"GridKillSpin", 1, 999},    {"TextWidthSpin", 10, 10000}, {"HandleSpin", 5, 21},
      {"ImpWidthSpin", 10, 10000}, {"LinkSpin", 1, 10000},       {"UndoSpin", 0, 9999},
  };
  Window w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Control);
    auto* spin = w.Control<QSpinBox>(c.Control);
    ASSERT_NE(spin, nullptr);
    spin->setValue(INT_MAX);
    EXPECT_EQ(spin->value(), c.Max);
    spin->setValue(INT_MIN);
    EXPECT_EQ(spin->value(), c.Min);
  }
  // The last value typed is the one kept.
  EXPECT_EQ(w.prefs.HandleSize, 5);
  EXPECT_EQ(w.prefs.GridX, 1);
  EXPECT_EQ(w.file.GridX, 1);
}

// Showing values again (after the settings file, a profile or a chart was read) changes nothing
// the user would see as a change: no modified chart, no emptied profile box.
TEST(PrefsBinder, RefreshShowsTheValuesWithoutCountingAsAChange) {
  Window w;
  w.prefs.Import.LinkLength = 77;
  w.prefs.Import.WordWrap = !w.prefs.Import.WordWrap;
  w.prefs.GridOn = false;
  w.prefs.GridHideBelowZoom = 33;
  w.file.AutoUpdate = true;
  w.file.ImageFolder = QStringLiteral("/pictures");
  w.form->Refresh();
  EXPECT_EQ(w.Control<QSpinBox>("LinkSpin")->value(), 77);
  EXPECT_EQ(w.Control<QCheckBox>("WrapCB")->isChecked(), w.prefs.Import.WordWrap);
  EXPECT_FALSE(w.Control<QCheckBox>("GridOnCB")->isChecked());
  EXPECT_EQ(w.Control<QSpinBox>("GridKillSpin")->value(), 33);
  EXPECT_TRUE(w.Control<QCheckBox>("AutoCB")->isChecked());
  EXPECT_EQ(w.Control<QLineEdit>("ImageFolderEdit")->text(), QStringLiteral("/pictures"));
  EXPECT_EQ(w.form->LoadedProfileBox()->text(), QStringLiteral("Reunion"));
  EXPECT_EQ(w.prefs.ImportSetupName, QStringLiteral("Reunion"));
  EXPECT_EQ(w.modified, 0);
  EXPECT_FALSE(w.form->SettingsLoading());

  // The user's own change of a chart option does count.
  w.Control<QCheckBox>("AutoCB")->click();
  EXPECT_FALSE(w.file.AutoUpdate);
  EXPECT_EQ(w.modified, 1);
}

} // namespace
} // namespace sylvoran
