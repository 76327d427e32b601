/*
 * Keeps the singleton's game object alive across scene loads.
 */
#include "game/menus/EmptySingleton.h"

#include "engine/core/GameObject.h"

namespace QV::Utils::Singleton {

void EmptySingleton::OnAwake() { qv::DontDestroyOnLoad(&gameObject()); }

}  // namespace QV::Utils::Singleton
