/*
 * Rebuilds the text of chart texts linked to family-file records. UpdateLinkedTexts makes two
 * passes: first, TLinkedTextUpdater opens each linked database once through the opener, checks the
 * link's table and record, and stages each new text by link. Between the passes, databases whose
 * reader reported problems are dropped together with their staged texts. The second pass hands the
 * remaining texts to each visited element and counts the texts that changed, and failures are
 * collected once per file for a single warning.
 */
#include "linkedtext/TextUpdate.h"

#include "chart/ChartGroup.h"
#include "document/ChartDocument.h"
#include "family/JetFamilySource.h"
#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"
#include "treeimport/BoxTextEngine.h"

#include <QFileInfo>

#include <algorithm>

namespace sylvoran {

std::unique_ptr<FamilySource> OpenLinkedFamilySource(const QString& fileName, QString* error) {
  if (QFileInfo(fileName).suffix().compare(QLatin1String("fdb"), Qt::CaseInsensitive) != 0) {
    if (error)
      *error = QStringLiteral(
          "text drawn from a GEDCOM file cannot be updated: its links hold the numbers the "
          "import gave the records in file order, not the GEDCOM file's own record "
          "identifiers, so the records cannot be found again safely; draw the chart again from "
          "the GEDCOM file instead");
    return nullptr;
  }
  if (!QFileInfo::exists(fileName)) {
    if (error)
      *error = QStringLiteral("the file does not exist");
    return nullptr;
  }
  std::unique_ptr<JetFamilySource> source = JetFamilySource::Open(fileName, error);
  // A failed Open returns its null source as is, with the error Open set.
  if (source && !source->ReadSettings(error))
    return nullptr;
  return source;
}

LinkedTextSettings LinkedTextSettings::FromPreferences(const Preferences& prefs) {
  return LinkedTextSettings{prefs.Import, prefs.Dates, prefs.Replace};
}

// Source is declared before Engine, so Engine, which is built over *Source, is destroyed first.
struct TLinkedTextUpdater::Opened {
  std::unique_ptr<FamilySource> Source;
  std::unique_ptr<TBoxTextEngine> Engine;
};

TLinkedTextUpdater::TLinkedTextUpdater(const std::vector<TDBLink>& databases,
                                       LinkedTextSettings settings, FamilySourceOpener opener)
    : databases_(databases), settings_(std::move(settings)), opener_(std::move(opener)) {}

TLinkedTextUpdater::~TLinkedTextUpdater() = default;

bool TLinkedTextUpdater::ShouldUpdate(int32_t databaseIndex) const {
  return databaseIndex >= 0 && size_t(databaseIndex) < databases_.size() &&
         databases_[size_t(databaseIndex)].Update;
}

// Keeps only the first reason per file. The key is case-folded, so two entries "A.fdb" and "a.fdb"
// give one error. The caller must pass a valid index.
void TLinkedTextUpdater::Fail(int32_t index, const QString& reason) {
  const QString& name = databases_[size_t(index)].FileName;
  const QString key = name.toCaseFolded();
  if (errors_.find(key) == errors_.end()) {
    errors_[key] = reason;
    names_[key] = name;
  }
}

// Caches every result by entry index, failures as null, so a file that cannot be opened is tried
// and reported only once per update.
TLinkedTextUpdater::Opened* TLinkedTextUpdater::Database(int32_t index) {
  auto it = opened_.find(index);
  if (it != opened_.end())
    return it->second.get(); // null when it failed before
  QString error;
  std::unique_ptr<FamilySource> source =
      opener_ ? opener_(databases_[size_t(index)].FileName, &error) : nullptr;
  if (!source) {
    Fail(index, error.isEmpty() ? QStringLiteral("the file could not be read") : error);
    opened_[index] = nullptr;
    return nullptr;
  }
  auto opened = std::make_unique<Opened>();
  opened->Source = std::move(source);
  opened->Engine = std::make_unique<TBoxTextEngine>(
      *opened->Source, settings_.Import, settings_.Dates, settings_.Replace, TBoxTextPrivacy{});
  Opened* raw = opened.get();
  opened_[index] = std::move(opened);
  return raw;
}

bool TLinkedTextUpdater::BuildText(const TTreeLink& link, QString& text) {
  if (!ShouldUpdate(link.DatabaseIndex))
    return false;
  Opened* db = Database(link.DatabaseIndex);
  if (!db)
    return false;
  const QString table = link.TableName;
  const bool known = table == QLatin1String(kPersonTable) || table == QLatin1String(kFamilyTable) ||
                     table == QLatin1String(kEventTable);
  if (!known) {
    Fail(link.DatabaseIndex, QStringLiteral("a link names the unknown table \"%1\"").arg(table));
    return false;
  }
  // A record that has disappeared is reported and its text is left alone.
  if (db->Source->Record(table, link.RecordId).IsNull()) {
    Fail(link.DatabaseIndex,
         QStringLiteral("record %1 of \"%2\" no longer exists").arg(link.RecordId).arg(table));
    return false;
  }
  text = db->Engine->LinkText(link, true);
  return true;
}

// Runs after all reading, because a problem can surface at any read. Only databases that were
// opened are checked, and each damaged file reports its first problem.
void TLinkedTextUpdater::FailDamaged() {
  for (const auto& [index, opened] : opened_) {
    if (!opened)
      continue;
    const QStringList problems = opened->Source->ReadProblems();
    if (problems.isEmpty())
      continue;
    damaged_.insert(index);
    Fail(
        index,
        QStringLiteral("the file is damaged, no text was taken from it: %1").arg(problems.front()));
  }
}

bool TLinkedTextUpdater::Damaged(int32_t index) const {
  return damaged_.count(index) > 0;
}

std::vector<LinkedDatabaseError> TLinkedTextUpdater::Errors() const {
  std::vector<LinkedDatabaseError> out;
  for (const auto& [key, reason] : errors_)
    out.push_back({names_.at(key), reason});
  return out; // the map keeps them sorted by folded name
}

// Example: with three entries, all = false and indexes {2, 5}, only entry 2 is marked;
// out-of-range indexes are ignored.
void SetUpdateFlags(std::vector<TDBLink>& databases, bool all, const std::vector<int>& indexes) {
  for (TDBLink& d : databases)
    d.Update = all;
  if (all)
    return;
  for (int i : indexes) {
    if (i >= 0 && size_t(i) < databases.size())
      databases[size_t(i)].Update = true;
  }
}

// The pointers refer into `elements`, which keeps ownership.
std::vector<TChartElement*> ElementsToUpdate(const ElementList& elements, bool selectionOnly) {
  std::vector<TChartElement*> out;
  for (const auto& e : elements) {
    if (!selectionOnly || e->IsSelected())
      out.push_back(e.get());
  }
  return out;
}

namespace {

// Counts the text elements of `e` (and its members) whose text changed, by comparing before
// and after: an element's own update reports only whether anything changed.
void CollectTexts(TChartElement& e, std::vector<std::pair<TChartText*, QString>>& texts) {
  // A text is recorded with its current text. A group is searched through its members, and other
  // elements add nothing.
  if (auto* t = dynamic_cast<TChartText*>(&e)) {
    texts.emplace_back(t, t->Text);
    return;
  }
  if (auto* g = dynamic_cast<TChartGroup*>(&e)) {
    for (const auto& m : g->Children)
      CollectTexts(*m, texts);
  }
}

} // namespace

namespace {

// The texts built in the first pass of an update, handed to the elements in the second.
class StagedTexts final : public LinkedTextSource {
public:
  // Keyed by the link's address, which stays valid because the texts live in the elements between
  // the two passes. The database index is kept so that texts from damaged files can be erased.
  std::map<const TTreeLink*, std::pair<int32_t, QString>> Texts; // link -> database, text

