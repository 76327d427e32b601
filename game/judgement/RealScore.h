#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace QV::Gameplay {

// Hands the final-score rule to the records store when the first scene
// starts, so stored bests are scored exactly as a fresh play is, then leaves.
class RealScore : public qv::Behaviour {
public:
  static int32_t RealScoreUpdate(const std::vector<int32_t>& JudgedDeviation);

  void Start() override;
};

}  // namespace QV::Gameplay
