/*
 * Every conversion of a score record throws NotImplementedError carrying its own name, so the
 * message tells which one was called. None of them reads the record's counts.
 */
#include "game/play/ScoreManager.h"

namespace QV::Gameplay::Managers {

float ScoreManager::ScoreRecord::ToScore() const {
  throw NotImplementedError("ScoreRecord::ToScore");
}
int32_t ScoreManager::ScoreRecord::ToResultLevel() const {
  throw NotImplementedError("ScoreRecord::ToResultLevel");
}
float ScoreManager::ScoreRecord::ToAcc() const { throw NotImplementedError("ScoreRecord::ToAcc"); }
float ScoreManager::ScoreRecord::ToFixedScore() const {
  throw NotImplementedError("ScoreRecord::ToFixedScore");
}
int32_t ScoreManager::ScoreRecord::ToCombo(bool) const {
  throw NotImplementedError("ScoreRecord::ToCombo");
}

}  // namespace QV::Gameplay::Managers
