/*
 * Covers a scene change with a fade. DoScene hands the work to the live manager's coroutine, or
 * loads directly when there is none. The coroutine shows the overlay, fades it in, loads the scene
 * behind it, and only then fades out and lets presses through again.
 */
#include "game/widgets/item/TransitionManager.h"

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Ease.h"
#include "engine/core/SceneManager.h"
#include "game/util/TweenHelper.h"

namespace Item::MonoSingleton {

void TransitionManager::DoScene(const std::string& sceneName, qv::Color transitionColor,
                                float duration, float upTime, float downTime) {
  TransitionManager* self = Instance();
  if (!self) {
    qv::SceneManager::LoadSceneAsync(sceneName);
    return;
  }
  self->StartRoutine(self->Run(sceneName, transitionColor, duration, upTime, downTime));
}

void TransitionManager::SetCapturing(bool capture) {
  for (auto& image : transitionImage)
    if (image) image->SetRaycastTarget(capture);
}

void TransitionManager::FadeTo(qv::Color target, float seconds) {
  for (auto& image : transitionImage)
    if (image)
      QV::Utils::TweenHelper::DoColor(image.get(), target, seconds).SetEase(qv::Ease::InOutSine);
}

qv::Routine TransitionManager::Run(std::string sceneName, qv::Color c, float duration, float upTime,
                                   float downTime) {
  if (canvas) canvas->gameObject().SetActive(true);
  SetCapturing(true);
  // The same colour at zero alpha, so the fade changes only the opacity and not the tint.
  const qv::Color origin(c.r, c.g, c.b, 0);
  for (auto& image : transitionImage)
    if (image) image->SetColor(origin);
  FadeTo(c, upTime);
  co_await qv::WaitForSecondsRealtime(upTime);
  std::shared_ptr<qv::AsyncOperation> load = qv::SceneManager::LoadSceneAsync(sceneName);
  // Activation is held back until the covered wait is over, so a fast load does not cut it short.
  // Without a load operation the overlay just waits and fades out again.
  if (load) load->SetAllowSceneActivation(false);
  co_await qv::WaitForSecondsRealtime(duration);
  if (load) {
    load->SetAllowSceneActivation(true);
    qv::AsyncOperation* op = load.get();
    co_await qv::WaitUntil([op] { return op->isDone(); });
  }
  qv::AudioListener::SetPause(false);
  FadeTo(origin, downTime);
  co_await qv::WaitForSecondsRealtime(downTime);
  SetCapturing(false);
  if (canvas) canvas->gameObject().SetActive(false);
}

}  // namespace Item::MonoSingleton