  // The first pass has already filtered. BuildText returns false for any link with no staged text,
  // which covers locked links, skipped databases and failed records.
  bool ShouldUpdate(int32_t) const override { return true; }
  bool BuildText(const TTreeLink& link, QString& text) override {
    const auto it = Texts.find(&link);
    if (it == Texts.end())
      return false;
    text = it->second.second;
    return true;
  }
};

} // namespace

UpdateTextResult UpdateLinkedTexts(const std::vector<TChartElement*>& elements,
                                   const std::vector<TDBLink>& databases,
                                   const LinkedTextSettings& settings, ProgressService& progress,
                                   const FamilySourceOpener& opener) {
  UpdateTextResult result;
  TLinkedTextUpdater updater(databases, settings, opener);
  progress.BeginProgress(int(elements.size()), Catalogue::Current().Str(Str::UpdatingText), true);
  // Every new text is built before any is used: a family file found damaged while it is read
  // (at any link, the last one too) must change no text at all.
  StagedTexts staged;
  std::vector<std::vector<std::pair<TChartText*, QString>>> before;
  for (TChartElement* e : elements) {
    // Abort is checked before each element and after each step. Visited counts only the elements
    // whose texts were collected, which is the prefix the second pass works on.
    if (progress.AbortRequested()) {
      result.Aborted = true;
      break;
    }
    std::vector<std::pair<TChartText*, QString>> texts;
    CollectTexts(*e, texts);
    for (const auto& [t, text] : texts) {
      const TTreeLink& link = t->Link;
      QString fresh;
      if (link.DatabaseIndex >= 0 && !link.Locked && updater.ShouldUpdate(link.DatabaseIndex) &&
          updater.BuildText(link, fresh))
        staged.Texts[&link] = {link.DatabaseIndex, fresh};
    }
    before.push_back(std::move(texts));
    ++result.Visited;
    if (!progress.StepProgress(result.Visited)) {
      result.Aborted = true;
      break;
    }
  }
  progress.EndProgress();
  // Damage is checked only after every read, so that a problem found at the last link still
  // withdraws texts staged earlier from the same file.
  updater.FailDamaged();
  std::erase_if(staged.Texts,
                [&](const auto& entry) { return updater.Damaged(entry.second.first); });
  // After an abort, the elements visited before it are still updated with their staged texts.
  for (int i = 0; i < result.Visited; ++i) {
    elements[size_t(i)]->UpdateLinkedText(&staged);
    for (const auto& [t, text] : before[size_t(i)]) {
      if (t->Text != text)
        ++result.Changed;
    }
  }
  result.Errors = updater.Errors();
  return result;
}

// Shows nothing when there are no errors; otherwise it builds one "\r\nname (reason)" line per
// file in a single warning.
void ShowLinkedDatabaseErrors(const std::vector<LinkedDatabaseError>& errors,
                              MessageService& messages) {
  if (errors.empty())
    return;
  QString names;
  for (const LinkedDatabaseError& e : errors)
    names +=
        QStringLiteral("\r\n") + e.FileName + QStringLiteral(" (") + e.Reason + QStringLiteral(")");
  const MessageText& text = Catalogue::Current().Msg(Msg::LinkedDatabaseErrors);
  messages.ShowMessage(FillMessage(text, {names}), MessageKind::Warning, ButtonOK);
}

// Marks every database for update in the document itself, updates every element, shows any errors
// and returns true in every case.
bool AutoUpdateLinkedText(ChartDocument& document, const LinkedTextSettings& settings,
                          MessageService& messages, ProgressService& progress,
                          const FamilySourceOpener& opener) {
  SetUpdateFlags(document.DatabaseList(), true, {});
  const UpdateTextResult r = UpdateLinkedTexts(ElementsToUpdate(document.Elements(), false),
                                               document.DatabaseList(), settings, progress, opener);
  ShowLinkedDatabaseErrors(r.Errors, messages);
  return true;
}

} // namespace sylvoran
