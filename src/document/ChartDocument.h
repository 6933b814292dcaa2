#pragma once

#include "document/ChartFile.h"
#include "document/ChartState.h"
#include "settings/FileSettings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace sylvoran {

class Clock;
class MessageService;
class ProgressService;

// Action codes of undo steps; the caption of each is the catalogue string before its code
// (Catalogue::Str(code - 1)).
enum UndoAction : int {
  uaFileDrop = 60,
  uaRotate = 61,
  uaSize = 62,
  uaAdd = 63,
  uaMove = 64,
  uaPattern = 65,
  uaAlign = 66,
  uaDelete = 67,
  uaGroup = 68,
  uaUngroup = 69,
  uaFont = 70,
  uaEdit = 71,
  uaPaste = 72,
  uaWrap = 73,
  uaTextAlign = 74,
  uaFormat = 75,
  uaUpdate = 76,
  uaImportImage = 77,
  uaStyle = 78,
  uaColour = 79,
  uaImport = 80,
  uaTreeLink = 81,
  uaScale = 82,
  uaJoin = 142,
  uaUnjoin = 143,
};

// The caption of an undo action in the current language.
QString UndoActionCaption(int actionCode);

// Results of OpenChart.
enum OpenChartResult : int {
  ocOpened = 0,
  ocOpenedChanged = 1, // opened, and linked text was updated: the chart is modified
  ocAborted = 2,
  ocFailed = 3,
};

struct OpenChartOptions {
  // False for jobs without a window: a newer file is read after a warning nobody answers.
  bool AskNewerVersion = true;
  // Updates the linked text of the chart just opened when its file settings ask for it; returns
  // true when it ran. None: the text is left as stored.
  std::function<bool()> UpdateLinkedText;
};

// The open chart: its current state with the undo history of earlier and later states, the
// file it belongs to, its file settings and whether it has changed.
//
// The current state holds the live lists (ElementList, DatabaseList) and the id counter; undo
// and redo switch to another state. Whoever keeps references to elements outside the chart
// (selection, hover, the edited text, a find position) clears them in BeforeStateChange, which
// runs before the live elements are replaced or freed.
class ChartDocument {
public:
  ChartDocument();
  ~ChartDocument();

  TChartState& State() { return *states_[undoIndex_]; }
  const TChartState& State() const { return *states_[undoIndex_]; }
  ElementList& Elements() { return State().Elements; }
  const ElementList& Elements() const { return State().Elements; }
  std::vector<TDBLink>& DatabaseList() { return State().Links; }
  const std::vector<TDBLink>& DatabaseList() const { return State().Links; }
  int32_t& NextElementId() { return State().NextElementId; }

  QString ChartFileName;     // empty for an untitled chart
  bool Modified = false;     // changed since opened or saved
  bool SaveAnswered = false; // the save question was answered already for the coming close
  QStringList RecentFiles;   // newest first, at most MaxRecentFiles
  static constexpr int MaxRecentFiles = 6;
  FileSettings Settings; // page layout, grid, image folder, auto update of this chart

  // Runs before the live elements are switched, replaced or freed.
  std::function<void()> BeforeStateChange;
  // Time source of undo states; the system clock when none.
  const Clock* TimeSource = nullptr;

  // Replaces the chart by a fresh empty one (ids start at 1 again, one undo state) and forgets
  // the file name. The file settings stay. The caller deselects first.
  void Clear();

  // Appends an element on top. An element whose id is -1 gets a fresh id; the counter is raised
  // above any larger id it sees.
  TChartElement* AddElement(std::unique_ptr<TChartElement> element);

  // Takes the element out of the top-level list; none when it is not there.
  std::unique_ptr<TChartElement> TakeElement(const TChartElement* element);

  // Counts the changes of the chart, for whatever keeps something derived from the elements
  // (the spatial index of the view). Every operation here that changes the elements or
  // switches the state bumps it; code that changes elements in place calls NoteChange (the
  // window does with every "redraw the chart" and every modification).
  uint64_t ChangeCount() const { return changeCount_; }
  void NoteChange() { ++changeCount_; }

  // Largest extent of the top-level elements; empty when there are none.
  ChartRect Extent() const;

  // ---- Chart file ----

