#pragma once

#include "editor/CommandId.h"
#include "editor/CommandStates.h"

#include <array>
#include <functional>

namespace sylvoran {

// One table from command id to what runs it: whether it can run, what it does, and the undo
// action it records. Menu items, their pop-up twins and buttons all go through Run, so they
// share one handler and one rule for being enabled.
class CommandTable {
public:
  using Handler = std::function<void()>;
  using Predicate = std::function<bool()>;
  using StateSource = std::function<CommandStates()>;

  // Registers a handler. Without `canRun` the command runs when the current command state
  // enables it.
  void Set(Cmd id, Handler run, Predicate canRun = {});
  // Where the current command state comes from (UpdateCommandStates with the live inputs).
  void SetStateSource(StateSource source) { states_ = std::move(source); }

  bool Has(Cmd id) const;
  bool CanRun(Cmd id) const;
  // Runs the command when it can run; true when it ran.
  bool Run(Cmd id);
  // The undo action the command records, 0 for none.
  int UndoAction(Cmd id) const { return InfoOf(id).UndoAction; }
  CommandStates States() const;

private:
  struct Entry {
    Handler Run;
    Predicate CanRun;
  };
  std::array<Entry, kCommandCount> entries_{};
  StateSource states_;
};

} // namespace sylvoran
