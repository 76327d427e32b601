#pragma once
#include "game/playback/UnderlyingObject.h"

namespace QV::Gameplay::Play {

// Something an animation switches off when it has played (a count-in mark, a flash).
class SetDie : public Base::UnderlyingObject {
public:
  void OnEnd();
};

}  // namespace QV::Gameplay::Play
