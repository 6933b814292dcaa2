/*
 * Wraps one libzip archive, opened from a file or from memory, together with a map from entry
 * names to indexes and a running total of bytes read. Open and OpenBytes each create a zip source
 * and hand it to OpenSource, which opens it read-only with a consistency check, caps the number of
 * entries, builds the map and requires "gedcom.ged". ReadGedcom and ReadLinkedFile both go through
 * ReadEntry, which refuses links and folders and reads in chunks under a per-entry limit and a
 * per-archive budget. Each open calls Close first, which resets the map and the total.
 */
#include "gedcom/GedZip.h"

#include "messages/Catalogue.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <filesystem>

#include <sys/stat.h>
#include <zip.h>

namespace sylvoran {

namespace {

// Every archive must hold this entry; ReadLinkedFile refuses to return it.
constexpr const char* kGedcomEntry = "gedcom.ged";

QString ZipErrorText(zip_error_t* error) {
  return QString::fromLocal8Bit(zip_error_strerror(error));
}

} // namespace

TGedZip::TGedZip() = default;

TGedZip::~TGedZip() {
  Close();
}

// error_ is kept, so a message set just before Close in OpenSource stays readable.
void TGedZip::Close() {
  if (archive_)
    zip_discard(archive_);
  archive_ = nullptr;
  entries_.clear();
  totalRead_ = 0;
}

bool TGedZip::IsGedzipFile(const QString& path) {
  const QFileInfo info(path);
  // The suffix alone decides, without opening the file, so ".GDZ" counts even when the file is
  // missing.
  if (info.suffix().compare(QLatin1String("gdz"), Qt::CaseInsensitive) == 0)
    return true;
  // Only a plain file is looked into: a pipe would lose what is read from it.
  std::error_code error;
  // The error_code overload reports a missing path as false instead of throwing.
  if (!std::filesystem::is_regular_file(QFile::encodeName(path).toStdString(), error))
    return false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  // A file shorter than four bytes reads fewer bytes and compares unequal.
  return f.read(4) == QByteArray("PK\x03\x04", 4);
}

bool TGedZip::Open(const QString& path) {
  Close();
  zip_error_t error;
  zip_error_init(&error);
  // Start 0 and length -1 take the whole file.
  zip_source* source = zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, &error);
  if (!source) {
    error_ = ZipErrorText(&error);
    zip_error_fini(&error);
    return false;
  }
  zip_error_fini(&error);
  return OpenSource(source);
}

bool TGedZip::OpenBytes(const QByteArray& bytes) {
  Close();
  zip_error_t error;
  zip_error_init(&error);
  // Passing 0 for freep means libzip never frees the bytes, which is why the caller must keep them
  // alive.
  zip_source* source =
      zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
  if (!source) {
    error_ = ZipErrorText(&error);
    zip_error_fini(&error);
    return false;
  }
  zip_error_fini(&error);
  return OpenSource(source);
}

// When zip_open_from_source fails, the source still belongs to the caller and is freed here; on
// success the archive owns it.
bool TGedZip::OpenSource(zip_source* source) {
  zip_error_t error;
  zip_error_init(&error);
  // The consistency check finds an archive cut short or otherwise damaged before any entry is
  // read from it.
  archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive_) {
    error_ = ZipErrorText(&error);
    zip_error_fini(&error);
    zip_source_free(source);
    return false;
  }
  zip_error_fini(&error);
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  // A negative count is libzip's error result, and it is refused together with counts above
  // MaxEntries.
  if (count < 0 || count > limits_.MaxEntries) {
    error_ = QStringLiteral("the archive holds too many entries");
    Close();
    return false;
  }
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    // Null names are skipped, and when two entries share a name the first index is kept.
    if (name && !entries_.contains(QString::fromUtf8(name)))
      entries_.insert(QString::fromUtf8(name), i);
  }
  if (!entries_.contains(QLatin1String(kGedcomEntry))) {
    error_ = Catalogue::Current().Str(Str::GedzipNoGedcom);
    Close();
    return false;
  }
  return true;
}

