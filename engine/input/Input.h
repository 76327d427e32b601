#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

union SDL_Event;

namespace qv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  TouchPhase phase = TouchPhase::Canceled;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // since the previous frame
  // When the event that gave the touch its phase happened, on the real-time
  // clock the frame start is read from (Input::frameStartTime). A touch that
  // did nothing this frame carries the frame's start.
  double time = 0.0;
};

// Process-wide input state as seen by this frame's game code. The run loop
// calls BeginFrame, then feeds events (SDL or scripted), then EndFrame; between
// EndFrame and the next BeginFrame the state is stable.
class Input {
public:
  static constexpr int kMaxTouches = 32;
  static constexpr int kMouseButtons = 3;

  static int touchCount();
  // Active touches in the order they began; out of range gives a Canceled
  // touch with fingerId -1.
  static Touch GetTouch(int index);
  // Whether real touches arrive; when false the left mouse button is finger 0.
  static bool touchSupported();
  static void SetTouchSupported(bool supported);

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();

  // "Horizontal", "Vertical" (arrows or WASD, -1..1), "Mouse X", "Mouse Y"
  // (mouse movement this frame in pixels), "Mouse ScrollWheel"; 0 otherwise.
  // Unsmoothed, so headless runs stay exact.
  static float GetAxis(std::string_view axis);
  static float GetAxisRaw(std::string_view axis) { return GetAxis(axis); }

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // When the key last went down (its event's own time; the frame's start for
  // an event without one), for a key pressed as a tap on a beat.
  static double GetKeyDownTime(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  // Text typed this frame; '\b' for backspace and '\n' for return, as a text
  // field wants them.
  static const std::string& inputString();

  // The frame starts at frameStart seconds of real time (the realtime
  // clock when none is given).
  static void BeginFrame();
  static void BeginFrame(double frameStart);
  static double frameStartTime();
  // What SDL's millisecond tick read at the frame's start, so each SDL event's
  // own timestamp lands on the real-time clock. Without it SDL events count
  // as happening at the frame's start.
  static void SetSdlTicksAtFrameStart(uint32_t ticks);
  static void HandleSdlEvent(const SDL_Event& event);
  static void EndFrame();
  // The real time of an SDL event stamped `timestamp` (SDL ticks, ms). A stamp
  // later than the frame's start or more than MaxEventAge before it is not to
  // be trusted (a clock that wrapped, an event pushed without a stamp), and
  // reads as the frame's start.
  static double SdlEventTime(uint32_t timestamp);
  static constexpr double MaxEventAge = 1.0;

  // Scripted input: positions already in screen pixels, origin bottom-left.
  // Without a time the event happens at the frame's start.
  static void FeedTouch(int finger, TouchPhase phase, float x, float y);
  static void FeedTouch(int finger, TouchPhase phase, float x, float y, double time);
  static void FeedMouseButton(int button, bool down);
  static void FeedMouseButton(int button, bool down, double time);
  static void FeedMousePosition(float x, float y);
  static void FeedScroll(float delta);
  static void FeedKey(KeyCode key, bool down);
  static void FeedKey(KeyCode key, bool down, double time);
  static void FeedText(std::string_view text);

  // Releases everything (window lost focus, scene reset in tests).
  static void Reset();
};

}  // namespace qv
