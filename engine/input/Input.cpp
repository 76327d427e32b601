#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace qv {

namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);

// One slot of the touch table: the public Touch plus the bookkeeping that carries it from frame to
// frame. fromSdl and fromMouse tell where the finger came from; both stay false for one fed by
// FeedTouch.
struct TouchRecord {
  Touch touch;
  Vector2 frameStart;     // position when this frame began, for deltaPosition
  int64_t sdlFinger = 0;  // SDL's finger id, to match later events
  bool fromSdl = false;
  bool fromMouse = false;
  bool endPending = false;  // ended in the frame it began: report Began first
  TouchPhase endPhase = TouchPhase::Ended;
  double endTime = 0.0;  // when the pending end happened
};

struct State {
  // Only the first touchCount entries are live, in the order the touches began; later slots may
  // hold stale records.
  std::array<TouchRecord, Input::kMaxTouches> touches{};
  int touchCount = 0;
  bool touchSupported = false;

  // Held lasts from press to release, while down and up are edges that BeginFrame clears. A press
  // and release inside one frame leaves held false with both edges set.
  std::array<bool, Input::kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
  // When the left button went down and came up, and the mouse last moved:
  // the times its stand-in finger carries.
  double mouseDownTime = 0.0, mouseUpTime = 0.0, mouseMoveTime = 0.0;
  Vector2 mouse;
  // Mouse position when the frame began; the Mouse X and Mouse Y axes are measured from it.
  Vector2 mouseFrameStart;
  Vector2 scroll;

  std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
  // When each key last went down: a tap on a key is timed like a finger's.
  std::array<double, kKeys> keyDownTime{};
  std::string text;

  double frameStart = 0.0;
  // SDL's tick at frameStart, the pair that lets SdlEventTime convert between the two clocks;
  // meaningless while sdlTicksKnown is false.
  uint32_t sdlTicks = 0;
  bool sdlTicksKnown = false;

  State() { text.reserve(256); }
};

State& S() {
  static State s;
  return s;
}

// Newest first: a finger that lifted and pressed again in one frame has two
// records, and the live one is the later.
TouchRecord* FindFinger(int fingerId) {
  State& s = S();
  for (int i = s.touchCount - 1; i >= 0; --i)
    if (s.touches[i].touch.fingerId == fingerId) return &s.touches[i];
  return nullptr;
}

TouchRecord* FindSdlFinger(int64_t sdlFinger) {
  State& s = S();
  for (int i = 0; i < s.touchCount; ++i)
    if (s.touches[i].fromSdl && s.touches[i].sdlFinger == sdlFinger) return &s.touches[i];
  return nullptr;
}

// Ids stay small and are reused, as a touch screen numbers its fingers.
int LowestFreeFingerId() {
  // An ended finger keeps its id taken until BeginFrame drops the record. With ids 0 and 2 in the
  // table the result is 1. The table's fixed size bounds the search.
  for (int id = 0;; ++id)
    if (!FindFinger(id)) return id;
}

// Returns null when the table is full, so a caller that uses the result must check it. The pointer
// refers to a table slot and is good only until BeginFrame compacts the table.
TouchRecord* AddTouch(int fingerId, Vector2 pos, double time) {
  State& s = S();
  if (s.touchCount >= Input::kMaxTouches) return nullptr;
  TouchRecord& r = s.touches[s.touchCount++];
  // Slots are reused, so old origin flags and any pending end have to be wiped first.
  r = TouchRecord{};
  r.touch.fingerId = fingerId;
  r.touch.phase = TouchPhase::Began;
  r.touch.position = pos;
  r.touch.time = time;
  r.frameStart = pos;
  return &r;
}

// A touch that began this frame keeps the time it began: that is the moment a tap is judged at.
void MoveTouch(TouchRecord& r, Vector2 pos, double time) {
  r.touch.position = pos;
  if (r.touch.phase == TouchPhase::Began) return;
  // Measured from the frame's start, not from the last event, so several moves add up: x going
  // from 100 to 110 and then 125 gives a delta of 25.
  r.touch.deltaPosition = Vector2(pos.x - r.frameStart.x, pos.y - r.frameStart.y);
  r.touch.phase = TouchPhase::Moved;
  r.touch.time = time;
}

