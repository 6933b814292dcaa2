#pragma once

// Refreshing linked text from the family files a chart is linked to: the source of new texts
// (one family file opened per linked database, at most once per update), the walk over the
// elements under the progress protocol, and the report of the databases that failed.

#include "chart/ChartText.h"
#include "document/ChartState.h"
#include "family/FamilySource.h"
#include "settings/Preferences.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace sylvoran {

class ChartDocument;
class MessageService;
class ProgressService;

// Opens the family data of a linked database; null, with the reason in `error`, when it
// cannot be read.
using FamilySourceOpener =
    std::function<std::unique_ptr<FamilySource>(const QString& fileName, QString* error)>;

// The usual opener: a family file (".fdb") is opened read-only. Text drawn from a GEDCOM file
// is refused with the reason: its links hold the record numbers of one import into the
// temporary database, which follow the order of the file, not the GEDCOM file's own record
// identifiers, so they cannot be found again safely.
std::unique_ptr<FamilySource> OpenLinkedFamilySource(const QString& fileName, QString* error);

// What the template engine needs besides the records.
struct LinkedTextSettings {
  ImportOptions Import;
  DateSettings Dates;
  ReplaceSettings Replace;
  static LinkedTextSettings FromPreferences(const Preferences& prefs);
};

// A database that failed during an update, with why.
struct LinkedDatabaseError {
  QString FileName;
  QString Reason;
};

// Builds the new texts of one update. Each database is opened the first time one of its
// links is updated; a database that cannot be opened is not tried again in the same update.
// A link whose record no longer exists leaves its element's text as it was and reports the
// database. Errors are collected once per database, sorted by name.
class TLinkedTextUpdater final : public LinkedTextSource {
public:
  TLinkedTextUpdater(const std::vector<TDBLink>& databases, LinkedTextSettings settings,
                     FamilySourceOpener opener = OpenLinkedFamilySource);
  ~TLinkedTextUpdater() override;

  bool ShouldUpdate(int32_t databaseIndex) const override;
  bool BuildText(const TTreeLink& link, QString& text) override;

  // The failed databases, sorted by name (ignoring case), each once.
  std::vector<LinkedDatabaseError> Errors() const;

  // Marks every opened database whose reading met damage as failed; its texts are not to be
  // used, whatever they hold.
  void FailDamaged();
  bool Damaged(int32_t index) const;

private:
  struct Opened;
  Opened* Database(int32_t index);
  void Fail(int32_t index, const QString& reason);

  const std::vector<TDBLink>& databases_;
  LinkedTextSettings settings_;
  FamilySourceOpener opener_;
  std::map<int32_t, std::unique_ptr<Opened>> opened_;
  std::map<QString, QString> errors_; // case-folded name -> (name, first reason)
  std::map<QString, QString> names_;
  std::set<int32_t> damaged_;
};

// Sets the update flag of every database (`all`) or of those at `indexes` only.
void SetUpdateFlags(std::vector<TDBLink>& databases, bool all, const std::vector<int>& indexes);

struct UpdateTextResult {
  int Visited = 0;
  int Changed = 0; // elements whose text changed
  bool Aborted = false;
  std::vector<LinkedDatabaseError> Errors;
};

// The elements an update visits: the selected top-level elements, or every one.
std::vector<TChartElement*> ElementsToUpdate(const ElementList& elements, bool selectionOnly);

// Runs the update over `elements` with the databases' current update flags, under an
// abortable progress display "Updating text". Every new text is built first; a family file
// that turned out damaged while it was read changes no text and is reported, the texts of the
// files read whole are then put in. Text elements are laid out again. The caller
// records the undo step before and marks the chart modified after.
UpdateTextResult UpdateLinkedTexts(const std::vector<TChartElement*>& elements,
                                   const std::vector<TDBLink>& databases,
                                   const LinkedTextSettings& settings, ProgressService& progress,
                                   const FamilySourceOpener& opener = OpenLinkedFamilySource);

// The warning that lists the failed databases, each on a line of its own with its reason.
void ShowLinkedDatabaseErrors(const std::vector<LinkedDatabaseError>& errors,
                              MessageService& messages);

// Updates every linked text of a chart from its family files, as on opening a chart whose
// file settings ask for it: every database's flag is set, no undo step is recorded. Shows the
// warning when a database failed. True when it ran.
bool AutoUpdateLinkedText(ChartDocument& document, const LinkedTextSettings& settings,
                          MessageService& messages, ProgressService& progress,
                          const FamilySourceOpener& opener = OpenLinkedFamilySource);

} // namespace sylvoran
