/*
 * Feeds Input with scripted events and hand-built SDL events and checks what a game would read
 * from it in that frame. Input is static, so state such as held keys and fingers carries from one
 * frame to the next, and the tests rely on that to follow a press through to its release. Events
 * count between BeginFrame and EndFrame, and the queries come after EndFrame. Screen positions run
 * from the bottom left in pixels, whereas SDL counts y from the top, so many expected values are
 * flipped.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace qv {
namespace {

// Plays one frame at time t: the script feeds its events due by then, between the two calls that
// bracket a frame.
void Frame(ScriptedInput& script, double t) {
  Input::BeginFrame();
  script.Apply(t);
  Input::EndFrame();
}

// Feeds the events in argument order within one frame. With no arguments it is an idle frame,
// which is how the tests let one-frame states expire.
template <typename... Events>
void SdlFrame(const Events&... events) {
  Input::BeginFrame();
  (Input::HandleSdlEvent(events), ...);
  Input::EndFrame();
}

// Builds a finger event with x and y as SDL gives them, fractions of the window from 0 to 1 with y
// downwards. The default device stands for a real touch screen, as opposed to SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The repeat flag marks the extra key-downs sent while a key is held, which must not count as
// presses.
SDL_Event Key(Uint32 type, SDL_Scancode sc, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Builds a left button event in window coordinates, y downwards. Passing SDL_TOUCH_MOUSEID as
// which marks it as SDL's mouse copy of a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

class InputTest : public ::testing::Test {
protected:
  // An odd size makes the arithmetic come out whole: the last pixel is 800 across and 600 up, so a
  // fraction of 0.25 in x is exactly 200.
  void SetUp() override { Screen::SetResolution(801, 601); }
};

// One expected frame of the mouse finger. When count is 0 there is no touch to read and the
// remaining fields are filler.
struct FingerFrame {
  double t;
  int count;
  TouchPhase phase;
  float x, y, dx, dy;
};

TEST_F(InputTest, MouseDrivesFingerZeroThroughPressMoveHoldRelease) {
  ScriptedInput script;
  script.MouseButton(0.10, 0, true, 100, 200)
      .MousePosition(0.20, 110, 190)
      .MousePosition(0.25, 130, 180)  // same frame: one move, delta from the frame's start
      .MouseButton(0.50, 0, false, 140, 170);
  // The rows are consecutive frames of one script, so each delta is measured from the row before:
  // 130 - 100 = 30 and 180 - 200 = -20 at 0.25, although two moves were merged there.
  const FingerFrame frames[] = {
      {0.05, 0, TouchPhase::Canceled, 0, 0, 0, 0},
      {0.10, 1, TouchPhase::Began, 100, 200, 0, 0},
      {0.15, 1, TouchPhase::Stationary, 100, 200, 0, 0},
      {0.25, 1, TouchPhase::Moved, 130, 180, 30, -20},
      {0.30, 1, TouchPhase::Stationary, 130, 180, 0, 0},
      {0.50, 1, TouchPhase::Ended, 140, 170, 10, -10},
      {0.55, 0, TouchPhase::Canceled, 0, 0, 0, 0},
  };
  for (const auto& f : frames) {
    Frame(script, f.t);
    ASSERT_EQ(Input::touchCount(), f.count) << "t=" << f.t;
    // GetTouch(0) has nothing to return in a frame without touches.
    if (f.count == 0) continue;
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, f.phase) << "t=" << f.t;
    EXPECT_EQ(t.position.x, f.x) << "t=" << f.t;
    EXPECT_EQ(t.position.y, f.y) << "t=" << f.t;
    EXPECT_EQ(t.deltaPosition.x, f.dx) << "t=" << f.t;
    EXPECT_EQ(t.deltaPosition.y, f.dy) << "t=" << f.t;
  }
  EXPECT_TRUE(script.finished());
}

TEST_F(InputTest, TapShorterThanAFrameIsSeenBeginningThenEnding) {
  ScriptedInput script;
  script.MouseButton(0.01, 0, true, 50, 60).MouseButton(0.02, 0, false, 50, 60);
  script.Touch(0.01, 3, TouchPhase::Began, 10, 10).Touch(0.02, 3, TouchPhase::Ended, 12, 10);
  // Press and lift both fall before 0.03, so one frame receives the whole tap. The mouse button
  // reports both edges at once, but a touch has one phase per frame, so its Ended waits for the
  // next frame.
  Frame(script, 0.03);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  ASSERT_EQ(Input::touchCount(), 2);
  // The scripted touch is listed ahead of the mouse finger, even though the mouse press was added
  // to the script first.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Frame(script, 0.05);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The lift position comes along with the postponed Ended phase.
  EXPECT_EQ(Input::GetTouch(0).position.x, 12);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  Frame(script, 0.07);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SdlFingersMapToPixelsFromTheBottomLeft) {
  // Touch support is off until a finger event from a touch device arrives, and the mouse acts as a
  // finger meanwhile.
  EXPECT_FALSE(Input::touchSupported());
  SdlFrame(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.1f), Finger(SDL_FINGERDOWN, 1002, 1.0f, 1.0f));
  EXPECT_TRUE(Input::touchSupported());
  ASSERT_EQ(Input::touchCount(), 2);
  Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
  EXPECT_EQ(a.fingerId, 0);
  EXPECT_EQ(a.phase, TouchPhase::Began);
  // x is 0.25 * 800 = 200 and y is (1 - 0.1) * 600 = 540, since SDL's y grows downwards.
  EXPECT_FLOAT_EQ(a.position.x, 200.0f);
  EXPECT_FLOAT_EQ(a.position.y, 540.0f);
  EXPECT_EQ(b.fingerId, 1);
  EXPECT_FLOAT_EQ(b.position.x, 800.0f);
  EXPECT_FLOAT_EQ(b.position.y, 0.0f);

  SdlFrame(Finger(SDL_FINGERMOTION, 1001, 0.5f, 0.5f), Finger(SDL_FINGERUP, 1002, 1.0f, 1.0f));
  a = Input::GetTouch(0);
  b = Input::GetTouch(1);
  EXPECT_EQ(a.phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(a.position.x, 400.0f);
  EXPECT_FLOAT_EQ(a.position.y, 300.0f);
  // The delta is the new pixel position minus the old: 400 - 200 = 200 and 300 - 540 = -240.
  EXPECT_FLOAT_EQ(a.deltaPosition.x, 200.0f);
  EXPECT_FLOAT_EQ(a.deltaPosition.y, -240.0f);
  EXPECT_EQ(b.phase, TouchPhase::Ended);

  // A new finger reuses the lowest free id; the lifted one is gone.
  SdlFrame(Finger(SDL_FINGERDOWN, 1003, 0.0f, 0.0f));
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_FLOAT_EQ(Input::GetTouch(1).position.y, 600.0f);

  // SDL's touch copies of mouse events and mouse copies of touches are not
  // counted twice, and with a touch screen the mouse is only a mouse.
  SdlFrame(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
           MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID),
           MouseButton(SDL_MOUSEBUTTONDOWN, 20, 0));
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 20.0f);
  // Window y 0 is the top row, which is 601 - 1 = 600 counted from the bottom.
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 600.0f);
}

TEST_F(InputTest, MouseFingerIsCanceledWhenATouchScreenAppears) {
  SdlFrame(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));
  ASSERT_EQ(Input::touchCount(), 1);
  SdlFrame(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
  ASSERT_EQ(Input::touchCount(), 2);
  // The mouse finger ends as Canceled rather than Ended, so a game can tell that the press was
  // withdrawn and not lifted. It stays listed for this one frame beside the new touch.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  SdlFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, MouseOnAHighDensityWindowIsInDrawablePixels) {
  // Needs a real window, so machines without a video driver skip the test instead of failing.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("input", 0, 0, 400, 300, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  Screen::SetResolution(800, 600);  // two pixels per window point
  SDL_Event e = MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50);
  // The id ties the event to the 400 by 300 window; 800 / 400 then gives the scale of 2.
  e.button.windowID = SDL_GetWindowID(window);
  SdlFrame(e);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 200.0f);
  // 50 points down are 100 pixels down, and 599 - 100 = 499 from the bottom.
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 499.0f);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

TEST_F(InputTest, KeyDownAndUpLastExactlyOneFrame) {
  struct Step {
    std::vector<SDL_Event> events;
    bool held, down, up;
  };
  // Each row is one frame and starts from the state the previous row left, so the order matters.
  // In the row with press and release together both edges are reported while the key no longer
  // counts as held.
  const Step steps[] = {
      {{Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)}, true, true, false},
      {{}, true, false, false},
      {{Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true)},
       true,
       false,
       false},  // auto-repeat is not a press
      {{Key(SDL_KEYUP, SDL_SCANCODE_SPACE)}, false, false, true},
      {{}, false, false, false},
      {{Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), Key(SDL_KEYUP, SDL_SCANCODE_SPACE)},
       false,
       true,
       true},
      {{}, false, false, false},
  };
  int n = 0;
  for (const auto& s : steps) {
    Input::BeginFrame();
    for (const auto& e : s.events) Input::HandleSdlEvent(e);
    Input::EndFrame();
    EXPECT_EQ(Input::GetKey(KeyCode::Space), s.held) << "frame " << n;
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), s.down) << "frame " << n;
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), s.up) << "frame " << n;
    // A key that received no event must stay untouched by those of another.
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    ++n;
  }
}

TEST_F(InputTest, AKeyKeepsTheMomentItWentDown) {
  // SDL's stamp, 12 ms before the frame began; auto-repeat does not move it.
  Input::BeginFrame(10.0);
  // Pairs SDL's millisecond clock with the frame's own time, so a stamp can be converted: 10.0 -
  // (5000 - 4988) / 1000 = 9.988. It must be set before the events are handled.
  Input::SetSdlTicksAtFrameStart(5000);
  SDL_Event down = Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  down.key.timestamp = 4988;
  Input::HandleSdlEvent(down);
  Input::EndFrame();
  EXPECT_NEAR(Input::GetKeyDownTime(KeyCode::Space), 9.988, 1e-9);
  Input::BeginFrame(10.016);
  Input::SetSdlTicksAtFrameStart(5016);
  SDL_Event again = Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true);
  // If the repeat counted, the time would move to 10.016 - 0.006 = 10.010.
  again.key.timestamp = 5010;
  Input::HandleSdlEvent(again);
  Input::EndFrame();
  EXPECT_NEAR(Input::GetKeyDownTime(KeyCode::Space), 9.988, 1e-9);
  // Space has to be released first, or the scripted press below would not be a new one.
  SdlFrame(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));

  // A scripted press inside a frame lands at its own time, not the frame's.
  ScriptedInput script;
  script.Key(20.004, KeyCode::Space, true);
  Input::BeginFrame(20.010);
  script.Apply(20.010);
  Input::EndFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_NEAR(Input::GetKeyDownTime(KeyCode::Space), 20.004, 1e-9);
  // Space is still held here, and Input is static, so this keeps it from leaking into later tests.
  Input::Reset();
}

TEST_F(InputTest, ScancodesMapToKeyCodes) {
  const std::pair<SDL_Scancode, KeyCode> cases[] = {
      {SDL_SCANCODE_A, KeyCode::A},
      {SDL_SCANCODE_Z, KeyCode::Z},
      {SDL_SCANCODE_1, KeyCode::Alpha1},
      {SDL_SCANCODE_0, KeyCode::Alpha0},
      {SDL_SCANCODE_F1, KeyCode::F1},
      {SDL_SCANCODE_F12, KeyCode::F12},
      {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
      {SDL_SCANCODE_RETURN, KeyCode::Return},
      {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
      {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
      {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
      {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
      {SDL_SCANCODE_RALT, KeyCode::RightAlt},
      {SDL_SCANCODE_TAB, KeyCode::Tab},
      {SDL_SCANCODE_DELETE, KeyCode::Delete},
      {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
  };
  // Releasing each key before the next matters for Return, which two scancodes share: the second
  // would otherwise find it already held and report no press.
  for (const auto& [sc, key] : cases) {
    SdlFrame(Key(SDL_KEYDOWN, sc));
    EXPECT_TRUE(Input::GetKeyDown(key)) << KeyCodeName(key);
    SdlFrame(Key(SDL_KEYUP, sc));
    EXPECT_FALSE(Input::GetKey(key)) << KeyCodeName(key);
  }
}

TEST_F(InputTest, AxesFromKeysMouseAndWheel) {
  struct Case {
    std::vector<KeyCode> held;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{KeyCode::RightArrow}, 1, 0},
      {{KeyCode::A}, -1, 0},
      {{KeyCode::D, KeyCode::RightArrow}, 1, 0},  // two keys for one side still make 1
      {{KeyCode::LeftArrow, KeyCode::D}, 0, 0},
      {{KeyCode::W, KeyCode::DownArrow, KeyCode::S}, 0, 0},
      {{KeyCode::UpArrow}, 0, 1},
      {{KeyCode::S}, 0, -1},
  };
  for (const auto& c : cases) {
    // Drops the keys held by the previous case, as nothing here releases them.
    Input::Reset();
    Input::BeginFrame();
    for (KeyCode k : c.held) Input::FeedKey(k, true);
    Input::EndFrame();
    // Each side counts once however many keys hold it, and opposite sides cancel. W with DownArrow
    // and S gives 1 - 1 = 0, not -1.
    EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
    EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical);
  }
  EXPECT_EQ(Input::GetAxis("No such axis"), 0.0f);

  Input::Reset();
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 100;
  // Sets the position from which the next frame's motion is measured.
  SdlFrame(move);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  move.motion.x = 130;
  move.motion.y = 90;
  SdlFrame(move, wheel);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 30.0f);
  // SDL's y went from 100 to 90, which is upwards, so the axis is +10.
  EXPECT_EQ(Input::GetAxis("Mouse Y"), 10.0f);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2.0f);
  SdlFrame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, TypedTextIsKeptForOneFrame) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The bytes form one three-byte UTF-8 character. The literal is split before the a because a hex
  // escape takes in every hex digit that follows, and a is one.
  SDL_strlcpy(text.text.text,
              "\xE6\xAD\x8C"
              "a",
              sizeof text.text.text);
  // Backspace sends no text event, so its key press must add the \b itself, in order between the
  // two texts.
  SdlFrame(text, Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), text);
  EXPECT_EQ(Input::inputString(),
            "\xE6\xAD\x8C"
            "a\b\xE6\xAD\x8C"
            "a");
  SdlFrame();
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, LosingFocusReleasesHeldKeys) {
  SdlFrame(Key(SDL_KEYDOWN, SDL_SCANCODE_D), MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up may reach a window without focus, so losing it acts as a release: the key gets its
  // up edge and the mouse finger an Ended phase.
  SdlFrame(focus);
  EXPECT_FALSE(Input::GetKey(KeyCode::D));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace qv