// Ends a touch once; further ends are ignored, so the first phase and time stand. A touch from an
// earlier frame ends right here, while one still in Began only notes the end for BeginFrame to
// apply.
void EndTouch(TouchRecord& r, Vector2 pos, TouchPhase phase, double time) {
  if (r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled || r.endPending)
    return;
  if (r.touch.phase == TouchPhase::Began) {
    // A tap shorter than a frame still has to be seen beginning.
    r.touch.position = pos;
    r.endPending = true;
    r.endPhase = phase;
    r.endTime = time;
    return;
  }
  r.touch.position = pos;
  r.touch.deltaPosition = Vector2(pos.x - r.frameStart.x, pos.y - r.frameStart.y);
  r.touch.phase = phase;
  r.touch.time = time;
}

// A pending end counts as inactive even though the phase still reads Began, so later events leave
// that record alone and a new press gets its own.
bool IsActive(const TouchRecord& r) {
  return r.touch.phase != TouchPhase::Ended && r.touch.phase != TouchPhase::Canceled &&
         !r.endPending;
}

// SDL numbers the middle button 2 and the right one 3, so the two swap places here. Other buttons
// give -1, which SetMouseButton rejects.
int ToButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Scancodes name physical key positions, so the mapping does not follow the keyboard layout. The
// range cases rely on letters, digits 1 to 9 and function keys being consecutive in both enums:
// SDL_SCANCODE_C is A + 2 and becomes KeyCode::C.
KeyCode FromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    // SDL places 0 after 9, whereas KeyCode places it before 1, so it cannot join the digit range
    // above.
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

// SDL numbers window points from the top-left; the game counts drawable
// pixels from the bottom-left, so the top row is height - 1. On a high-density
// display a window point covers several pixels.
Vector2 FromWindowPoints(Uint32 windowId, float x, float y) {
  // An unknown window leaves the point unscaled. A window size of zero does the same, which avoids
  // dividing by it.
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0) {
      x *= static_cast<float>(Screen::width()) / static_cast<float>(w);
      y *= static_cast<float>(Screen::height()) / static_cast<float>(h);
    }
  }
  // In a window 600 points high and drawn 1200 pixels high, y = 100 scales to 200 and becomes 1200
  // - 1 - 200 = 999.
  return Vector2(x, static_cast<float>(Screen::height()) - 1.0f - y);
}

// Finger coordinates arrive normalised to 0..1 over the last pixel index.
Vector2 FromNormalised(float nx, float ny) {
  // With 1080 pixels across, 1.0 lands on pixel 1079, the last one. A screen of one pixel or none
  // gives 0 rather than a negative extent.
  float w = static_cast<float>(Screen::width() > 1 ? Screen::width() - 1 : 0);
  float h = static_cast<float>(Screen::height() > 1 ? Screen::height() - 1 : 0);
  return Vector2(nx * w, (1.0f - ny) * h);
}

// Acts only on a change of state: a repeated press neither raises keyDown again nor moves its
// time, and releasing a key that is not held raises no keyUp. KeyCode::None is 0 and is refused
// along with out-of-range values, which keeps the array indexes valid.
void SetKey(KeyCode key, bool down, double time) {
  int k = static_cast<int>(key);
  if (k <= 0 || k >= kKeys) return;
  State& s = S();
  if (down && !s.keyHeld[k]) {
    s.keyHeld[k] = true;
    s.keyDown[k] = true;
    s.keyDownTime[k] = time;
    // Appended at the moment of the press, so these keep their place among the characters typed in
    // the same frame.
    if (key == KeyCode::Backspace) s.text += '\b';
    if (key == KeyCode::Return) s.text += '\n';
  } else if (!down && s.keyHeld[k]) {
    s.keyHeld[k] = false;
    s.keyUp[k] = true;
  }
}

// Same edge rule as SetKey. Only the left button's times are kept, because only that button stands
// in for a finger.
void SetMouseButton(int button, bool down, double time) {
  if (button < 0 || button >= Input::kMouseButtons) return;
  State& s = S();
  if (down && !s.mouseHeld[button]) {
    s.mouseHeld[button] = true;
    s.mouseDown[button] = true;
    if (button == 0) s.mouseDownTime = time;
  } else if (!down && s.mouseHeld[button]) {
    s.mouseHeld[button] = false;
    s.mouseUp[button] = true;
    if (button == 0) s.mouseUpTime = time;
  }
}

}  // namespace

