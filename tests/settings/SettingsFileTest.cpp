/*
 * Tests how the settings file is loaded, committed and recovered, and how import profiles are
 * stored, using real files in temporary folders. TSettingsFile takes a user path and optionally a
 * system path. Load reads one of them, Ini() hands the parsed content to ReadPreferences, and
 * Commit takes a callback that writes into a TIniFile, returning success and optionally an error
 * text. Commit reads the file again before applying the callback, so keys another writer added
 * after Load survive. ImportProfiles keeps one .syp file per profile name in its folder, and the
 * tests check that refused names and names pointing outside that folder touch no file.
 */
#include "settings/SettingsFile.h"
#include "settings/ImportProfiles.h"
#include "settings/SettingsSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares like an empty
// one.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, because User() and System() lie two levels below a fresh
// temporary folder. A failing ASSERT_TRUE here returns only from this helper, and the calling test
// carries on.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Each test gets its own temporary folder, and the user and system files sit in separate subtrees,
// so writing one can never touch the other.
class SettingsFileTest : public ::testing::Test {
protected:
  QTemporaryDir dir_;
  QString User() const { return dir_.filePath(QStringLiteral("user/Sylvoran/Sylvoran.ini")); }
  QString System() const { return dir_.filePath(QStringLiteral("etc/Sylvoran/Sylvoran.ini")); }
};

// The user has no file yet: the system-wide one is read, and the first commit makes the user's
// own file from it (the system file is never written).
TEST_F(SettingsFileTest, FallsBackToTheSystemFile) {
  // The comment line checks that comments from the system file are carried into the user's new
  // file.
  WriteAll(System(), "[Prefs]\nHandleSpin=11\n; site wide\n");
  TSettingsFile file(User(), System());
  file.Load();
  EXPECT_FALSE(file.UserFileExisted());
  EXPECT_EQ(file.LoadedFrom(), System());
  Preferences p;
  ReadPreferences(file.Ini(), p);
  EXPECT_EQ(p.HandleSize, 11);

  p.GridOn = false;
  // The callback writes the whole Preferences, so the changed GridOn appears in its N encoding.
  ASSERT_TRUE(file.Commit([&p](TIniFile& ini) { WritePreferences(ini, p); }));
  EXPECT_TRUE(ReadAll(User()).contains("; site wide"));
  EXPECT_TRUE(ReadAll(User()).contains("GridOn=N"));
  // The system file is still byte for byte what was written before.
  EXPECT_EQ(ReadAll(System()), QByteArray("[Prefs]\nHandleSpin=11\n; site wide\n"));

  // A second instance now finds the user's file and loads it instead of the system one.
  TSettingsFile again(User(), System());
  again.Load();
  EXPECT_TRUE(again.UserFileExisted());
  EXPECT_EQ(again.LoadedFrom(), User());
}

// A commit reads the file again first, so what another writer put there meanwhile stays.
TEST_F(SettingsFileTest, CommitKeepsWhatOthersWroteMeanwhile) {
  WriteAll(User(), "[Prefs]\nGridOn=Y\n");
  TSettingsFile mine(User());
  mine.Load();
  // Another writer adds a [Page] section between this instance's Load and its Commit.
  WriteAll(User(), "[Prefs]\nGridOn=Y\n[Page]\nLeftMargin=100\n");
  ASSERT_TRUE(mine.Commit([](TIniFile& ini) {
    ini.WriteString(QStringLiteral("Prefs"), QStringLiteral("GridOn"), QStringLiteral("N"));
  }));
  // Only GridOn changed, and the other writer's section and the order of the file are kept.
  EXPECT_EQ(ReadAll(User()), QByteArray("[Prefs]\nGridOn=N\n[Page]\nLeftMargin=100\n"));
}

