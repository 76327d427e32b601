/*
 * Keeps the choice as an integer preference: a missing key reads as 1, and any nonzero value means
 * touch time.
 */
#include "game/data/TouchTimePreference.h"

#include "engine/io/PlayerPrefs.h"

namespace QV::Global {

bool TouchTimePreference::Load() { return qv::PlayerPrefs::GetInt(Key, 1) != 0; }

qv::IoResult TouchTimePreference::Store(bool judgeAtTouchTime) {
  return qv::PlayerPrefs::SetInt(Key, judgeAtTouchTime ? 1 : 0);
}

}  // namespace QV::Global
