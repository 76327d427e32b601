// The real event path: pointer events stamped with known SDL times go through
// SDL's own event queue, the window's run loop and Input to the touch
// controller, which judges the tap at the stamped moment.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlRunLoop.h"
#include "game/judgement/TouchController.h"
#include "tests/game/judgement/JudgementFixture.h"

namespace judgement_test {
namespace {

struct StampCase {
  std::string name;
  bool finger;  // a touch screen's finger, else the mouse standing in for one
  int ageMs;    // how long before the push the event is stamped; negative: ahead of the clock
  bool atTouchTime;
  int judgedLo, judgedHi;  // the deviation the tap gets, ms
};

class SdlTouchTime : public JudgementFixture, public ::testing::WithParamInterface<StampCase> {
protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    JudgementFixture::SetUp();
  }

  // An event of SDL's kind for a press at this screen point (bottom-left origin).
  SDL_Event Press(bool finger, qv::Vector3 p, Uint32 stamp) {
    SDL_Event e{};
    const float w = static_cast<float>(qv::Screen::width() - 1);
    const float h = static_cast<float>(qv::Screen::height() - 1);
    if (finger) {
      e.type = SDL_FINGERDOWN;
      e.tfinger.timestamp = stamp;
      e.tfinger.touchId = 1;
      e.tfinger.fingerId = 7;
      e.tfinger.x = p.x / w;
      e.tfinger.y = 1.0f - p.y / h;
      e.tfinger.pressure = 1;
    } else {
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.timestamp = stamp;
      e.button.windowID = SDL_GetWindowID(window.window());
      e.button.which = 0;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = SDL_PRESSED;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(std::lround(p.x));
      e.button.y = static_cast<Sint32>(std::lround(h - p.y));
    }
    return e;
  }

  qv::SdlRunLoop window;
};

TEST_P(SdlTouchTime, APressReachesTheTouchControllerWithItsOwnStamp) {
  const StampCase c = GetParam();
  AddNote(2.0f, 0);
  Start(0);
  At(1.9f);  // handed over, waiting for a touch
  ASSERT_EQ(touch->TryJudgeLine.size(), 1u);
  ASSERT_TRUE(window.Open()) << window.error();
  qv::Input::SetTouchSupported(false);
  touch->JudgeAtTouchTime = c.atTouchTime;

  // The chart clock stands at the note's time for the frame that reads the press.
  Main::MainCommander::Global->GlobalOffset = 2.0f;
  const Uint32 stamped = SDL_GetTicks();
  const Uint32 stamp = stamped - static_cast<Uint32>(c.ageMs);
  SDL_Event e = Press(c.finger, Screen(0), stamp);
  // SDL_PushEvent would stamp the event with the time of the push; adding it
  // to the queue directly keeps the stamp we chose.
  ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0), 1);
  window.RunFrame();
  // The frame started somewhere in this stretch; a loaded machine makes it long.
  const double slackMs = SDL_GetTicks() - stamped + 1.001;

  ASSERT_EQ(qv::Input::touchCount(), 1);
  const qv::Touch t = qv::Input::GetTouch(0);
  EXPECT_EQ(t.phase, qv::TouchPhase::Began);
  const double ageMs = (qv::Input::frameStartTime() - t.time) * 1000.0;
  if (c.ageMs >= 0) {
    EXPECT_GE(ageMs, c.ageMs - 0.001);
    EXPECT_LE(ageMs, c.ageMs + slackMs);
  } else {
    EXPECT_EQ(ageMs, 0) << "a stamp ahead of the clock is not trusted";
  }
  ASSERT_EQ(Judged().size(), 1u);
  EXPECT_GE(Judged()[0], c.judgedLo);
  EXPECT_LE(Judged()[0], c.judgedHi + (c.judgedHi > 0 ? slackMs : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, SdlTouchTime,
    ::testing::Values(StampCase{"Finger30msEarly", true, 30, true, 29, 32},
                      StampCase{"Mouse30msEarly", false, 30, true, 29, 32},
                      StampCase{"Finger90msEarly", true, 90, true, 89, 92},
                      StampCase{"FingerAtTheFramesTime", true, 30, false, 0, 0},
                      StampCase{"MouseAtTheFramesTime", false, 30, false, 0, 0},
                      StampCase{"StampAheadOfTheClock", true, -5000, true, 0, 0}),
    [](const ::testing::TestParamInfo<StampCase>& info) { return info.param.name; });

}  // namespace
}  // namespace judgement_test