int Input::touchCount() { return S().touchCount; }

Touch Input::GetTouch(int index) {
  State& s = S();
  if (index < 0 || index >= s.touchCount) return Touch{};
  return s.touches[index].touch;
}

bool Input::touchSupported() { return S().touchSupported; }
void Input::SetTouchSupported(bool supported) { S().touchSupported = supported; }

bool Input::GetMouseButton(int b) { return b >= 0 && b < kMouseButtons && S().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kMouseButtons && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kMouseButtons && S().mouseUp[b]; }
Vector3 Input::mousePosition() { return Vector3(S().mouse.x, S().mouse.y, 0.0f); }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

float Input::GetAxis(std::string_view axis) {
  State& s = S();
  auto held = [&](KeyCode k) { return s.keyHeld[static_cast<int>(k)] ? 1.0f : 0.0f; };
  auto clamp1 = [](float v) { return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v); };
  if (axis == "Horizontal") {
    // Taking the larger of the two keys makes Right and D together count as 1, not 2. Opposite
    // directions held together cancel to 0.
    float right = std::max(held(KeyCode::RightArrow), held(KeyCode::D));
    float left = std::max(held(KeyCode::LeftArrow), held(KeyCode::A));
    return clamp1(right - left);
  }
  if (axis == "Vertical") {
    float up = std::max(held(KeyCode::UpArrow), held(KeyCode::W));
    float down = std::max(held(KeyCode::DownArrow), held(KeyCode::S));
    return clamp1(up - down);
  }
  if (axis == "Mouse X") return s.mouse.x - s.mouseFrameStart.x;
  if (axis == "Mouse Y") return s.mouse.y - s.mouseFrameStart.y;
  if (axis == "Mouse ScrollWheel") return s.scroll.y;
  return 0.0f;
}

bool Input::GetKey(KeyCode key) {
  int k = static_cast<int>(key);
  return k > 0 && k < kKeys && S().keyHeld[k];
}
bool Input::GetKeyDown(KeyCode key) {
  int k = static_cast<int>(key);
  return k > 0 && k < kKeys && S().keyDown[k];
}
// The time outlives the release and stays readable until the next press replaces it. A key outside
// the range gives the frame's start.
double Input::GetKeyDownTime(KeyCode key) {
  int k = static_cast<int>(key);
  return k > 0 && k < kKeys ? S().keyDownTime[k] : S().frameStart;
}
bool Input::GetKeyUp(KeyCode key) {
  int k = static_cast<int>(key);
  return k > 0 && k < kKeys && S().keyUp[k];
}

// Mouse buttons count as keys here; touches are not looked at.
bool Input::anyKey() {
  State& s = S();
  for (bool b : s.keyHeld)
    if (b) return true;
  for (bool b : s.mouseHeld)
    if (b) return true;
  return false;
}

bool Input::anyKeyDown() {
  State& s = S();
  for (bool b : s.keyDown)
    if (b) return true;
  for (bool b : s.mouseDown)
    if (b) return true;
  return false;
}

// Hands out the live buffer by reference. BeginFrame clears it, so text needed for longer has to
// be copied.
const std::string& Input::inputString() { return S().text; }

void Input::BeginFrame() { BeginFrame(Time::realtimeSinceStartupAsDouble()); }

double Input::frameStartTime() { return S().frameStart; }

void Input::SetSdlTicksAtFrameStart(uint32_t ticks) {
  S().sdlTicks = ticks;
  S().sdlTicksKnown = true;
}

// Moves an SDL tick onto the real-time clock by subtracting the event's age from the frame's
// start. With sdlTicks at 5000, a stamp of 4984 is 16 ms old and gives frameStart - 0.016.
double Input::SdlEventTime(uint32_t timestamp) {
  const State& s = S();
  if (!s.sdlTicksKnown) return s.frameStart;
  // Unsigned difference, so the tick counter wrapping after 49 days does no harm.
  const uint32_t ageMs = s.sdlTicks - timestamp;
  const double age = static_cast<double>(ageMs) / 1000.0;
  // A stamp later than the frame's start wraps to a huge age: 5000 - 5003 becomes 4294967293, so
  // it falls back to frameStart.
  if (ageMs > 0x80000000u || age > MaxEventAge) return s.frameStart;
  return s.frameStart - age;
}

