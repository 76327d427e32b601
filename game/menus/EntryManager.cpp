/*
 * Runs the title screen in two strands. A routine started on awake sets up display and audio, then
 * fades the mask out and starts the music, while Update counts frames and waits for a release.
 * Start hands the chapter and character lists to the menus that follow, so it has to run before
 * the player can leave this scene.
 */
#include "game/menus/EntryManager.h"

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/io/Application.h"
#include "engine/render/DisplaySettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GlobalSettings.h"
#include "game/menus/ChapterSelectManager.h"
#include "game/menus/MainManager.h"
#include "game/menus/SceneTable.h"
#include "game/menus/TransitionManager.h"
#include "game/util/TweenHelper.h"

using QV::GameUI::Global::SceneTable;
using QV::GameUI::Global::TransitionManager;

namespace QV::GameUI::Entry {

std::string EntryManager::VersionLine(const std::string& version, int dspBuffer) {
  return "Quill Verse - V" + version + " , Init DSP Buffer - " + std::to_string(dspBuffer);
}

void EntryManager::OnAwake() { StartRoutine(Sequence()); }

qv::Routine EntryManager::Sequence() {
  qv::Application::SetTargetFrameRate(TargetFrameRate);
  qv::DisplaySettings::SetOrientation(qv::ScreenOrientation::AutoRotation);
  qv::DisplaySettings::SetAutorotate(true, true, false, false);
  qv::DisplaySettings::SetNeverSleep(true);
  if (blackMask) blackMask->gameObject().SetActive(true);

  int buffer = QV::Global::GlobalSettings::CurrentSettings().DSPBufferSize();
  qv::AudioConfiguration config = qv::AudioSettings::GetConfiguration();
  // Only the local copy changes: if the device reports 1024, a stored 0 requests 1024 and the
  // version line shows 1024.
  if (buffer == 0) buffer = config.dspBufferSize;  // the stored 0 stays: "the system's choice"
  config.dspBufferSize = buffer;
  if (!qv::AudioSettings::Reset(config))
    qv::Debug::LogWarning("entry: the audio output refused a buffer of " + std::to_string(buffer));
  if (versionShow) versionShow->SetText(VersionLine(qv::Application::version(), buffer));

  co_await qv::WaitForSecondsRealtime(0.5f);
  if (blackMask) {
    // The callback owns its own reference and tests it again, because the fade finishes after this
    // routine has moved on and the image may be gone by then.
    qv::Ref<qv::Image> mask = blackMask;
    QV::Utils::TweenHelper::DoFade(mask.get(), 0.0f, 1.0f)
        .SetEase(qv::Ease::Linear)
        .OnComplete([mask] {
          if (mask) mask->gameObject().SetActive(false);
        });
  }
  if (audioSource && audioSource->clip()) audioSource->Play();
}

void EntryManager::Start() {
  ChapterSelect::ChapterSelectManager::Init(chapterDataObjects);
  Main::MainManager::Init(charaDataObjects);
}

void EntryManager::Update() {
  // Counted before the test below, so the tenth Update is the first that can accept a release.
  ++waitFrames;
  bool released = qv::Input::GetMouseButtonUp(0);
  for (int i = 0; i < qv::Input::touchCount() && !released; ++i)
    released = qv::Input::GetTouch(i).phase == qv::TouchPhase::Ended;
  // Enter does on a desktop what the tap does.
  released = released || qv::Input::GetKeyDown(qv::KeyCode::Return);
  // An early release is dropped, not remembered, so the player has to tap again. Once isDone is
  // set, further taps cannot request a second scene change.
  if (!released || waitFrames < IgnoredFrames || isDone) return;
  isDone = true;
  if (audioSource) QV::Utils::TweenHelper::DoVolume(audioSource.get(), 0.0f, 1.0f);
  TransitionManager::DoScene(SceneTable::MainScene, SceneTable::White, SceneTable::EntryDuration);
}

}  // namespace QV::GameUI::Entry
