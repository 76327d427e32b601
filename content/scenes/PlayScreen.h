#pragma once
#include "content/scenes/PlaybackStage.h"

namespace qv {
class Button;
class Text;
}  // namespace qv
namespace QV::Gameplay::Play {
class MainElementController;
class NDVBroad;
class StopSPC;
class WaterPost;
}  // namespace QV::Gameplay::Play
namespace QV::Gameplay::Managers {
class ChartSelectManager;
}
namespace QV::Gameplay::Activity {
class ActivityCanvaController;
}

namespace qv::content {

// What the player sees around the playfield, and the components behind it.
struct PlayScreen {
  static constexpr const char* ObjectName = "PlayScreen";  // the play controller's object
  QV::Gameplay::Play::MainElementController* controller = nullptr;
  QV::Gameplay::Play::StopSPC* pause = nullptr;
  QV::Gameplay::Play::NDVBroad* ratingBoard = nullptr;
  QV::Gameplay::Play::WaterPost* ripple = nullptr;
  QV::Gameplay::Managers::ChartSelectManager* handOff = nullptr;
  QV::Gameplay::Activity::ActivityCanvaController* banners = nullptr;
  Button* pauseButton = nullptr;
  Button* continueButton = nullptr;
  Button* replayButton = nullptr;
  Button* backButton = nullptr;
  GameObject* illustrationCard = nullptr;
};

// The heads-up display (title, composer, illustration, tier and level, score,
// combo), the pause button and board, the rating board, the banner layer and
// the ripple on the play camera, over a stage built for play. A play of a
// chart file has nothing handed over and leaves the hand-off out.
PlayScreen BuildPlayScreen(PlaybackStage& stage, bool handOff = true);

}  // namespace qv::content
