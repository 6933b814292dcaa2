/*
 * Reads a GEDCOM file line by line and matches each line recursively against the grammar tree,
 * handing every placed line with its node to a GedLineSink. NextLine parses raw lines, logs
 * unreadable ones and skips their deeper lines, and in GEDCOM 7 mode rewrites dates into 5.5 form.
 * MatchNode calls the sink for a matched line, then consumes the lines at the next level through
 * its children, passing over or logging those no child accepts. The look-ahead helpers use
 * PeekLine, so they read nothing away from the walk. Open resets the per-file state and comes
 * before Walk; progress restarts for each part through the PartOpened callback.
 */
#include "gedcom/GedReader.h"

#include "gedcom/GedDate7.h"
#include "gedcom/GedErrorLog.h"
#include "gedcom/GedTexts.h"
#include "messages/Catalogue.h"
#include "messages/ProgressService.h"

#include <limits>

namespace sylvoran {

TGEDReader::TGEDReader(TGedErrorLog& log, ProgressService* progress)
    : log_(log), progress_(progress) {
  // Each part of a split file restarts the progress bar with its own size.
  file_.OnPartOpened = [this](const QString& path, qint64 size) { PartOpened(path, size); };
}

bool TGEDReader::Open(const QString& path) {
  fileName_ = path;
  stop_ = false;
  aborted_ = false;
  lineCount_ = 0;
  TagCount = 0;
  InvalidLevelLimit = kInvalidLevelLimit;
  level_ = -1;
  version7_ = false;
  extensionCount_ = 0;
  documentedTags_.clear();
  collectMedia_ = false;
  recordTag_.clear();
  recordXRef_.clear();
  mediaLinks_.clear();
  mediaFiles_.clear();
  return file_.Open(path);
}

void TGEDReader::Close() {
  file_.Close();
}

void TGEDReader::PresetCharSetFromHeader() {
  if (file_.IsUnicode())
    return;
  QByteArray raw;
  bool inHeader = false;
  // At most 10000 lines are looked at; the scan ends at the first level-0 line that is not HEAD,
  // or at the level-0 line after the header.
  for (int n = 0; n < 10000 && file_.PeekLine(n, raw); ++n) {
    GedLine line;
    if (ParseGedLine(raw, line).Status != GedLineStatus::Ok)
      continue;
    if (line.Level == 0) {
      if (inHeader)
        return;
      inHeader = line.Tag == "HEAD";
      if (!inHeader)
        return;
    } else if (line.Level == 1 && line.Tag == "CHAR") {
      bool codePage = false;
      const std::optional<GedCharSet> cs =
          GedCharSetFromName(QString::fromLatin1(line.Value), &codePage);
      // A name reported as a code page, or one not recognised, leaves the character set as it was;
      // the scan ends at the first CHAR line either way.
      if (cs && !codePage)
        charset_ = *cs;
      return;
    }
  }
}

QByteArray TGEDReader::HeaderGedcomVersion() {
  QByteArray raw;
  bool inGedc = false;
  for (int n = 0; n < 10000 && file_.PeekLine(n, raw); ++n) {
    GedLine line;
    if (ParseGedLine(raw, line).Status != GedLineStatus::Ok)
      continue;
    // Tags are compared case-insensitively here, so "head" still counts as the header.
    if (line.Level == 0 && n > 0 && line.Tag.compare("HEAD", Qt::CaseInsensitive) != 0)
      break;
    if (line.Level == 1)
      inGedc = line.Tag.compare("GEDC", Qt::CaseInsensitive) == 0;
    else if (line.Level == 2 && inGedc && line.Tag.compare("VERS", Qt::CaseInsensitive) == 0)
      return line.Value.trimmed();
  }
  return {};
}

void TGEDReader::SetVersion7(const CalendarChange& calendar) {
  version7_ = true;
  calendar_ = calendar;
  // GEDCOM 7 is UTF-8 throughout, with or without the byte-order mark.
  charset_ = GedCharSet::Utf8;
}

bool TGEDReader::StartsWithHeader() {
  QByteArray raw;
  // Only the first 100 lines are examined, and the first one that is not empty decides.
  for (int n = 0; n < 100 && file_.PeekLine(n, raw); ++n) {
    GedLine line;
    const GedLineStatus status = ParseGedLine(raw, line).Status;
    if (status == GedLineStatus::Empty)
      continue;
    return status == GedLineStatus::Ok && line.Level == 0 && line.XRef.isEmpty() &&
           line.Tag.compare("HEAD", Qt::CaseInsensitive) == 0;
  }
  return false;
}

void TGEDReader::PartOpened(const QString& path, qint64 size) {
  progressScale_ = 1;
  // The progress range must fit an int: a 5 GiB part (5,368,709,120 bytes) exceeds 2,147,483,647,
  // so the scale becomes 1024 and the range is 5,242,880.
  while (size / progressScale_ > std::numeric_limits<int>::max())
    progressScale_ *= 1024;
  // Progress is reported about 200 times per part: often enough to see, rare enough to cost
  // nothing next to the work.
  progressStep_ = qMax<qint64>(size / 200, 16 * 1024);
  nextProgressAt_ = progressStep_;
  if (progress_)
    progress_->BeginProgress(int(size / progressScale_),
                             Catalogue::Current().Str(Str::LoadingGedcom) + path, true);
}

void TGEDReader::ReportProgress() {
  if (!progress_ || stop_)
    return;
  const qint64 pos = file_.BytesRead();
  if (pos < nextProgressAt_)
    return;
  nextProgressAt_ = pos + progressStep_;
  // StepProgress returns false when the user cancels; NextLine then sees stop_ and returns with
  // level -1.
  if (!progress_->StepProgress(int(pos / progressScale_))) {
    stop_ = true;
    aborted_ = true;
  }
}

QString TGEDReader::RawLineText() const {
  if (!hasRaw_)
    return {};
  // Unicode parts are always decoded as UTF-8, whatever charset_ holds.
  return DecodeGedBytes(raw_, file_.IsUnicode() ? GedCharSet::Utf8 : charset_);
}

QString TGEDReader::TranslateValue(const QByteArray& bytes) const {
  return DecodeGedBytes(bytes, file_.IsUnicode() ? GedCharSet::Utf8 : charset_);
}

void TGEDReader::LogError(const QString& message) {
  log_.SetCurrentLine(RawLineText(), hasRaw_);
  log_.LogError(message);
}

void TGEDReader::LogExtra(const QString& text) {
  log_.LogExtra(text);
}

void TGEDReader::NextLine() {
  // A line that cannot be read makes its deeper lines unplaceable too: they are skipped
  // without further entries, up to the next line at its level or above.
  int skipAbove = -1;
  // Loops until a usable line, the end of the file, or a stop; level -1 on return tells MatchNode
  // to unwind.
  for (;;) {
    xref_.clear();
    value_.clear();
    tag_.clear();
    level_ = -1;
    if (stop_)
      return;
    if (!file_.ReadLine(raw_)) {
      hasRaw_ = false;
      return;
    }
    hasRaw_ = true;
    ++lineCount_;
    ReportProgress();
    if (stop_) {
      level_ = -1;
      return;
    }
    GedLine line;
    const GedLineResult r = ParseGedLine(raw_, line, version7_);
    if (r.Status == GedLineStatus::Empty)
      continue;
    // Example: "1" with no tag sets skipAbove to 1; a following "2 DATE" is skipped silently, and
    // the next "1 DEAT" clears the skip and is read. Lines with a bad level are skipped too, since
    // their depth is unknown.
    if (skipAbove >= 0) {
      if (r.Status == GedLineStatus::BadLevel || line.Level > skipAbove)
        continue;
      skipAbove = -1;
    }
    // Each record's first line becomes the log context, so later errors name their record.
    if (line.Level == 0)
      log_.SetContextLine(RawLineText());
    switch (r.Status) {
    case GedLineStatus::BadLevel:
      LogError(r.Error);
      continue;
    case GedLineStatus::NoTag:
      LogError(GedText(GedMsg::NoTag));
      skipAbove = line.Level;
      continue;
    case GedLineStatus::BadReference:
      LogError(GedText(GedMsg::BadReference));
      skipAbove = line.Level;
      continue;
    case GedLineStatus::Empty:
    case GedLineStatus::Ok:
      break;
    }
    level_ = line.Level;
    xref_ = std::move(line.XRef);
    tag_ = std::move(line.Tag);
    value_ = std::move(line.Value);
    if (version7_)
      Version7Line();
    if (collectMedia_)
      NoteMedia();
    return;
  }
}

void TGEDReader::NoteMedia() {
  if (level_ == 0) {
    recordTag_ = tag_;
    recordXRef_ = xref_;
  } else if (level_ == 1 && tag_ == "OBJE" && !xref_.isEmpty() &&
             (recordTag_ == "INDI" || recordTag_ == "FAM")) {
    mediaLinks_.push_back({recordTag_, recordXRef_, xref_});
  } else if (level_ == 1 && tag_ == "FILE" && recordTag_ == "OBJE" && !recordXRef_.isEmpty() &&
             !mediaFiles_.contains(recordXRef_)) {
    // Only the first FILE of each multimedia record is kept.
    mediaFiles_.insert(recordXRef_, Value());
  }
}

void TGEDReader::Version7Line() {
  if (tag_ != "DATE")
    return;
  const QString text = QString::fromUtf8(value_).trimmed();
  if (!text.isEmpty()) {
    value_ = Gedcom7DateToClassic(text, calendar_).toUtf8();
    return;
  }
  // A date given only as a phrase: the phrase stands where the date would be.
  QByteArray next;
  GedLine phrase;
  if (file_.PeekLine(0, next) && ParseGedLine(next, phrase, true).Status == GedLineStatus::Ok &&
      phrase.Level == level_ + 1 && phrase.Tag == "PHRASE" && !phrase.Value.isEmpty())
    value_ = '(' + phrase.Value + ')';
}

// An extension tag at a place the grammar has no line for: counted and passed over with its
// sub-lines, which is no error in GEDCOM 7.
bool TGEDReader::PassOverExtension() {
  // False lets MatchNode report the line as invalid instead.
  if (!version7_ || !tag_.startsWith('_'))
    return false;
  ++extensionCount_;
  log_.SetCurrentLine(RawLineText(), hasRaw_);
  LogExtra(GedText(documentedTags_.contains(tag_) ? GedMsg::ExtensionNamed : GedMsg::ExtensionTag,
                   QString::fromLatin1(tag_)));
  SkipDeeperThan(level_);
  return true;
}

void TGEDReader::SkipDeeperThan(int level) {
  // A do-while, so the current line is always consumed before deeper lines are skipped.
  do {
    NextLine();
  } while (!stop_ && level_ > level);
}

bool TGEDReader::MatchNode(const TGmrNode& node, GedLineSink& sink) {
  if (!node.Accepts(tag_))
    return false;
  if (version7_) {
    // Counted as read, but the sink is never called, so no link is made.
    if (xref_ == "VOID" && !node.HasXRefId && !node.XRefType.isEmpty()) {
      // A pointer to nothing (a family's unknown partner): read, and nothing to link.
      ++TagCount;
      SkipDeeperThan(level_);
      return true;
    }
    // Only the first word of a schema TAG value is kept; it later chooses the message for an
    // extension of that name.
    if (level_ == 2 && tag_ == "TAG" && TagAt(1) == "SCHMA") {
      const QByteArray name = value_.trimmed();
      const qsizetype blank = name.indexOf(' ');
      documentedTags_.insert(blank < 0 ? name : name.first(blank));
    }
    if (!node.MapperTag.isEmpty())
      tag_ = node.MapperTag;
  }
  // The sink sees the parent before its children; NextLine then moves past the parent's own line.
  sink.ProcessTag(*this, node);
  NextLine();
  const int childLevel = node.Level + 1;
  while (!stop_) {
    if (level_ == childLevel) {
      bool taken = false;
      for (const auto& child : node.Children) {
        // A matched child consumes lines and can change level_, so later siblings are not tried
        // against the next line.
        if (level_ != childLevel)
          break;
        if (MatchNode(*child, sink)) {
          taken = true;
          break;
        }
      }
      if (!taken && level_ == childLevel && PassOverExtension()) {
        // counted, not reported
      } else if (!taken && level_ == childLevel) {
        // Only lines at levels up to InvalidLevelLimit are logged; after logging, the limit
        // returns to its default.
        if (level_ <= InvalidLevelLimit) {
          LogError(QString::fromLatin1(tag_) + GedText(GedMsg::TagInvalid));
          InvalidLevelLimit = kInvalidLevelLimit;
        }
        SkipDeeperThan(childLevel);
      }
    } else if (level_ > childLevel) {
      // A level that jumps past the next one: the line has no parent in the grammar. It is
      // reported once and skipped with its deeper lines, and the walk goes on.
      LogError(GedText(GedMsg::LevelJump, QString::number(level_)));
      SkipDeeperThan(childLevel);
    } else {
      // A shallower level, or -1 at the end or on stop, ends this node's children.
      break;
    }
  }
  return true;
}

void TGEDReader::Walk(const TGmrNode& root, GedLineSink& sink) {
  // The pseudo tag lets the root node accept, so the sink's first call is for the root; the first
  // real line is read only after it.
  tag_ = QByteArrayLiteral("GRAMMAR");
  level_ = -1;
  xref_.clear();
  value_.clear();
  hasRaw_ = false;
  MatchNode(root, sink);
}

} // namespace sylvoran
