/*
 * Maps profile names to files of one folder with the ".syp" extension and moves import options
 * between those files and Preferences through TIniFile. A name the user typed must pass CheckName
 * before Save or Rename writes anything. A name that only has to be found again goes through
 * IsSafeExistingName inside Exists, which Load, Rename and Remove call before they touch a file.
 * Save first reads any existing profile file, so entries that are not import options survive the
 * rewrite.
 */
#include "settings/ImportProfiles.h"

#include "messages/Catalogue.h"
#include "settings/IniFile.h"
#include "settings/SaveFile.h"
#include "settings/SettingsSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace sylvoran {

ImportProfiles::ImportProfiles(QString folder) : folder_(std::move(folder)) {
  // The slash lets PathOf simply join the parts: folder "profiles", name "Work" gives
  // "profiles/Work.syp". An empty folder stays empty, and every method treats that as having no
  // profile folder.
  if (!folder_.isEmpty() && !folder_.endsWith(u'/')) {
    folder_ += u'/';
  }
}

QStringList ImportProfiles::List() const {
  QStringList names;
  if (folder_.isEmpty()) {
    return names;
  }
  const QString ext = QString::fromLatin1(kExtension);
  const QFileInfoList files =
      QDir(folder_).entryInfoList({QStringLiteral("*") + ext}, QDir::Files | QDir::Hidden);
  for (const QFileInfo& f : files) {
    // Only names that really end in the extension, in any case, are kept, and the extension is cut
    // off: "Work.SYP" becomes "Work".
    if (f.fileName().endsWith(ext, Qt::CaseInsensitive)) {
      names << f.fileName().chopped(ext.size());
    }
  }
  names.sort(Qt::CaseInsensitive);
  return names;
}

ProfileNameCheck ImportProfiles::CheckName(const QString& name) {
  if (name.isEmpty()) {
    return ProfileNameCheck::Empty;
  }
  for (QChar c : name) {
    // Besides the listed characters this rejects C0 controls, DEL, other control characters and
    // the line and paragraph separators, so a new name can hold neither a path separator nor a
    // full stop.
    if (QLatin1String(kForbidden).contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F ||
        c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029)) {
      return ProfileNameCheck::Forbidden;
    }
  }
  // The limit counts bytes of the encoded file name, extension included. A name of 251 one-byte
  // characters plus ".syp" makes exactly 255 bytes and passes, while a character that encodes to
  // several bytes counts once for each byte.
  if (QFile::encodeName(name + QString::fromLatin1(kExtension)).size() > kMaxFileNameBytes) {
    return ProfileNameCheck::TooLong;
  }
  return ProfileNameCheck::Ok;
}

namespace {

// A name found in the folder or in the settings file: it may hold full stops, but it must stay
// one file inside the profile folder.
bool IsSafeExistingName(const QString& name) {
  // These names may hold full stops, but "." and "..", slashes, backslashes, names over 1000
  // characters and characters below 0x20 would leave the folder or break a path.
  if (name.isEmpty() || name.size() > 1000 || name == QStringLiteral(".") ||
      name == QStringLiteral("..") || name.contains(u'/') || name.contains(u'\\')) {
    return false;
  }
  return std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20; });
}

} // namespace

QString ImportProfiles::PathOf(const QString& name) const {
  return folder_ + name + QString::fromLatin1(kExtension);
}

bool ImportProfiles::Exists(const QString& name) const {
  return !folder_.isEmpty() && IsSafeExistingName(name) && QFileInfo(PathOf(name)).isFile();
}

bool ImportProfiles::Load(const QString& name, Preferences& prefs, QString* error) const {
  TIniFile ini;
  // When the profile does not exist, the default report has Exists false and takes the error path.
  // A file that exists but cannot be opened gives the same result from TIniFile::Load.
  const TIniFile::ReadReport report =
      Exists(name) ? ini.Load(PathOf(name)) : TIniFile::ReadReport{};
  if (!report.Exists) {
    if (error) {
      *error =
          FillPlaceholders(Catalogue::Current().Msg(Msg::FileUnreadable).Message, {PathOf(name)});
    }
    return false;
  }
  // A damaged file is still read; whatever could be parsed is applied.
  ReadImportOptions(ini, prefs);
  return true;
}

bool ImportProfiles::Save(const QString& name, const Preferences& prefs, QString* error) const {
  if (CheckName(name) != ProfileNameCheck::Ok) {
    if (error) {
      *error = FillPlaceholders(Catalogue::Current().Msg(Msg::InvalidProfileName).Message, {name});
    }
    return false;
  }
  // mkpath also succeeds when the folder is already there, and it creates missing parent folders.
  if (folder_.isEmpty() || !QDir().mkpath(folder_)) {
    if (error) {
      *error =
          FillPlaceholders(Catalogue::Current().Msg(Msg::CouldNotCreateFolder).Message, {folder_});
    }
    return false;
  }
  TIniFile ini;
  // A missing file just leaves the content empty, so the result of Load is ignored here.
  ini.Load(PathOf(name));
  WriteImportOptions(ini, prefs);
  return ini.Save(PathOf(name), error);
}

ProfileRename ImportProfiles::Rename(const QString& oldName, const QString& newName,
                                     bool replace) const {
  if (CheckName(newName) != ProfileNameCheck::Ok) {
    return ProfileRename::BadName;
  }
  // This is checked before existence, so renaming "work" to "Work" reports SameName and leaves the
  // file unchanged.
  if (oldName.compare(newName, Qt::CaseInsensitive) == 0) {
    return ProfileRename::SameName;
  }
  const QString from = PathOf(oldName);
  const QString to = PathOf(newName);
  if (!Exists(oldName)) {
    return ProfileRename::OldMissing;
  }
  if (QFileInfo::exists(to) && !replace) {
    return ProfileRename::TargetExists;
  }
  // rename() replaces an existing target in one step; QFile::rename would refuse it. Only a
  // regular file is replaced so, the file a link names rather than the link.
  const SaveTarget target = ResolveSaveTarget(to);
  // Any target other than a plain replace, or a nonzero result from std::rename, ends as
  // CannotReplace.
  if (target.How != SaveTarget::Way::Replace ||
      std::rename(QFile::encodeName(from).constData(),
                  QFile::encodeName(target.Path).constData()) != 0) {
    return ProfileRename::CannotReplace;
  }
  return ProfileRename::Renamed;
}

bool ImportProfiles::Remove(const QString& name) const {
  return Exists(name) && QFile::remove(PathOf(name));
}

} // namespace sylvoran
