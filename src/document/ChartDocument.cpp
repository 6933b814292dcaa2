/*
 * Holds a chart as a history of states, each owning an element list and links, with undoIndex_
 * marking the current state; it also handles saving, opening and the recent-file list.
 * CopyElementList must run before each recorded change: it moves the live lists into a new state
 * and leaves copies behind, so Undo, Redo and JumpToState only move the index. Clear, opening,
 * Undo, Redo and JumpToState call NotifyStateChange before the current state changes. SaveAs and
 * Open adopt the file name and record it among the recent files.
 */
#include "document/ChartDocument.h"

#include "chart/ChartGroup.h"
#include "chart/ViewTransform.h"
#include "document/AtomicFile.h"
#include "messages/Catalogue.h"
#include "messages/Clock.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace sylvoran {

QString UndoActionCaption(int actionCode) {
  // Action code n takes catalogue string n - 1.
  return Catalogue::Current().Str(actionCode - 1);
}

ChartDocument::ChartDocument() {
  // The history is never empty: the constructor, Clear and OpenChart each leave one state, and
  // trimming always keeps the current one.
  states_.push_back(std::make_unique<TChartState>());
  states_.back()->Time = Now();
}

ChartDocument::~ChartDocument() = default;

QDateTime ChartDocument::Now() const {
  // An installed TimeSource replaces the system clock for the states' time stamps.
  return TimeSource ? TimeSource->Now() : QDateTime::currentDateTime();
}

void ChartDocument::NotifyStateChange() {
  // NoteChange runs before the callback, and both run before the state changes, so a listener
  // still sees the old state.
  NoteChange();
  if (BeforeStateChange) {
    BeforeStateChange();
  }
}

void ChartDocument::Clear() {
  NotifyStateChange();
  // The old states go first, so that the chart's memory is free before a new one comes in.
  states_.clear();
  states_.push_back(std::make_unique<TChartState>());
  states_.back()->Time = Now();
  undoIndex_ = 0;
  ChartFileName.clear();
  // Settings are left as they are; New sets them after Clear.
  Modified = false;
}

TChartElement* ChartDocument::AddElement(std::unique_ptr<TChartElement> element) {
  if (!element) {
    return nullptr;
  }
  int32_t& next = NextElementId();
  // An Id of -1 asks for a new one. A given Id lifts next above it, and INT32_MAX is left alone so
  // that the +1 cannot overflow.
  if (element->Id == -1) {
    element->Id = NewElementId(next);
  } else if (element->Id >= next && element->Id < INT32_MAX) {
    next = element->Id + 1;
  }
  // Added elements are top-level, and the returned pointer stays owned by the list.
  element->Parent = nullptr;
  NoteChange();
  Elements().push_back(std::move(element));
  return Elements().back().get();
}

std::unique_ptr<TChartElement> ChartDocument::TakeElement(const TChartElement* element) {
  auto& list = Elements();
  // The element is found by address in the top-level list only; one that is not in it gives
  // nullptr and marks no change.
  auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<TChartElement>& e) {
    return e.get() == element;
  });
  if (it == list.end()) {
    return nullptr;
  }
  NoteChange();
  std::unique_ptr<TChartElement> out = std::move(*it);
  list.erase(it);
  return out;
}

ChartRect ChartDocument::Extent() const {
  const std::optional<ChartRect> bounds = BoundsOf(Elements());
  if (!bounds) {
    return {};
  }
  // The far edges go no lower than the lowest coordinate the view reaches.
  ChartRect r = *bounds;
  r.Right = std::max(r.Right, ViewTransform::MinCoord);
  r.Bottom = std::max(r.Bottom, ViewTransform::MinCoord);
  return r;
}

// ---------------------------------------------------------------- chart file

bool ChartDocument::ChartBytes(QByteArray& bytes, QString* errorText,
                               ProgressService* progress) const {
  ChartWriteOptions options;
  options.Version = ChooseFileVersion(Elements(), DatabaseList(), Settings);
  options.Progress = progress;
  ChartWriter out;
  // bytes is assigned only on success, so a failed write leaves the caller's array as it was.
  if (!WriteChart(out, Elements(), DatabaseList(), Settings, options, errorText)) {
    return false;
  }
  bytes = out.Data();
  return true;
}