// A damaged file loads what it can, keeps a copy of itself, and is replaced by a sound one.
TEST_F(SettingsFileTest, DamagedFileIsKeptBesideTheNewOne) {
  // The damage consists of control bytes, a NUL, a byte that is not valid UTF-8, a 3 MiB line
  // without '=', and a repeated [Prefs] section with a 20-digit number.
  QByteArray damaged("[Prefs]\nHandleSpin=12\n\x01\x02\x03");
  damaged.append('\0');
  damaged.append("garbage\xff\n" + QByteArray(3 * 1024 * 1024, 'z') +
                 "\n[Prefs]\nUndoSpin=77777777777777777777\n");
  WriteAll(User(), damaged);
  TSettingsFile file(User());
  file.Load();
  EXPECT_TRUE(file.Report().Damaged);
  EXPECT_EQ(file.DamagedCopy(), TSettingsFile::DamagedName(User()));
  EXPECT_EQ(ReadAll(file.DamagedCopy()), damaged);

  Preferences p;
  ReadPreferences(file.Ini(), p);
  EXPECT_EQ(p.HandleSize, 12);
  // The 20-digit UndoSpin leaves the default rather than a clamped maximum (the schema tests clamp
  // a 14-digit UndoSpin to 9999).
  EXPECT_EQ(p.UndoLevels, Preferences{}.UndoLevels);

  // Committing writes a sound file, which loads without the damaged flag and gives back an equal
  // Preferences.
  ASSERT_TRUE(file.Commit([&p](TIniFile& ini) { WritePreferences(ini, p); }));
  TSettingsFile again(User());
  again.Load();
  EXPECT_FALSE(again.Report().Damaged);
  Preferences back;
  ReadPreferences(again.Ini(), back);
  EXPECT_TRUE(back == p);
}

TEST_F(SettingsFileTest, CommitIntoAnUnwritablePlaceFailsAndSaysWhy) {
  // On Linux no folder can be made under /proc, so the commit cannot create its file.
  TSettingsFile file(QStringLiteral("/proc/sylvoran-test/Sylvoran.ini"));
  file.Load();
  QString error;
  EXPECT_FALSE(
      file.Commit([](TIniFile& ini) { WriteYesNo(ini, "Prefs", "GridOn", true); }, &error));
  EXPECT_FALSE(error.isEmpty());
}

// ---- Import profiles ----

class ProfilesTest : public ::testing::Test {
protected:
  QTemporaryDir dir_;
  // Members are initialised in declaration order, so dir_ must stay above profiles_, which reads
  // its path.
  ImportProfiles profiles_{dir_.path()};
};

TEST_F(ProfilesTest, SaveLoadListRenameDelete) {
  Preferences p;
  p.Import.LinkLength = 77;
  p.Import.Templates[ImportTemplate::Name] = {QStringLiteral("<SURNAME>")};
  p.Dates.Output.Format = 3;
  // GridOn is not part of a profile, so the loaded copy keeps its default, true, as checked below.
  p.GridOn = false; // not an import option
  ASSERT_TRUE(profiles_.Save(QStringLiteral("Wedding"), p));
  ASSERT_TRUE(profiles_.Save(QStringLiteral("census"), Preferences{}));
  // The list is sorted without regard to case: in code points 'W' (87) comes before 'c' (99), yet
  // "census" is listed first.
  EXPECT_EQ(profiles_.List(), (QStringList{"census", "Wedding"}));
  EXPECT_TRUE(QFileInfo::exists(dir_.filePath(QStringLiteral("Wedding.syp"))));

  Preferences loaded;
  ASSERT_TRUE(profiles_.Load(QStringLiteral("Wedding"), loaded));
  EXPECT_TRUE(loaded.Import == p.Import);
  EXPECT_EQ(loaded.Dates.Output.Format, 3);
  EXPECT_TRUE(loaded.GridOn);

  // The last argument false means an existing target is not replaced.
  EXPECT_EQ(profiles_.Rename(QStringLiteral("Wedding"), QStringLiteral("Marriages"), false),
            ProfileRename::Renamed);
  EXPECT_EQ(profiles_.List(), (QStringList{"census", "Marriages"}));
  Preferences renamed;
  ASSERT_TRUE(profiles_.Load(QStringLiteral("Marriages"), renamed));
  EXPECT_EQ(renamed.Import.LinkLength, 77);

  EXPECT_TRUE(profiles_.Remove(QStringLiteral("census")));
  EXPECT_EQ(profiles_.List(), QStringList{"Marriages"});
  EXPECT_FALSE(profiles_.Load(QStringLiteral("census"), loaded));
}

