#pragma once
#include "game/chart/EasingFunction.h"
#include "game/chart/EasingType.h"

namespace Base {

// The base module eases with the very curves the charts use: one library, so
// a kit animation and a note on the same curve move alike to the last bit.
using EasingType = Map::EasingType;
using EasingFunction = Main::EasingFunction;

}  // namespace Base