void Input::BeginFrame(double frameStart) {
  State& s = S();
  s.frameStart = frameStart;
  // A tick value belongs to one frame; pairing an old one with the new frameStart would shift the
  // event times.
  s.sdlTicksKnown = false;
  // FeedMousePosition carries no time, so this default becomes the time of a move made through it.
  s.mouseMoveTime = frameStart;
  int kept = 0;
  for (int i = 0; i < s.touchCount; ++i) {
    // A copy, because survivors are packed toward the front of the same array. kept never passes
    // i, so no unread record is overwritten.
    TouchRecord r = s.touches[i];
    if (r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled) continue;
    // The end noted last frame becomes visible now, keeping its own time rather than this frame's
    // start. The record lasts through this frame and the next BeginFrame drops it.
    if (r.endPending) {
      r.touch.phase = r.endPhase;
      r.touch.time = r.endTime;
      r.endPending = false;
    } else {
      // Taken to be at rest until an event says otherwise; MoveTouch then turns it into Moved.
      r.touch.phase = TouchPhase::Stationary;
      r.touch.time = frameStart;
    }
    r.touch.deltaPosition = Vector2(0.0f, 0.0f);
    r.frameStart = r.touch.position;
    s.touches[kept++] = r;
  }
  s.touchCount = kept;
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.mouseFrameStart = s.mouse;
  s.scroll = Vector2(0.0f, 0.0f);
  s.text.clear();
}

// Runs after the events, so it sees the button's final state for the frame and makes at most one
// new touch from it.
void Input::EndFrame() {
  State& s = S();
  if (s.touchSupported) {
    // A touch screen turned up while the mouse was standing in for a
    // finger: that finger must not stay down forever.
    for (int i = 0; i < s.touchCount; ++i)
      if (s.touches[i].fromMouse)
        EndTouch(s.touches[i], s.touches[i].touch.position, TouchPhase::Canceled, s.frameStart);
    return;
  }
  // Without a touch screen the left button plays as finger 0.
  TouchRecord* finger = nullptr;
  for (int i = 0; i < s.touchCount; ++i)
    if (s.touches[i].fromMouse) finger = &s.touches[i];
  if (s.mouseDown[0] && (!finger || !IsActive(*finger))) {
    finger = AddTouch(0, s.mouse, s.mouseDownTime);
    // With the table full this press gets no touch at all, since its down edge is gone by the next
    // frame.
    if (!finger) return;
    finger->fromMouse = true;
    // Pressed and released within the frame: EndTouch finds the touch in Began and defers its end,
    // so the tap is reported over two frames.
    if (!s.mouseHeld[0]) EndTouch(*finger, s.mouse, TouchPhase::Ended, s.mouseUpTime);
    return;
  }
  if (!finger || !IsActive(*finger)) return;
  if (s.mouseHeld[0]) {
    // Without a change of position the touch stays Stationary and keeps the frame's start as its
    // time.
    if (s.mouse.x != finger->touch.position.x || s.mouse.y != finger->touch.position.y)
      MoveTouch(*finger, s.mouse, s.mouseMoveTime);
  } else {
    EndTouch(*finger, s.mouse, TouchPhase::Ended, s.mouseUpTime);
  }
}

