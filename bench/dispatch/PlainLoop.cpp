#include "Targets.h"

// Kept apart from the empty bodies in Targets.cpp: seeing them, the compiler
// would compare each target against the empty function and skip the call,
// and the loop would no longer measure virtual calls at all.
void RunPlainLoop(const std::vector<PlainTarget*>& targets) {
  for (PlainTarget* t : targets) t->Tick();
}
