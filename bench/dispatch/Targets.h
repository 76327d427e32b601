#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

// Bodies live in Targets.cpp and the plain loop in PlainLoop.cpp, so neither
// side can be devirtualised or inlined away: both pay a real virtual call.
struct PlainTarget {
  virtual ~PlainTarget() = default;
  virtual void Tick();
};

struct EmptyUpdate : qv::Behaviour {
  void Update() override;
};

std::vector<std::unique_ptr<PlainTarget>> MakePlainTargets(int count);
void RunPlainLoop(const std::vector<PlainTarget*>& targets);
