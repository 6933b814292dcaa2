#pragma once

// The walk of one tree import, shared by descendant trees, ancestral trees and wheel charts:
// how deep it has gone, whom it has shown and visited, the limits that stop it ("This chart is
// too big to import.") and the user's Abort. The builders ask it before they go into a person
// and before they go a generation further, and tell it what they have shown.

#include "family/FamilyRecord.h"

#include <QString>

#include <unordered_set>

namespace sylvoran {

class MessageService;
class ProgressService;

// The state of one walk.
struct TTreeRunState {
  int Depth = 0;                       // of the person being built; 0 at the root
  int Deepest = 0;                     // deepest depth reached
  int People = 0;                      // people shown
  int Families = 0;                    // families visited
  int Progress = 0;                    // progress counter
  std::unordered_set<RecordId> Placed; // people already placed in this import
  bool TooBigShown = false;
  bool StoppedTooBig = false; // the box limit was reached: nothing more is built
  bool ProblemShown = false;  // a problem in the family file was reported; the walk went on
};

// What limits a walk.
struct TTreeWalkLimits {
  int Generations = 0;         // generations below (or above) the root that are walked...
  bool AllGenerations = false; // ...unless all of them are
  bool FlagDuplicates = false; // a person met again is marked and not walked again
};

class TTreeWalk {
public:
  // Generations below the root that are built at most; deeper people are skipped with the
  // "too big" message (the walk is recursive).
  static constexpr int kMaxDepth = 1000;
  // People shown at most in one chart; absurd data (the same descendants reached again and
  // again without "&Flag duplicates") stops here with the "too big" message.
  static constexpr int kMaxPeople = 500000;

  TTreeWalk(const TTreeWalkLimits& limits, ProgressService& progress, MessageService& messages);

  // Generations built at most (kMaxDepth unless lowered).
  int DepthLimit = kMaxDepth;

  // A new walk from the root: everything counted so far goes. With `keepTooBigShown` the "too
  // big" message, once shown, is not shown again (a second pass over the same tree).
  void Restart(bool keepTooBigShown = false);

  // On the way into a person: false when nothing more is built (the user aborted, the box limit
  // was reached earlier or is reached now, which is reported once). Otherwise the depth of the
  // person counts as reached.
  bool EnterPerson();

  // The people shown so far; after a box was made, KeepBox(count before) moves the progress
  // display and is false once the user asked to abort: the box is then dropped and the people
  // it showed no longer count.
  int PeopleShown() const { return run_.People; }
  bool KeepBox(int shownBefore);

  // A person's box was made: it counts as shown unless it is a flagged duplicate.
  void CountPerson(bool alreadyPlaced);
  // A family was visited.
  void CountFamily() { ++run_.Families; }

  bool WasPlaced(RecordId person) const { return run_.Placed.count(person) > 0; }
  void MarkPlaced(RecordId person) { run_.Placed.insert(person); }
  // Whether a person met again is marked as a duplicate ("&Flag duplicates").
  bool IsFlaggedDuplicate(bool alreadyPlaced) const {
    return alreadyPlaced && limits_.FlagDuplicates;
  }
  // Whether the walk goes on from a person whose box was just made: not from a flagged
  // duplicate, nor from someone already on the way from the root (their own ancestor or
  // descendant). Otherwise the person counts as placed from now on.
  bool Expand(RecordId person, bool alreadyPlaced);

  // Whether the generations asked for go on past the current depth.
  bool WithinGenerations() const {
    return limits_.AllGenerations || run_.Depth < limits_.Generations;
  }
  // Whether the walk may go one generation further; at the depth limit "too big" is reported.
  bool MayGoDeeper();
  // The people on the way from the root to the current one.
  void EnterPath(RecordId person) { path_.insert(person); }
  void LeavePath(RecordId person) { path_.erase(person); }
  // One generation further, and back.
  void Deeper() { ++run_.Depth; }
  void Shallower() { --run_.Depth; }

  // Moves the progress display; false once the user asked to abort.
  bool CountProgress();
  bool AbortRequested() const;
  // Shows "This chart is too big to import." once per import.
  void ReportTooBig();
  // Shows that the family file has a problem at `where`; the walk goes on.
  void ReportProblem(const QString& where);

  const TTreeRunState& Run() const { return run_; }
  const TTreeWalkLimits& Limits() const { return limits_; }

private:
  TTreeWalkLimits limits_;
  ProgressService& progress_;
  MessageService& messages_;
  TTreeRunState run_;
  std::unordered_set<RecordId> path_;
};

} // namespace sylvoran
