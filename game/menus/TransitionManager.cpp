#include "game/menus/TransitionManager.h"

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/util/TweenHelper.h"

namespace QV::GameUI::Global {

void TransitionManager::DoScene(const std::string& sceneName, qv::Color transitionColor,
                                float duration, float upTime, float downTime) {
  TransitionManager* self = Instance();
  if (!self || !self->gameObject().activeInHierarchy()) {
    qv::SceneManager::LoadScene(sceneName);
    return;
  }
  // A fade already under way owns the overlay and the pending load; a second
  // one would fight it over both, so the first request wins.
  if (self->running_) {
    qv::Debug::LogWarning("TransitionManager: a transition is running, ignoring " + sceneName);
    return;
  }
  self->running_ = true;
  self->StartRoutine(self->Transition(sceneName, transitionColor, duration, upTime, downTime));
}

void TransitionManager::SetCapturing(bool capture) {
  for (auto& image : transitionImage)
    if (image) image->SetRaycastTarget(capture);
}

void TransitionManager::FadeImages(qv::Color to, float seconds) {
  for (auto& image : transitionImage) {
    if (!image) continue;
    qv::Tween::Kill(image.get());
    QV::Utils::TweenHelper::DoColor(image.get(), to, seconds)
        .SetEase(qv::Ease::InOutSine)
        .SetUnscaled(true);
  }
}

qv::Routine TransitionManager::Transition(std::string sceneName, qv::Color c, float duration,
                                          float upTime, float downTime) {
  const qv::Color origin(c.r, c.g, c.b, 0);
  if (canvas) canvas->gameObject().SetActive(true);
  SetCapturing(true);
  for (auto& image : transitionImage)
    if (image) image->SetColor(origin);
  FadeImages(c, upTime);
  co_await qv::WaitForSecondsRealtime(upTime);

  std::shared_ptr<qv::AsyncOperation> load = qv::SceneManager::LoadSceneAsync(sceneName);
  if (load) {
    load->SetAllowSceneActivation(false);
    co_await qv::WaitForSecondsRealtime(duration);
    load->SetAllowSceneActivation(true);
    while (!load->isDone()) co_await qv::WaitForNextFrame{};
  } else {
    // A name no scene answers to (an unset back target, say): the player
    // stays where they were instead of behind a curtain that never lifts.
    qv::Debug::LogError("TransitionManager: no scene named " + sceneName);
  }

  qv::AudioListener::SetPause(false);
  FadeImages(origin, downTime);
  co_await qv::WaitForSecondsRealtime(downTime);
  for (auto& image : transitionImage) {
    if (!image) continue;
    qv::Tween::Kill(image.get(), true);
    image->SetColor(origin);
  }
  SetCapturing(false);
  if (canvas) canvas->gameObject().SetActive(false);
  running_ = false;
}

}  // namespace QV::GameUI::Global
