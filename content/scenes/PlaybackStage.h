#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "game/chart/QvTqv.h"
#include "game/judgement/TouchController.h"
#include "game/play/PlayConstants.h"
#include "game/playback/AudioClipController.h"
#include "game/playback/MainCommander.h"
#include "game/playback/SourcePlayer.h"
#include "game/playback/ThemeController.h"

namespace qv::content {

// How a stage for one chart is set up. The defaults are the gameplay scene's.
struct PlaybackStageOptions {
  // Play mode (the gameplay scene, the play command) or editing (the editor).
  bool realPlayer = true;
  // Build the conductor now; a caller that sets scene values of its own
  // first adds it later with AddConductor.
  bool conductor = true;
  // Put a touch controller on the camera, after the conductor so a touch is
  // judged against the chart time of its own frame.
  bool touch = false;
  Message::TouchController::TouchState touchState = Message::TouchController::TouchState::InChart;
  // Markers for every touch: a debugging aid, not part of a play.
  bool touchMarkers = false;
  bool memoryPool = false;
  float radius = QV::Gameplay::PlayConstants::StageRadius;
  // The judgement circle's centre, a little above the middle of the screen
  // so its lower arc, where the notes land, sits in the lower half.
  Vector3 centre = Vector3(0, 1.5f, 0);
  // The background's place; the camera stands CameraDistance in front of it.
  Vector3 backgroundPosition = Vector3(0, 0, 2);
  // The chart to play, handed to the new session; none leaves it to the
  // scene's loader.
  std::shared_ptr<Map::QvTqv> chart;
};

// What a scene that shows a chart needs: the camera, the background and the
// triangle behind the circle, the circle's centre, the arc drawn on the
// circle, the parent of the tracks,
// the music player, the themes, the hit sounds, the conductor and the touch
// controller.
struct PlaybackStage {
  Camera* camera = nullptr;
  GameObject* background = nullptr;
  GameObject* triangle = nullptr;
  GameObject* startVec = nullptr;
  GameObject* arc = nullptr;
  GameObject* mainElementObj = nullptr;
  SourcePlayer::SourcePlayer* music = nullptr;
  Main::ThemeController* themes = nullptr;
  Main::AudioClipController* clips = nullptr;
  Main::MainCommander* conductor = nullptr;
  Message::TouchController* touch = nullptr;
};

// The one place a play begins: a fresh play session, then the stage. The
// gameplay scene, the editor, the play command, the tests and the
// benchmarks all build their stage here.
PlaybackStage BuildPlaybackStage(const PlaybackStageOptions& options = {});

// A conductor for the stage, its scene values in before it wakes.
Main::MainCommander* AddConductor(PlaybackStage& stage, const PlaybackStageOptions& options);
// The touch controller on the stage's camera.
Message::TouchController* AddTouchController(PlaybackStage& stage,
                                             const PlaybackStageOptions& options);

}  // namespace qv::content
