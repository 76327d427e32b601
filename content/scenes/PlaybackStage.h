#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/playback/AudioClipController.h"
#include "game/playback/MainCommander.h"
#include "game/playback/SourcePlayer.h"
#include "game/playback/ThemeController.h"

namespace qv::content {

// What a scene that shows a chart needs: the camera, the background and the
// triangle behind the circle, the circle's centre, the parent of the tracks,
// the music player, the themes, the hit sounds and the conductor. The
// gameplay scene and the editor build it; so can a command that plays a
// chart without the menus.
struct PlaybackStage {
  Camera* camera = nullptr;
  GameObject* background = nullptr;
  GameObject* triangle = nullptr;
  GameObject* startVec = nullptr;
  GameObject* mainElementObj = nullptr;
  SourcePlayer::SourcePlayer* music = nullptr;
  Main::ThemeController* themes = nullptr;
  Main::AudioClipController* clips = nullptr;
  Main::MainCommander* conductor = nullptr;
};

// realPlayer: play mode (the gameplay scene) or editing mode (the editor).
PlaybackStage BuildPlaybackStage(bool realPlayer);

}  // namespace qv::content
