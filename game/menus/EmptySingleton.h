#pragma once
#include "game/menus/MonoSingleton.h"

namespace QV::Utils::Singleton {

// Keeps its object, and everything placed under it, for the rest of the run:
// the transition overlay lives here so a fade outlasts the scene it leaves.
class EmptySingleton : public MonoSingleton<EmptySingleton> {
protected:
  void OnAwake() override;
};

}  // namespace QV::Utils::Singleton
