#pragma once
#include "game/widgets/main/MainMap.h"

namespace Main::Control {

// The saved view: where the camera looks, how far it is zoomed out, how fast it moves.
class Movement_Map : public MainMap {
public:
  float x = 0;
  float y = 0;
  float orthographicSize = 5;
  float speed = 30;

  void Init(MainPlayer& from) override;
};

}  // namespace Main::Control