bool ChartDocument::SaveChart(const QString& fileName, MessageService& messages,
                              ProgressService& progress) {
  // The progress has one step per element. EndProgress below also runs after an exception, because
  // the exception is caught first.
  progress.BeginProgress(static_cast<int>(Elements().size()),
                         Catalogue::Current().Msg(Msg::SavingChart).Message, false);
  QString error;
  bool saved = false;
  try {
    QByteArray bytes;
    if (ChartBytes(bytes, &error, &progress)) {
      // The new file is written beside the old one and renamed over it only when complete.
      saved = WriteFileAtomically(fileName, bytes, &error);
    }
  } catch (const std::exception& e) {
    error = QString::fromLocal8Bit(e.what());
    saved = false;
  }
  progress.EndProgress();
  if (!saved) {
    // Any failure gives one warning: a thrown exception, a failed serialisation or a failed write.
    messages.ShowMessage(
        FillMessage(Catalogue::Current().Msg(Msg::CouldNotSave), {error}, {fileName}),
        MessageKind::Warning, ButtonOK);
  }
  return saved;
}

bool ChartDocument::SaveChartWithUndo(const QString& fileName, MessageService& messages,
                                      ProgressService& progress, bool saveClearsUndo) {
  const bool saved = SaveChart(fileName, messages, progress);
  if (saved && saveClearsUndo) {
    ClearUndoCache();
  }
  return saved;
}

int ChartDocument::OpenChart(const QString& fileName, MessageService& messages,
                             ProgressService& progress, const OpenChartOptions& options) {
  progress.BeginProgress(1, Catalogue::Current().Msg(Msg::OpeningChart).Message, true);
  ChartFileData data;
  ChartReadResult read;
  try {
    QFile file(fileName);
    // A pipe would block until something writes to it and a device such as /dev/zero never
    // ends: only a regular file, and one no larger than a chart can be, is read.
    QString refused;
    if (!CheckRegularInput(fileName, &refused)) {
      read.Code = rcReadError;
      read.ErrorText = refused;
    } else if (QFileInfo(fileName).size() > ChartFile::MaxFileBytes) {
      read.Code = rcReadError;
      read.ErrorText = FillPlaceholders(Catalogue::Current().Msg(Msg::ChartFileTooLarge).Message,
                                        {fileName, QString::number(ChartFile::MaxFileBytes)});
    } else if (!file.open(QIODevice::ReadOnly)) {
      read.Code = rcReadError;
      read.ErrorText = file.errorString();
    } else {
      const QByteArray bytes = file.readAll();
      if (file.error() != QFileDevice::NoError) {
        read.Code = rcReadError;
        read.ErrorText = file.errorString();
      } else {
        ChartReadOptions readOptions;
        readOptions.AskNewerVersion = options.AskNewerVersion;
        readOptions.Messages = &messages;
        readOptions.Progress = &progress;
        read = ReadChart(bytes, data, readOptions);
      }
    }
  } catch (const std::exception& e) {
    read.Code = rcReadError;
    // An exception never counts as a user abort, so it is reported below.
    read.Aborted = false;
    read.ErrorText = QString::fromLocal8Bit(e.what());
  }
  progress.EndProgress();

  // An aborted read returns without a message.
  if (read.Aborted) {
    return ocAborted;
  }
  if (read.Code != rcSuccess) {
    const Catalogue& cat = Catalogue::Current();
    MessageText text;
    switch (read.Code) {
    case rcNotChartFile:
      text = FillMessage(cat.Msg(Msg::NotChartFile), {}, {fileName});
      break;
    case rcFirstVersion:
      text = cat.Msg(Msg::FirstVersionFile);
      if (text.Todo.isEmpty()) {
        text.Todo = cat.Msg(Msg::FirstVersionConvert).Message;
      }
      break;
    default:
      text = read.Damaged ? FillMessage(cat.Msg(Msg::ChartDamaged), {fileName})
                          : FillMessage(cat.Msg(Msg::CouldNotOpen), {read.ErrorText}, {fileName});
      break;
    }
    messages.ShowMessage(text, MessageKind::Warning, ButtonOK);
    return ocFailed;
  }

  // The whole file was read: now it replaces the chart.
  const int32_t next = RenumberElements(data.Elements);
  for (const auto& e : data.Elements) {
    e->Parent = nullptr;
  }
  ForEachElement(data.Elements, [](TChartElement& e) { e.Visible = true; });
  for (TDBLink& link : data.Links) {
    link.Update = true;
  }
  // Only from here on is the current chart touched: a failed or aborted read above leaves the
  // chart and its history as they were.
  NotifyStateChange();
  states_.clear();
  auto state = std::make_unique<TChartState>();
  state->Elements = std::move(data.Elements);
  state->Links = std::move(data.Links);
  state->NextElementId = next;
  state->Time = Now();
  states_.push_back(std::move(state));
  undoIndex_ = 0;
  Settings = data.Settings;

  // ocOpenedChanged makes Open set Modified, because the linked-text update changed the chart just
  // read.
  if (Settings.AutoUpdate && options.UpdateLinkedText && options.UpdateLinkedText()) {
    return ocOpenedChanged;
  }
  return ocOpened;
}