bool TGedZip::ReadEntry(qint64 index, qint64 limit, QByteArray& out) {
  out.clear();
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  // On Unix-made entries the high 16 bits of the external attributes hold the file mode. Entries
  // from other systems are not checked here.
  if (zip_file_get_external_attributes(archive_, zip_uint64_t(index), 0, &system, &attributes) ==
          0 &&
      system == ZIP_OPSYS_UNIX) {
    const mode_t mode = mode_t(attributes >> 16);
    if (S_ISLNK(mode) || S_ISDIR(mode)) {
      error_ = QStringLiteral("the entry is a link or a folder");
      return false;
    }
  }
  const QString name = QString::fromUtf8(zip_get_name(archive_, zip_uint64_t(index), 0));
  zip_file_t* file = zip_fopen_index(archive_, zip_uint64_t(index), 0);
  if (!file) {
    error_ = ZipErrorText(zip_get_error(archive_));
    return false;
  }
  // The sizes in the archive are not trusted: reading stops one byte past the limit.
  const qint64 allowed = qMin(limit, limits_.MaxTotal - totalRead_);
  char buffer[64 * 1024];
  bool ok = true;
  for (;;) {
    const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
    if (got < 0) {
      error_ = ZipErrorText(zip_file_get_error(file));
      ok = false;
      break;
    }
    if (got == 0)
      break;
    if (out.size() + got > allowed) {
      error_ = FillPlaceholders(Catalogue::Current().Str(Str::GedzipTooLarge),
                                {name, QString::number(allowed >> 20)});
      ok = false;
      break;
    }
    out.append(buffer, qsizetype(got));
  }
  zip_fclose(file);
  // Partial data is dropped and totalRead_ is left unchanged, so a refused entry does not use up
  // the budget.
  if (!ok) {
    out.clear();
    return false;
  }
  totalRead_ += out.size();
  return true;
}

bool TGedZip::ReadGedcom(QByteArray& out) {
  if (!archive_)
    return false;
  // OpenSource has already made sure the entry exists, so the index looked up here is a real one.
  return ReadEntry(entries_.value(QLatin1String(kGedcomEntry)), limits_.MaxGedcom, out);
}

QString TGedZip::EntryName(const QString& filePath) {
  const QString raw = filePath.trimmed();
  if (raw.isEmpty())
    return {};
  // A URL with a scheme ("file:", "https:") or an authority names no entry; neither does a
  // path from the root or with a drive.
  const QUrl url(raw, QUrl::StrictMode);
  if (!url.isValid() || !url.scheme().isEmpty() || !url.authority().isEmpty() || url.hasQuery() ||
      url.hasFragment())
    return {};
  // Decoding happens before the checks, so "%5C" and "%00" are refused just as "\" and NUL are.
  // For example, "media/./a%20b.jpg" becomes "media/a b.jpg", and "a//b" becomes "a/b".
  const QString path = url.path(QUrl::FullyDecoded);
  if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) ||
      path.contains(QChar(0)))
    return {};
  QStringList kept;
  for (const QString& step : path.split(QLatin1Char('/'))) {
    if (step.isEmpty() || step == QLatin1String("."))
      continue;
    if (step == QLatin1String(".."))
      return {};
    kept << step;
  }
  // A first step such as "C:" is taken as a drive and refused.
  if (kept.isEmpty() || (kept.front().size() == 2 && kept.front()[1] == QLatin1Char(':')))
    return {};
  return kept.join(QLatin1Char('/'));
}

bool TGedZip::ReadLinkedFile(const QString& filePath, QByteArray& out) {
  out.clear();
  if (!archive_)
    return false;
  const QString name = EntryName(filePath);
  if (name.isEmpty()) {
    error_ = QStringLiteral("%1 names no file inside the archive").arg(filePath);
    return false;
  }
  const auto it = entries_.constFind(name);
  // The lookup uses the exact stored name, with case counting. Refusing "gedcom.ged" keeps the
  // GEDCOM file out of reach as a linked file and under its own MaxGedcom limit.
  if (it == entries_.constEnd() || name == QLatin1String(kGedcomEntry)) {
    error_ = QStringLiteral("%1 is not in the archive").arg(name);
    return false;
  }
  return ReadEntry(*it, limits_.MaxEntry, out);
}

} // namespace sylvoran
