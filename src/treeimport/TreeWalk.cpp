/*
 * Keeps the counters and limits of one tree walk and shows its two messages: the chart is too big
 * (once, unless Restart clears it), and the family file has a problem. Builders call EnterPerson
 * before a box, and KeepBox and CountPerson after it. Around each generation they call Expand,
 * MayGoDeeper, Deeper and Shallower, and EnterPath and LeavePath. The path set lets a person who
 * is their own ancestor be shown without being walked again.
 */
#include "treeimport/TreeWalk.h"

#include "messages/Catalogue.h"
#include "messages/MessageService.h"
#include "messages/ProgressService.h"

#include <algorithm>

namespace sylvoran {

TTreeWalk::TTreeWalk(const TTreeWalkLimits& limits, ProgressService& progress,
                     MessageService& messages)
    : limits_(limits), progress_(progress), messages_(messages) {}

void TTreeWalk::Restart(bool keepTooBigShown) {
  // Read before run_ is reset, so that a second pass over the same tree does not show the too-big
  // message again.
  const bool tooBigShown = keepTooBigShown && run_.TooBigShown;
  run_ = TTreeRunState{};
  run_.TooBigShown = tooBigShown;
  path_.clear();
}

bool TTreeWalk::EnterPerson() {
  if (AbortRequested() || run_.StoppedTooBig)
    return false;
  if (run_.People >= kMaxPeople) {
    run_.StoppedTooBig = true;
    ReportTooBig();
    return false;
  }
  // Only people actually entered raise Deepest; a refused person leaves it as it was.
  run_.Deepest = std::max(run_.Deepest, run_.Depth);
  return true;
}

bool TTreeWalk::KeepBox(int shownBefore) {
  if (CountProgress())
    return true;
  run_.People = shownBefore;
  return false;
}

void TTreeWalk::CountPerson(bool alreadyPlaced) {
  if (!IsFlaggedDuplicate(alreadyPlaced))
    ++run_.People;
}

bool TTreeWalk::Expand(RecordId person, bool alreadyPlaced) {
  bool expand = true;
  if (IsFlaggedDuplicate(alreadyPlaced))
    expand = false;
  else
    run_.Placed.insert(person);
  if (path_.count(person) > 0)
    expand = false;
  return expand;
}

bool TTreeWalk::MayGoDeeper() {
  // DepthLimit above kMaxDepth is capped. With a limit of 1000, depth 999 may go to 1000, and at
  // depth 1000 the next generation is refused.
  if (run_.Depth + 1 > std::min(DepthLimit, kMaxDepth)) {
    ReportTooBig();
    return false;
  }
  return true;
}

bool TTreeWalk::CountProgress() {
  ++run_.Progress;
  // The value passed grows by one every fourth call: counts 1 to 3 give 0, and 4 gives 1.
  return progress_.StepProgress(run_.Progress / 4);
}

bool TTreeWalk::AbortRequested() const {
  return progress_.AbortRequested();
}

void TTreeWalk::ReportTooBig() {
  if (run_.TooBigShown)
    return;
  run_.TooBigShown = true;
  const MessageText& m = Catalogue::Current().Msg(Msg::ChartTooBig);
  messages_.ShowErrorHelp(m.Message, m.Info, m.Todo, MessageKind::Error, ButtonOK, 0);
}

void TTreeWalk::ReportProblem(const QString& where) {
  const Catalogue& cat = Catalogue::Current();
  const MessageText text = FillMessage(cat.Msg(Msg::FamilyFileProblem), {}, {where});
  messages_.ShowErrorHelp(text.Message, text.Info, text.Todo, MessageKind::Error, ButtonOK, 0);
  run_.ProblemShown = true;
}

} // namespace sylvoran