// ---------------------------------------------------------------- file commands

bool ChartDocument::PromptToSave(MessageService& messages, const std::function<bool()>& save) {
  if (!Modified) {
    return true;
  }
  const ModalResult answer =
      messages.ShowMessage(Catalogue::Current().Msg(Msg::ChartModified), MessageKind::Confirm,
                           ButtonYes | ButtonNo | ButtonCancel);
  switch (answer) {
  case ModalResult::Yes:
    // A save that failed or was cancelled keeps the chart: the operation that asked stops.
    return save && save();
  case ModalResult::No:
    return true;
  default:
    return false;
  }
}

void ChartDocument::New(const FileSettings& defaults) {
  Clear();
  Settings = defaults;
}

bool ChartDocument::Save(MessageService& messages, ProgressService& progress, bool saveClearsUndo) {
  if (ChartFileName.isEmpty()) {
    // A chart without a file name is not saved here; SaveAs takes the name.
    return false;
  }
  if (!SaveChartWithUndo(ChartFileName, messages, progress, saveClearsUndo)) {
    return false;
  }
  Modified = false;
  return true;
}

bool ChartDocument::SaveAs(const QString& fileName, MessageService& messages,
                           ProgressService& progress, bool saveClearsUndo) {
  if (fileName.isEmpty() || !SaveChartWithUndo(fileName, messages, progress, saveClearsUndo)) {
    return false;
  }
  // Only a successful save records the name and clears Modified.
  CheckAddFileName(fileName);
  ChartFileName = fileName;
  Modified = false;
  return true;
}

int ChartDocument::Open(const QString& fileName, MessageService& messages,
                        ProgressService& progress, const OpenChartOptions& options) {
  const int result = OpenChart(fileName, messages, progress, options);
  if (result == ocOpened || result == ocOpenedChanged) {
    CheckAddFileName(fileName);
    ChartFileName = fileName;
    Modified = result == ocOpenedChanged;
    SaveAnswered = false;
  }
  return result;
}

int ChartDocument::OpenRecent(int index, MessageService& messages, ProgressService& progress,
                              const OpenChartOptions& options) {
  // A bad index gives ocFailed without a message.
  if (index < 0 || index >= RecentFiles.size()) {
    return ocFailed;
  }
  const QString fileName = RecentFiles.at(index);
  const int result = OpenChart(fileName, messages, progress, options);
  // Unlike Open, a successful open leaves the entry where it is in the list; only a failed open,
  // not an aborted one, removes it.
  if (result == ocOpened || result == ocOpenedChanged) {
    ChartFileName = fileName;
    Modified = result == ocOpenedChanged;
    SaveAnswered = false;
  } else if (result == ocFailed) {
    DeleteFileName(fileName);
  }
  return result;
}

// ---------------------------------------------------------------- recent files

namespace {

QString RecentName(const QString& fileName) {
  // The absolute path makes one entry for a file whether it was named relatively or absolutely; an
  // empty name stays empty.
  return fileName.isEmpty() ? fileName : QFileInfo(fileName).absoluteFilePath();
}

} // namespace

void ChartDocument::CheckAddFileName(const QString& fileName) {
  const QString name = RecentName(fileName);
  if (name.isEmpty()) {
    return;
  }
  // An existing entry moves to the front instead of being added twice, and the oldest entries past
  // MaxRecentFiles are dropped.
  RecentFiles.removeAll(name);
  RecentFiles.prepend(name);
  while (RecentFiles.size() > MaxRecentFiles) {
    RecentFiles.removeLast();
  }
}

void ChartDocument::DeleteFileName(const QString& fileName) {
  // Both forms are removed, so an entry stored as given is found too.
  RecentFiles.removeAll(RecentName(fileName));
  RecentFiles.removeAll(fileName);
}

QString ChartDocument::RecentFileCaption(int index) const {
  if (index < 0 || index >= RecentFiles.size()) {
    return {};
  }
  QString name = QFileInfo(RecentFiles.at(index)).fileName();
  // Each '&' is doubled so that Qt shows it instead of taking it as a shortcut, and the leading
  // &index makes the index the shortcut. For example, index 0 of A&B.chart gives "&0 A&&B.chart".
  name.replace(QLatin1Char('&'), QLatin1String("&&"));
  return QStringLiteral("&%1 %2").arg(index).arg(name);
}

// ---------------------------------------------------------------- undo and redo

