#pragma once

// The GEDCOM reader: walks a file line by line against the grammar tree and hands every line
// that fits the grammar, with its node, to the record mapper.

#include "dates/DayNumber.h"
#include "gedcom/GedCharset.h"
#include "gedcom/GedFile.h"
#include "gedcom/GedGrammar.h"
#include "gedcom/GedLine.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace sylvoran {

class ProgressService;
class TGedErrorLog;
class TGEDReader;

// Receives every line the walk places in the grammar (and once the root, tag "GRAMMAR").
class GedLineSink {
public:
  virtual ~GedLineSink() = default;
  virtual void ProcessTag(TGEDReader& reader, const TGmrNode& node) = 0;
};

class TGEDReader {
public:
  static constexpr int kTagPathSize = 21; // levels 0 to 20
  static constexpr int kInvalidLevelLimit = 1000;

  TGEDReader(TGedErrorLog& log, ProgressService* progress);

  // Opens the first part. False when it cannot be opened.
  bool Open(const QString& path);
  void Close();
  const QString& FileName() const { return fileName_; }
  QString OpenError() const { return file_.ErrorString(); }

  // Looks ahead in the header for its CHAR line, so that header lines before it are
  // translated by the character set it names too. Only for files of bytes.
  void PresetCharSetFromHeader();
  // The version the header's "1 GEDC" / "2 VERS" line names ("7.0", "5.5.1"); empty when the
  // header names none. Reads nothing away from the walk.
  QByteArray HeaderGedcomVersion();
  // Reads the file as GEDCOM 7: UTF-8 text, its own "@@" rule, "@VOID@" pointers, extension
  // tags counted rather than reported, and its dates written as 5.5 dates (in `calendar`).
  void SetVersion7(const CalendarChange& calendar);
  bool IsVersion7() const { return version7_; }
  // Extension tags ("_TAG") the walk passed over with their sub-lines (GEDCOM 7 only).
  int ExtensionCount() const { return extensionCount_; }

  // The pictures the records point to, gathered while reading when asked for: each "1 OBJE"
  // pointer of a person or family, and the first FILE of each multimedia record.
  struct MediaLink {
    QByteArray RecordTag; // INDI or FAM
    QByteArray RecordXRef;
    QByteArray ObjectXRef;
  };
  void CollectMedia() { collectMedia_ = true; }
  const std::vector<MediaLink>& MediaLinks() const { return mediaLinks_; }
  const QHash<QByteArray, QString>& MediaFiles() const { return mediaFiles_; }
  // No continuation part is looked for after the file.
  void StopParts() { file_.StopParts(); }

  // True when the first line that is not empty is the header record "0 HEAD"; a file that
  // does not begin so is no GEDCOM file. Reads nothing away from the walk.
  bool StartsWithHeader();

  // Walks the whole file against the grammar (from its root), calling the sink for each line
  // that fits. Ends at the end of the file or when Stop is set.
  void Walk(const TGmrNode& root, GedLineSink& sink);

  // The current line.
  int Level() const { return level_; }
  const QByteArray& XRef() const { return xref_; }
  const QByteArray& Tag() const { return tag_; }
  const QByteArray& RawValue() const { return value_; }
  // The current line as read, for the log.
  QString RawLineText() const;
  // The value translated to Unicode through the character set in force.
  QString Value() const { return TranslateValue(value_); }
  QString TranslateValue(const QByteArray& bytes) const;

  // The character set that translates values of byte files (UTF-8 and UTF-16 parts are always
  // decoded as such).
  void SetCharSet(GedCharSet cs) { charset_ = cs; }
  GedCharSet CharSet() const { return charset_; }
  bool PartIsUnicode() const { return file_.IsUnicode(); }
  // Asked when the next part of a split file is not found (see TGedFile::OnPartMissing).
  void SetPartMissingHandler(std::function<QString(const QString& wanted)> ask) {
    file_.OnPartMissing = std::move(ask);
  }
  // The part the file ended without: required because the trailer was not reached yet.
  const QString& MissingPart() const { return file_.MissingPart(); }
  GedEncoding PartEncoding() const { return file_.Encoding(); }

  // Reading ends for good: the trailer was reached or the user cancelled.
  void SetStop() { stop_ = true; }
  bool Stopped() const { return stop_; }
  // The user pressed Abort during the walk.
  bool Aborted() const { return aborted_; }

  int LineCount() const { return lineCount_; }
  int TagCount = 0;
  int InvalidLevelLimit = kInvalidLevelLimit;
  // The tag of the most recent line at each level 0 to 20.
  std::array<QByteArray, kTagPathSize> TagPath;
  QByteArray TagAt(int level) const {
    return level >= 0 && level < kTagPathSize ? TagPath[size_t(level)] : QByteArray();
  }

  TGedErrorLog& Log() { return log_; }
  void LogError(const QString& message);
  void LogExtra(const QString& text);

private:
  void NextLine();
  bool MatchNode(const TGmrNode& node, GedLineSink& sink);
  // Reads lines until one whose level is not above `level` (or the end).
  void SkipDeeperThan(int level);
  void ReportProgress();
  void PartOpened(const QString& path, qint64 size);
  void Version7Line();
  void NoteMedia();
  bool PassOverExtension();

  TGedErrorLog& log_;
  ProgressService* progress_;
  TGedFile file_;
  QString fileName_;
  GedCharSet charset_ = GedCharSet::Ansi;

  QByteArray raw_;
  bool hasRaw_ = false;
  int level_ = -1;
  QByteArray xref_;
  QByteArray tag_;
  QByteArray value_;

  bool version7_ = false;
  CalendarChange calendar_;
  int extensionCount_ = 0;
  QSet<QByteArray> documentedTags_; // extension tags the header's schema names
  bool collectMedia_ = false;
  QByteArray recordTag_, recordXRef_; // the level-0 line being read
  std::vector<MediaLink> mediaLinks_;
  QHash<QByteArray, QString> mediaFiles_; // multimedia record to its first file

  bool stop_ = false;
  bool aborted_ = false;
  int lineCount_ = 0;
  qint64 progressScale_ = 1;
  qint64 nextProgressAt_ = 0;
  qint64 progressStep_ = 1;
};

} // namespace sylvoran
