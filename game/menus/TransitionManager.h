#pragma once
#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "game/menus/MonoSingleton.h"
#include "game/menus/SceneTable.h"

namespace qv {
class Canvas;
class Image;
}  // namespace qv

namespace QV::GameUI::Global {

// Changes scenes behind a full-screen colour fade. It lives on an object that
// survives scene loads (under an EmptySingleton), since its routine spans the
// old scene's end and the new one's start.
class TransitionManager : public QV::Utils::Singleton::MonoSingleton<TransitionManager> {
public:
  // Inactive while no transition runs.
  qv::Ref<qv::Canvas> canvas;
  std::array<qv::Ref<qv::Image>, 3> transitionImage;

  // Fades in over `upTime`, loads `sceneName` held back for `duration`, lets it
  // activate, fades out over `downTime` (real seconds, so a paused game still
  // fades). Without a live manager the scene loads at once, unfaded.
  static void DoScene(const std::string& sceneName, qv::Color transitionColor,
                      float duration = SceneTable::Duration, float upTime = SceneTable::UpTime,
                      float downTime = SceneTable::DownTime);

  // True from the call of DoScene until the overlay is down again.
  bool running() const { return running_; }

private:
  qv::Routine Transition(std::string sceneName, qv::Color c, float duration, float upTime,
                         float downTime);
  void FadeImages(qv::Color to, float seconds);
  void SetCapturing(bool capture);
  bool running_ = false;
};

}  // namespace QV::GameUI::Global