void ChartDocument::TrimOldest() {
  // "At least": a history that grew past the levels (they were lowered) shrinks here too.
  while (undoIndex_ >= undoLevels_ && undoIndex_ > 0) {
    states_.erase(states_.begin());
    --undoIndex_;
  }
  // The oldest state has nothing before it to undo to, so it carries no caption.
  states_.front()->Caption.clear();
  states_.front()->Description.clear();
}

void ChartDocument::CopyElementList(int actionCode, const QString& description) {
  // A change follows, also when no undo is recorded; the live lists move to a new state.
  NoteChange();
  if (undoLevels_ <= 0) {
    return;
  }
  // These copies of the current lists stay behind as the state an undo returns to.
  std::unique_ptr<TChartState> copies = State().CopyContent();
  // Example with 3 levels: [s0 s1 s2 s3] at index 3 loses s0 here, and the new state then makes it
  // [s1 s2 s3 s4] at index 3.
  if (undoIndex_ >= undoLevels_) {
    TrimOldest();
  }
  // A new step loses the redo branch.
  states_.erase(states_.begin() + undoIndex_ + 1, states_.end());

  // The live lists go on in the new current state; the previous state keeps the copies.
  TChartState& old = *states_[undoIndex_];
  // The live lists move on rather than copies, so the elements callers hold pointers to stay in
  // the current state.
  auto fresh = std::make_unique<TChartState>();
  fresh->Elements = std::move(old.Elements);
  fresh->Links = std::move(old.Links);
  fresh->NextElementId = old.NextElementId;
  old.Elements = std::move(copies->Elements);
  old.Links = std::move(copies->Links);
  fresh->ActionCode = actionCode;
  fresh->Caption = UndoActionCaption(actionCode);
  fresh->Description = description;
  fresh->Time = Now();
  states_.push_back(std::move(fresh));
  ++undoIndex_;
}

bool ChartDocument::Undo(bool fromCommand) {
  if (!CanUndo()) {
    return false;
  }
  NotifyStateChange();
  const int left = undoIndex_;
  --undoIndex_;
  // Example: at index 2 of s0 s1 s2, this leaves s0 s1 at index 1, with nothing to redo.
  if (!fromCommand) {
    // Cancelling a paste placement: the pasted state is gone for good.
    states_.erase(states_.begin() + left, states_.end());
  }
  return true;
}

bool ChartDocument::Redo() {
  if (!CanRedo()) {
    return false;
  }
  NotifyStateChange();
  ++undoIndex_;
  return true;
}

bool ChartDocument::JumpToState(int index) {
  // Any state from 0 to UndoLast() can be reached in one step; the current index gives false
  // without notifying.
  if (index < 0 || index > UndoLast() || index == undoIndex_) {
    return false;
  }
  NotifyStateChange();
  undoIndex_ = index;
  return true;
}

QString ChartDocument::UndoCaption() const {
  // A state's caption names the action that led to it, so the current caption is what Undo takes
  // back and the next one is what Redo repeats.
  return CanUndo() ? State().Caption : QString();
}

QString ChartDocument::RedoCaption() const {
  return CanRedo() ? states_[undoIndex_ + 1]->Caption : QString();
}

void ChartDocument::ClearUndoCache() {
  // This is marked as a change even when there is no history to drop.
  NoteChange();
  if (states_.size() <= 1) {
    return;
  }
  std::unique_ptr<TChartState> current = std::move(states_[undoIndex_]);
  // The kept state takes the first state's time, so the history still starts when the chart did.
  const QDateTime firstTime = states_.front() ? states_.front()->Time : current->Time;
  states_.clear();
  current->Caption.clear();
  current->Description.clear();
  current->ActionCode = 0;
  current->Time = firstTime;
  states_.push_back(std::move(current));
  undoIndex_ = 0;
}

void ChartDocument::SetUndoLevels(int levels) {
  levels = std::clamp(levels, 0, 9999);
  NoteChange();
  undoLevels_ = levels;
  if (levels >= UndoLast()) {
    return;
  }
  // The redo states go first, then the oldest until the history fits.
  states_.erase(states_.begin() + undoIndex_ + 1, states_.end());
  // Example: with levels 2, six states at index 3 first lose states 4 and 5, then the oldest,
  // leaving three states at index 2; levels 0 leaves only the current state.
  while (static_cast<int>(states_.size()) > levels + 1) {
    states_.erase(states_.begin());
    --undoIndex_;
  }
  // The new oldest state cannot be undone into, so its caption goes, as in TrimOldest.
  states_.front()->Caption.clear();
  states_.front()->Description.clear();
}

} // namespace sylvoran
