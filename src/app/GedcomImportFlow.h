#pragma once

// The window's import of a GEDCOM file: the question whether to reuse the database of the
// file imported last, the options window at the first record, the statistics window at the
// end, and the family source the tree is then drawn from. The command line imports without
// asking (TreeExport.h).

#include "app/AppPaths.h"
#include "family/FamilySource.h"
#include "gedcom/GedImport.h"
#include "settings/Preferences.h"

#include <QString>

#include <functional>
#include <memory>

namespace sylvoran {

class MessageService;
class ProgressService;

// The options window's choices as the preferences keep them, and back.
GedImportOptions ToGedImportOptions(const GedcomImportSettings& settings);
GedcomImportSettings ToGedcomImportSettings(const GedImportOptions& options);

// The windows the import shows, replaceable in tests.
struct GedcomImportWindows {
  // The options window, asked at the first record; false cancels the import. `file` is the
  // path for the window's caption.
  std::function<bool(const QString& file, GedImportOptions& options, const QStringList& header,
                     bool codePageEnabled)>
      AskOptions;
  // The statistics window, after an import that was neither cancelled nor aborted, when the
  // options ask for it.
  std::function<void(const GedImportResult& result)> ShowStatistics;
  // The system's information sound at the end of a completed interactive import.
  std::function<void()> Chime;
  // The "Next GEDCOM file required" window, when the next part of a split file is not found
  // at `wanted`: the path to try instead, or empty to end the import with what was read.
  std::function<QString(const QString& wanted)> AskNextPart;
};

class GedcomImportFlow {
public:
  GedcomImportFlow(AppPaths paths, MessageService& messages, ProgressService& progress,
                   GedcomImportWindows windows);

  struct Outcome {
    std::unique_ptr<FamilySource> Source; // null when cancelled or failed
    bool Quiet = false; // cancelled, aborted or already shown to the user: nothing to report
    QString Error;      // why it failed, otherwise
  };

  // Imports `file`, or reuses the temporary database when the file is the one imported last
  // and the user says so. `settings` are the import's options and keep what was chosen; an
  // interactive import shows them in the options window and ends with the statistics window.
  Outcome Open(const QString& file, const DateSettings& dates, GedcomImportSettings& settings,
               bool interactive);

  // The file whose records the temporary database holds from this run; empty before the first
  // import and after one that did not complete.
  const QString& LastImported() const { return lastImported_; }

  // The windows the import shows (replaceable in tests).
  GedcomImportWindows& Windows() { return windows_; }

private:
  AppPaths paths_;
  MessageService& messages_;
  ProgressService& progress_;
  GedcomImportWindows windows_;
  TGedcomImporter importer_; // keeps the grammar loaded between imports
  QString lastImported_;
};

} // namespace sylvoran