void Input::HandleSdlEvent(const SDL_Event& e) {
  State& s = S();
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL's copies of mouse events; the mouse is handled as itself.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      s.touchSupported = true;
      const double time = SdlEventTime(e.tfinger.timestamp);
      Vector2 pos = FromNormalised(e.tfinger.x, e.tfinger.y);
      TouchRecord* r = FindSdlFinger(e.tfinger.fingerId);
      if (r && !IsActive(*r)) r = nullptr;
      // A motion with no live touch starts one, so a finger whose press was not seen is still
      // picked up. A lift with nothing to end is dropped.
      if (e.type == SDL_FINGERDOWN || !r) {
        if (e.type == SDL_FINGERUP && !r) return;
        r = AddTouch(LowestFreeFingerId(), pos, time);
        if (!r) return;
        // Set after AddTouch, which clears the record; without these two fields later events could
        // not find the finger.
        r->fromSdl = true;
        r->sdlFinger = e.tfinger.fingerId;
      } else if (e.type == SDL_FINGERMOTION) {
        MoveTouch(*r, pos, time);
      } else {
        EndTouch(*r, pos, TouchPhase::Ended, time);
      }
      return;
    }
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches; the finger events already cover those.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      s.mouse = FromWindowPoints(e.motion.windowID, static_cast<float>(e.motion.x),
                                 static_cast<float>(e.motion.y));
      s.mouseMoveTime = SdlEventTime(e.motion.timestamp);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      s.mouse = FromWindowPoints(e.button.windowID, static_cast<float>(e.button.x),
                                 static_cast<float>(e.button.y));
      SetMouseButton(ToButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                     SdlEventTime(e.button.timestamp));
      return;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // A flipped wheel reports opposite signs, and -1 turns them back. Amounts add up over the
      // frame, so several wheel events are not lost.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      s.scroll.x += flip * static_cast<float>(e.wheel.x);
      s.scroll.y += flip * static_cast<float>(e.wheel.y);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return;
      SetKey(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN,
             SdlEventTime(e.key.timestamp));
      return;
    case SDL_TEXTINPUT: s.text += e.text.text; return;
    case SDL_WINDOWEVENT:
      // Keys released while another window had focus never reach us.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Starts at 1 because 0 is KeyCode::None. Keys that were not held raise no keyUp, as
        // SetKey ignores them.
        for (int k = 1; k < kKeys; ++k) SetKey(static_cast<KeyCode>(k), false, s.frameStart);
        for (int b = 0; b < kMouseButtons; ++b) SetMouseButton(b, false, s.frameStart);
      }
      return;
    default: return;
  }
}

void Input::FeedTouch(int finger, TouchPhase phase, float x, float y) {
  FeedTouch(finger, phase, x, y, S().frameStart);
}

// Matches by the public finger id, which the caller picks, so scripted ids share one number space
// with SDL fingers and with the mouse's finger 0.
void Input::FeedTouch(int finger, TouchPhase phase, float x, float y, double time) {
  if (finger < 0) return;
  Vector2 pos(x, y);
  TouchRecord* r = FindFinger(finger);
  if (r && !IsActive(*r)) {
    // The finger lifted this frame; a new press under the same id waits
    // for nothing, it simply starts over.
    if (phase != TouchPhase::Began) return;
    r = nullptr;
  }
  switch (phase) {
    case TouchPhase::Began:
      // A second Began for a finger that is already down is taken as a move rather than adding
      // another live touch under the same id.
      if (r)
        MoveTouch(*r, pos, time);
      else
        AddTouch(finger, pos, time);
      return;
    case TouchPhase::Moved:
      // A move for a finger we never saw begin still counts as a touch.
      if (r)
        MoveTouch(*r, pos, time);
      else
        AddTouch(finger, pos, time);
      return;
    case TouchPhase::Stationary:
      // An unknown finger is put down, while a known one is left as it is: BeginFrame has already
      // given it a resting phase and time.
      if (!r) AddTouch(finger, pos, time);
      return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (r) EndTouch(*r, pos, phase, time);
      return;
  }
}

void Input::FeedMouseButton(int button, bool down) { SetMouseButton(button, down, S().frameStart); }
void Input::FeedMouseButton(int button, bool down, double time) {
  SetMouseButton(button, down, time);
}
void Input::FeedMousePosition(float x, float y) { S().mouse = Vector2(x, y); }
void Input::FeedScroll(float delta) { S().scroll.y += delta; }
void Input::FeedKey(KeyCode key, bool down) { SetKey(key, down, S().frameStart); }
void Input::FeedKey(KeyCode key, bool down, double time) { SetKey(key, down, time); }
void Input::FeedText(std::string_view text) { S().text.append(text); }

// Drops held state without reporting it: touches vanish with no Ended or Canceled phase, and no up
// edges appear. The mouse position, the clock values and the last key-down times stay.
void Input::Reset() {
  State& s = S();
  bool touch = s.touchSupported;
  s.touchCount = 0;
  s.mouseHeld.fill(false);
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.keyHeld.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.scroll = Vector2(0.0f, 0.0f);
  // The mouse position itself is kept, so the baseline moves to it and the mouse axes read 0.
  s.mouseFrameStart = s.mouse;
  s.text.clear();
  s.touchSupported = touch;
}

}  // namespace qv
