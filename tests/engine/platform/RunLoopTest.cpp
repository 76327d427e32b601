#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "engine/platform/SdlRunLoop.h"

using namespace qv;

namespace {
// Notes, per frame, what the game saw.
struct Watcher : Behaviour {
  struct Seen {
    int frame;
    double time;
    double real;
    int touches;
  };
  std::vector<Seen> seen;
  void Update() override {
    seen.push_back({Time::frameCount(), Time::timeAsDouble(), Time::realtimeSinceStartupAsDouble(),
                    Input::touchCount()});
  }
};
}  // namespace

TEST(HeadlessRunLoop, VirtualClockAdvancesByTheFixedDeltaAndNeverSleeps) {
  struct Case {
    double delta;
    int frames;
  };
  for (const Case c : {Case{1.0 / 60, 10800}, Case{0.01, 500}}) {
    SCOPED_TRACE(c.delta);
    Engine::Reset();
    auto* w = GameObject::Create("w")->AddComponent<Watcher>();
    HeadlessRunLoop loop(c.delta);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(loop.Run(c.frames), c.frames);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(wall, 2.0);  // three minutes of chart at 60 fps in well under real time
    ASSERT_EQ(static_cast<int>(w->seen.size()), c.frames);
    for (int i = 0; i < c.frames; i += c.frames / 7) {
      EXPECT_EQ(w->seen[i].frame, i + 1);
      EXPECT_NEAR(w->seen[i].time, (i + 1) * c.delta, 1e-9);
      EXPECT_DOUBLE_EQ(w->seen[i].real, (i + 1) * c.delta);  // real time is the virtual clock
    }
  }
}

TEST(HeadlessRunLoop, ScriptedInputArrivesOnTheFrameItsTimeComes) {
  ScriptedInput script;
  script.Touch(0.5, 0, TouchPhase::Began, 100, 100).Touch(0.75, 0, TouchPhase::Ended, 100, 100);
  auto* w = GameObject::Create("w")->AddComponent<Watcher>();
  HeadlessRunLoop loop;
  loop.SetScriptedInput(&script);
  loop.Run(60);
  // Frame 30 starts at 0.5 s exactly; the touch is gone again once it has ended.
  EXPECT_EQ(w->seen[28].touches, 0);
  EXPECT_EQ(w->seen[29].touches, 1);
  EXPECT_EQ(w->seen[44].touches, 1);  // the frame it ends in still reports it, as Ended
  EXPECT_EQ(w->seen[46].touches, 0);
}

TEST(HeadlessRunLoop, StopsWhenTheAppQuits) {
  struct Quitter : Behaviour {
    void Update() override {
      if (Time::frameCount() == 5) Application::Quit();
    }
  };
  GameObject::Create("q")->AddComponent<Quitter>();
  HeadlessRunLoop loop;
  EXPECT_EQ(loop.Run(), 5);
}

TEST(SdlRunLoop, OpensClearsPacesAndQuitsOnWindowClose) {
  SdlRunLoop::Options options;
  options.width = 320;
  options.height = 200;
  SdlRunLoop loop(options);
  if (!loop.Open()) GTEST_SKIP() << "no window on this machine: " << loop.error();
  EXPECT_EQ(Screen::width(), 320);
  EXPECT_EQ(Screen::height(), 200);

  // The window is cleared before Render hooks run: what a hook reads back is black.
  unsigned char pixel[4] = {9, 9, 9, 9};
  int renders = 0;
  FrameHooks::Add(FramePhase::Render, [&] {
    ++renders;
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  });
  Application::SetTargetFrameRate(30);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(loop.Run(7), 7);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(renders, 7);
  EXPECT_EQ(pixel[0], 0);
  EXPECT_EQ(pixel[3], 255);
  EXPECT_GE(wall, 6.0 / 30 - 0.01);  // six waits of a 30 fps frame
  EXPECT_LT(wall, 2.0);

  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(loop.window());
  SDL_PushEvent(&close);
  EXPECT_FALSE(loop.RunFrame());
}
