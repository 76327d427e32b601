#pragma once
#include "game/menus/MonoSingleton.h"

namespace QV::Gameplay::Managers {

// The gameplay scene's manager; it only carries the scene the play returns
// to, which the level select writes.
class LevelManager : public QV::Utils::Singleton::MonoSingleton<LevelManager> {};

}  // namespace QV::Gameplay::Managers
