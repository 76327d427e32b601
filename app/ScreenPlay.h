#pragma once
#include <memory>
#include <string>

#include "app/ChartPlay.h"

namespace Map {
class QvTqv;
}
namespace qv {
class AudioClip;
class RunLoop;
}  // namespace qv

namespace qv::app {

// Plays on the whole play screen (the play controller with its HUD, hit
// effects, pause and rating board), as a player sees a play.

struct LevelPlayRequest {
  std::string level;  // CHAPTER/SONG/TIER of the catalogue
  bool autoPlay = false;
  bool headless = false;
  int fps = 60;
};

// A catalogue level, handed over and played through the gameplay scene as a
// play from the level select: its end stores a new best and opens the result
// screen. Headless runs stop there; in a window the run goes on until it is
// closed. Application::Init must have run.
ChartPlayOutcome PlayLevel(const LevelPlayRequest& request);

// A chart file in a window: the play screen over the stage, ending after the
// rating board with no result screen and no record.
ChartPlayOutcome PlayFileOnScreen(RunLoop& loop, std::shared_ptr<Map::QvTqv> map,
                                  std::shared_ptr<AudioClip> song, const ChartPlayRequest& request);

}  // namespace qv::app
