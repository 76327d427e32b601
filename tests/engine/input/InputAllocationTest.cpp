#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/AllocationCounter.h"

namespace qv {
namespace {

// Input runs every frame of every run; it must not allocate while playing.
TEST(InputAllocationTest, FramesOfTouchesKeysAndTextAllocateNothing) {
  ScriptedInput script;
  for (int i = 0; i < 200; ++i) {
    double t = i * 0.01;
    script.Touch(t, i % 4, i % 8 < 4 ? TouchPhase::Began : TouchPhase::Ended, float(i), float(i));
    script.MouseButton(t, 0, i % 2 == 0, float(i), 10.0f);
    script.Key(t, KeyCode::Space, i % 3 == 0);
    script.Text(t, "abc");
  }
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 3;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_F;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "xyz", sizeof text.text.text);

  // One frame first, so lazily made state exists before counting.
  Input::BeginFrame();
  Input::EndFrame();
  long before = qv::testing::HeapAllocations();
  for (int frame = 0; frame < 200; ++frame) {
    Input::BeginFrame();
    script.Apply(frame * 0.01);
    finger.type = frame % 2 ? SDL_FINGERUP : SDL_FINGERDOWN;
    finger.tfinger.fingerId = frame % 5;
    key.type = frame % 2 ? SDL_KEYUP : SDL_KEYDOWN;
    Input::HandleSdlEvent(finger);
    Input::HandleSdlEvent(key);
    Input::HandleSdlEvent(text);
    Input::EndFrame();
  }
  EXPECT_EQ(qv::testing::HeapAllocations() - before, 0);

  // The counter itself must see allocations, or the check above proves nothing.
  long probe = qv::testing::HeapAllocations();
  auto* p = new std::string(100, 'x');
  delete p;
  EXPECT_GT(qv::testing::HeapAllocations(), probe);
  EXPECT_TRUE(script.finished());
}

}  // namespace
}  // namespace qv
