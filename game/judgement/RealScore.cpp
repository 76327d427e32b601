/*
 * Installs FinalScore's rule as the store's scoring hook. The hook is a static function, so it
 * outlives this component, which destroys itself straight away.
 */
#include "game/judgement/RealScore.h"

#include "engine/core/Object.h"
#include "game/data/DataContainers.h"
#include "game/play/FinalScore.h"

namespace QV::Gameplay {

int32_t RealScore::RealScoreUpdate(const std::vector<int32_t>& JudgedDeviation) {
  return FinalScore::RealScoreUpdate(JudgedDeviation);
}

void RealScore::Start() {
  QV::Global::DataContainers::GetRealScore = &RealScore::RealScoreUpdate;
  qv::Destroy(this);
}

}  // namespace QV::Gameplay
