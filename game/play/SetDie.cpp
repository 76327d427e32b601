/*
 * Deactivates its own game object when OnEnd is called.
 */
#include "game/play/SetDie.h"

#include "engine/core/GameObject.h"

namespace QV::Gameplay::Play {

void SetDie::OnEnd() { gameObject().SetActive(false); }

}  // namespace QV::Gameplay::Play
