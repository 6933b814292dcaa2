/*
 * Maps each command index to a handler and an optional predicate and decides whether a command may
 * run. A command without a handler never runs. A predicate, when given, decides alone. Otherwise
 * the Enabled flag from the state source decides.
 */
#include "editor/CommandTable.h"

namespace sylvoran {

void CommandTable::Set(Cmd id, Handler run, Predicate canRun) {
  Entry& e = entries_[CmdIndex(id)];
  e.Run = std::move(run);
  e.CanRun = std::move(canRun);
}

bool CommandTable::Has(Cmd id) const {
  return static_cast<bool>(entries_[CmdIndex(id)].Run);
}

CommandStates CommandTable::States() const {
  // Without a source this is a default CommandStates, in which every item is disabled.
  return states_ ? states_() : CommandStates{};
}

bool CommandTable::CanRun(Cmd id) const {
  const Entry& e = entries_[CmdIndex(id)];
  if (!e.Run) {
    return false;
  }
  if (e.CanRun) {
    return e.CanRun();
  }
  // Without a state source, a registered command always runs. With one, each call rebuilds the
  // whole CommandStates.
  return !states_ || states_()[id].Enabled;
}

bool CommandTable::Run(Cmd id) {
  if (!CanRun(id)) {
    return false;
  }
  // A copy: the handler may replace its own entry.
  const Handler run = entries_[CmdIndex(id)].Run;
  run();
  return true;
}

} // namespace sylvoran
