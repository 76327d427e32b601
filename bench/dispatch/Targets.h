#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

// Defined out of line in their own file so neither loop can be devirtualised
// or inlined away: both sides of the ratio pay a real virtual call.
struct PlainTarget {
  virtual ~PlainTarget() = default;
  virtual void Tick();
};

struct EmptyUpdate : qv::Behaviour {
  void Update() override;
};

std::vector<std::unique_ptr<PlainTarget>> MakePlainTargets(int count);
void RunPlainLoop(const std::vector<PlainTarget*>& targets);
