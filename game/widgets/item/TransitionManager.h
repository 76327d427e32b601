#pragma once
#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/widgets/item/MonoSingleton.h"

namespace Item::MonoSingleton {

// Changes scenes behind a colour fade of three overlay images; the overlay
// swallows presses while it is up, so nothing beneath is hit mid-change.
// Without a live manager the scene changes at once.
class TransitionManager : public MonoSingleton<TransitionManager> {
public:
  qv::Ref<qv::Canvas> canvas;
  std::array<qv::Ref<qv::Image>, 3> transitionImage;

  static void DoScene(const std::string& sceneName, qv::Color transitionColor,
                      float duration = 0.25f, float upTime = 0.5f, float downTime = 0.5f);

private:
  qv::Routine Run(std::string sceneName, qv::Color c, float duration, float upTime, float downTime);
  void SetCapturing(bool capture);
  void FadeTo(qv::Color target, float seconds);
};

}  // namespace Item::MonoSingleton