TEST_F(ProfilesTest, RenameRefusals) {
  Preferences a;
  a.Import.LinkLength = 1;
  Preferences b;
  b.Import.LinkLength = 2;
  ASSERT_TRUE(profiles_.Save(QStringLiteral("First"), a));
  ASSERT_TRUE(profiles_.Save(QStringLiteral("Second"), b));
  struct Case {
    const char* from;
    const char* to;
    bool replace;
    ProfileRename expected;
  };
  // A name that differs only in case is SameName even when replacing is allowed, a slash gives
  // BadName, a missing source gives OldMissing, and an existing target without replace gives
  // TargetExists.
  const Case cases[] = {
      {"First", "FIRST", true, ProfileRename::SameName},
      {"First", "Se/cond", true, ProfileRename::BadName},
      {"Missing", "Other", true, ProfileRename::OldMissing},
      {"First", "Second", false, ProfileRename::TargetExists},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(profiles_.Rename(QString::fromLatin1(c.from), QString::fromLatin1(c.to), c.replace),
              c.expected)
        << c.from << " -> " << c.to;
  }
  // Nothing changed by the refusals.
  EXPECT_EQ(profiles_.List(), (QStringList{"First", "Second"}));

  // Asked and confirmed: the other profile is replaced in one step.
  EXPECT_EQ(profiles_.Rename(QStringLiteral("First"), QStringLiteral("Second"), true),
            ProfileRename::Renamed);
  // After the confirmed rename only "Second" is left, and it holds First's data (LinkLength 1).
  EXPECT_EQ(profiles_.List(), QStringList{"Second"});
  Preferences now;
  ASSERT_TRUE(profiles_.Load(QStringLiteral("Second"), now));
  EXPECT_EQ(now.Import.LinkLength, 1);
}

TEST_F(ProfilesTest, NamesThatCannotBecomeFileNamesAreRefused) {
  struct Case {
    QString name;
    ProfileNameCheck expected;
  };
  // Any dot, not only "..", is Forbidden ("v1.2"), as are slashes, backslashes, '?', tabs and
  // newlines. The length limit counts UTF-8 bytes: 251 ASCII characters are Ok, 252 are TooLong,
  // and 126 two-byte 'ä' are 252 bytes and also TooLong.
  const Case cases[] = {
      {QStringLiteral("Family of Anna"), ProfileNameCheck::Ok},
      {QString::fromUtf8("Müller-Ærø"), ProfileNameCheck::Ok},
      {QString(), ProfileNameCheck::Empty},
      {QStringLiteral(".."), ProfileNameCheck::Forbidden},
      {QStringLiteral("../../etc/passwd"), ProfileNameCheck::Forbidden},
      {QStringLiteral("a\\b"), ProfileNameCheck::Forbidden},
      {QStringLiteral("v1.2"), ProfileNameCheck::Forbidden},
      {QStringLiteral("what?"), ProfileNameCheck::Forbidden},
      {QStringLiteral("tab\there"), ProfileNameCheck::Forbidden},
      {QStringLiteral("line\nbreak"), ProfileNameCheck::Forbidden},
      {QString(251, u'x'), ProfileNameCheck::Ok},
      {QString(252, u'x'), ProfileNameCheck::TooLong},
      {QString(126, QChar(0x00E4)), ProfileNameCheck::TooLong}, // 252 bytes in UTF-8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImportProfiles::CheckName(c.name), c.expected) << c.name.toStdString();
    // Only refused names are saved, and each save must fail.
    if (c.expected != ProfileNameCheck::Ok) {
      EXPECT_FALSE(profiles_.Save(c.name, Preferences{})) << c.name.toStdString();
    }
  }
  // Nothing was written outside the folder or inside it by the refused names.
  QStringList written = profiles_.List();
  // Ok names are only checked, never saved, so the folder must be empty apart from that one name.
  written.removeAll(QString(251, u'x'));
  EXPECT_TRUE(written.isEmpty()) << written.join(u',').toStdString();
}

// A profile name read from the settings file is only ever a file inside the profile folder.
TEST_F(ProfilesTest, StoredNamesCannotLeaveTheFolder) {
  // Both temporary folders are made in the system temporary folder, so "../<other folder>/evil"
  // from the profile folder names this file.
  QTemporaryDir outside;
  WriteAll(outside.filePath(QStringLiteral("evil.syp")), "[Prefs]\nLinkLength=5\n");
  const QString escape =
      QStringLiteral("../") + QFileInfo(outside.path()).fileName() + QStringLiteral("/evil");
  Preferences p;
  EXPECT_FALSE(profiles_.Exists(escape));
  EXPECT_FALSE(profiles_.Load(escape, p));
  EXPECT_FALSE(profiles_.Remove(escape));
  // None of Exists, Load and Remove reached the outside file, which is still there.
  EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("evil.syp"))));
}

} // namespace
} // namespace sylvoran