  // Writes the chart to the file: a new file is written beside it and takes its place only when
  // complete, so a failed save leaves the old file whole. Shows the save error on failure.
  bool SaveChart(const QString& fileName, MessageService& messages, ProgressService& progress);
  // SaveChart; on success, when `saveClearsUndo`, the undo history is cleared.
  bool SaveChartWithUndo(const QString& fileName, MessageService& messages,
                         ProgressService& progress, bool saveClearsUndo);
  // Reads the file; only when the whole file was read does it replace the chart, its links and
  // its file settings (ids renumbered from 1, history cleared). A failed open shows its message
  // and leaves everything as it was; an aborted one is quiet.
  int OpenChart(const QString& fileName, MessageService& messages, ProgressService& progress,
                const OpenChartOptions& options = {});
  // The chart as the bytes of a chart file (version 450, or 460 when some text needs it).
  // False when an element could not be written, with the reason in `errorText`.
  bool ChartBytes(QByteArray& bytes, QString* errorText = nullptr,
                  ProgressService* progress = nullptr) const;

  // ---- File commands (the window asks for file names and calls these) ----

  // The save question when the chart is modified. "Yes" runs `save` and goes on only when it
  // succeeded; "No" goes on; "Cancel" stops the operation that asked. True: go on.
  bool PromptToSave(MessageService& messages, const std::function<bool()>& save);
  // A new empty chart with the default file settings.
  void New(const FileSettings& defaults);
  // Save to ChartFileName (which must be set; otherwise the window runs Save as).
  bool Save(MessageService& messages, ProgressService& progress, bool saveClearsUndo);
  // Save under a new name, which then becomes the chart's name and goes to the recent files.
  bool SaveAs(const QString& fileName, MessageService& messages, ProgressService& progress,
              bool saveClearsUndo);
  // Opens a chart; on success the name goes to the recent files and becomes the chart's name.
  int Open(const QString& fileName, MessageService& messages, ProgressService& progress,
           const OpenChartOptions& options = {});
  // Opens entry `index` of the recent files; an entry that fails to open is removed.
  int OpenRecent(int index, MessageService& messages, ProgressService& progress,
                 const OpenChartOptions& options = {});

  // ---- Recent files ----

  // A name not in the list goes to the top (the list keeps MaxRecentFiles names); a name
  // already there moves to the top.
  void CheckAddFileName(const QString& fileName);
  void AddRecentFile(const QString& fileName) { CheckAddFileName(fileName); }
  void DeleteFileName(const QString& fileName);
  // The menu caption of entry n: "&" + n + " " + the file name without its folder.
  QString RecentFileCaption(int index) const;

  // ---- Undo and redo ----

  // Records the state before a change: the live lists go on in a new current state, the
  // previous state keeps copies. Does nothing while the undo levels are 0.
  void CopyElementList(int actionCode, const QString& description);
  // Back to the previous state. `fromCommand` false (cancelling a paste placement) also
  // discards the state left, leaving nothing to redo.
  bool Undo(bool fromCommand = true);
  bool Redo();
  bool CanUndo() const { return undoIndex_ > 0 && undoLevels_ > 0; }
  bool CanRedo() const { return undoIndex_ < UndoLast() && undoLevels_ > 0; }
  // Captions after "Und&o " and "&Redo "; empty when the command is disabled.
  QString UndoCaption() const;
  QString RedoCaption() const;
  // Makes state `index` (0 .. UndoLast) current without removing any (the history window).
  bool JumpToState(int index);
  // Reduces the history to the current state.
  void ClearUndoCache();
  // The preference "Undo levels" (0 to 9999; 0 turns recording off). Lowering it below the
  // history drops the redo states, then the oldest states.
  void SetUndoLevels(int levels);
  int UndoLevels() const { return undoLevels_; }
  const std::vector<std::unique_ptr<TChartState>>& UndoStates() const { return states_; }
  int UndoIndex() const { return undoIndex_; }
  // The last state that can be redone to; the history holds no states after it.
  int UndoLast() const { return static_cast<int>(states_.size()) - 1; }

private:
  void NotifyStateChange();
  QDateTime Now() const;
  // Drops the oldest state while the history holds more than the levels allow.
  void TrimOldest();

  std::vector<std::unique_ptr<TChartState>> states_;
  int undoIndex_ = 0;
  int undoLevels_ = 50;
  uint64_t changeCount_ = 0;
};

// The elements a command or a picture export works on: `selected` (top-level elements) when
// `useSelection`, else every top-level element of the chart in drawing order; none without a
// chart.
template <typename Element>
std::vector<Element*> SelectedOrAll(bool useSelection, std::vector<Element*> selected,
                                    const ChartDocument* document) {
  if (useSelection) {
    return selected;
  }
  std::vector<Element*> all;
  if (document) {
    all.reserve(document->Elements().size());
    for (const auto& e : document->Elements()) {
      all.push_back(e.get());
    }
  }
  return all;
}

} // namespace sylvoran
