/*
 * Runs one play frame by frame until it finishes, the loop stops or a deadline passes, then turns
 * what was reached into a ChartPlayOutcome. PlayLevel hands a catalogue level over, makes its own
 * loop and loads the gameplay scene; PlayFileOnScreen builds the stage on the caller's loop and
 * gives the chart straight to the controller. Both set the static AutoPlay first, read a LiveTally
 * after each frame and leave through Outcome, which resets the engine.
 */
#include "app/ScreenPlay.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/RunLoopFactory.h"
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/PlayScreen.h"
#include "content/scenes/PlaybackStage.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/RunLoop.h"
#include "game/chart/QvTqv.h"
#include "game/menus/CatalogueLevel.h"
#include "game/menus/ChartSelectManager.h"
#include "game/menus/SceneTable.h"
#include "game/menus/TransitionManager.h"
#include "game/play/MainElementController.h"
#include "game/playback/MainCommander.h"

namespace qv::app {

namespace {

using QV::Gameplay::Play::MainElementController;

constexpr float kCountIn = MainElementController::CountIn;

// What the play reached, read after every frame: a play cut short (the
// window closed) reports the live score and combo, not a final score of the
// few notes judged.
struct LiveTally {
  int32_t noteSum = 0;
  int32_t maxCombo = 0;
  int32_t score = 0;
  // Without a commander the last values stay. Combo can fall back, so the peak is kept: 5, 9, 0, 3
  // over four frames leaves maxCombo at 9.
  void Read() {
    Main::MainCommander* c = Main::MainCommander::Main;
    if (!c) return;
    noteSum = c->NoteSum;
    maxCombo = std::max(maxCombo, static_cast<int32_t>(c->Combo));
    score = c->Score;
  }
};

// Looked up afresh for each frame, as a scene change can take the object away; null is how
// PlayLevel learns that the play screen is gone.
MainElementController* PlayController() {
  GameObject* o = GameObject::Find(content::PlayScreen::ObjectName);
  return o ? o->GetComponent<MainElementController>() : nullptr;
}

// A finished result wins over leaving: closing the window on the result screen still counts as
// ended. Engine::Reset comes last, after the static JudgedDeviation has been copied.
ChartPlayOutcome Outcome(const std::optional<QV::Data::ResultData>& finished, const LiveTally& live,
                         bool left) {
  ChartPlayOutcome outcome;
  outcome.ended = finished.has_value();
  outcome.left = left && !finished;
  if (finished) {
    outcome.result = *finished;
  } else {
    outcome.result.Tally(Main::MainCommander::JudgedDeviation);
    outcome.result.judgeList = Main::MainCommander::JudgedDeviation;
    outcome.result.Score = live.score;
  }
  outcome.noteSum = live.noteSum;
  outcome.maxCombo = live.maxCombo;
  Engine::Reset();
  return outcome;
}

}  // namespace

ChartPlayOutcome PlayLevel(const LevelPlayRequest& request) {
  ChartPlayOutcome outcome;
  if (!QV::Gameplay::Managers::CatalogueLevel::HandOver(request.level, &outcome.error)) {
    outcome.error = "--level: " + outcome.error;
    return outcome;
  }
  // Made before the scene and the clip, because a headless loop switches audio to the null device.
  std::unique_ptr<RunLoop> loop =
      MakeRunLoop({.headless = request.headless, .fps = request.fps}, &outcome.error);
  if (!loop) return outcome;
  MainElementController::AutoPlay = request.autoPlay;
  Input::Reset();
  SceneManager::LoadScene(QV::GameUI::Global::SceneTable::GameplayScene);
  std::shared_ptr<AudioClip> clip =
      QV::Gameplay::Managers::ChartSelectManager::TargetData->GetSongClip();
  // A level without a clip counts as zero seconds of song, leaving the count-in and the grace.
  const float deadline = kCountIn + (clip ? clip->length() : 0.0f) + kEndGraceSeconds;

  LiveTally live;
  std::optional<QV::Data::ResultData> finished;
  bool left = false;
  for (;;) {
    const bool going = loop->RunFrame();
    MainElementController* controller = PlayController();
    if (controller) live.Read();  // the last frame's judgements count too
    if (!going) {
      left = true;
      break;
    }
    // Copied out at once, since the controller goes away with its scene while the loop runs on.
    if (controller && controller->finished) finished = controller->finished;
    auto* fade = QV::GameUI::Global::TransitionManager::Instance();
    const bool settled = !fade || !fade->running();
    // Headless, the run ends once the hand-off has taken the player on.
    if (request.headless && finished && settled && !controller) break;
    // Guards unfinished plays only; a finished one in a window runs until the window closes.
    if (!finished && Time::time() > deadline) break;
  }
  return Outcome(finished, live, left);
}

ChartPlayOutcome PlayFileOnScreen(RunLoop& loop, std::shared_ptr<Map::QvTqv> map,
                                  std::shared_ptr<AudioClip> song,
                                  const ChartPlayRequest& request) {
  MainElementController::AutoPlay = request.autoPlay;
  content::PersistentObjects::Ensure();
  content::PlaybackStageOptions options;
  options.chart = map;
  options.touch = true;
  content::PlaybackStage stage = content::BuildPlaybackStage(options);
  content::PlayScreen screen = content::BuildPlayScreen(stage, false);
  // The title is the file name without its last extension, so charts/demo.json shows as demo; a
  // missing music author becomes empty text. The map must not be null.
  screen.controller->direct = QV::Gameplay::Play::DirectPlay{
      map, song, std::filesystem::path(request.chart).stem().string(),
      map->MainQv.MusicAuthor.value_or("")};
  // A chart file has no picture of its own.
  screen.illustrationCard->SetActive(false);
  // ResultDelay comes on top of PlayLevel's sum, so a result that arrives that much later still
  // beats the deadline.
  const float deadline = kCountIn + (song ? song->length() : 0.0f) + kEndGraceSeconds +
                         MainElementController::ResultDelay;

  LiveTally live;
  std::optional<QV::Data::ResultData> finished;
  bool left = false;
  for (;;) {
    const bool going = loop.RunFrame();
    live.Read();  // the last frame's judgements count too
    // Tested before the result, so a window closed in the very frame that finishes the play counts
    // as left, with the live tally.
    if (!going) {
      left = true;
      break;
    }
    if (screen.controller->finished) {
      finished = screen.controller->finished;
      break;
    }
    if (Time::time() > deadline) break;
  }
  return Outcome(finished, live, left);
}

}  // namespace qv::app
