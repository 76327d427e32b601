/*
 * Turns a JSON array or a chain of builder calls into a time-sorted list of events and replays it
 * through Input's static feed functions. FromJson checks each event and hands it to the same
 * builders that code can call, so both routes end in Add, which keeps events_ sorted. Apply walks
 * that list with the cursor next_ and stops at the first event that is not yet due. Touches given
 * by angle stay unresolved until then, so the resolver has to be set before the first of them
 * falls due.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/io/File.h"

namespace qv {

namespace {

// Finger ids name fingers, they are not slots: any id works as long as no
// more than Input::kMaxTouches are down at once.
constexpr long long kMaxFingerId = 1000000;

const char* PhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "?";
}

// Matches the exact lower-case word, so "Began" is refused, while key names ignore case. An
// unknown word gives nullopt and the caller quotes it in its message.
std::optional<TouchPhase> PhaseFromName(const std::string& name) {
  if (name == "began") return TouchPhase::Began;
  if (name == "moved") return TouchPhase::Moved;
  if (name == "stationary") return TouchPhase::Stationary;
  if (name == "ended") return TouchPhase::Ended;
  if (name == "canceled" || name == "cancelled") return TouchPhase::Canceled;
  return std::nullopt;
}

}  // namespace

ScriptedInput::Event ScriptedInput::At(double t, Kind kind) {
  Event e;
  e.time = t;
  e.kind = kind;
  return e;
}

ScriptedInput::Event ScriptedInput::At(double t, Kind kind, float x, float y) {
  Event e = At(t, kind);
  e.x = x;
  e.y = y;
  e.hasPosition = true;
  return e;
}

ScriptedInput& ScriptedInput::Add(Event e) {
  // Kept sorted as events arrive; upper_bound keeps ties in insertion order.
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](double t, const Event& x) { return t < x.time; });
  // Taken before the insert, which invalidates the iterator. An event at 2.0 added to times 1.0,
  // 2.0 and 3.0 gets index 2, right after its equal.
  size_t index = static_cast<size_t>(at - events_.begin());
  events_.insert(at, std::move(e));
  // An event slipped in before the cursor would otherwise never be fed.
  if (index < next_) next_ = index;
  return *this;
}

ScriptedInput& ScriptedInput::Touch(double t, int finger, TouchPhase phase, float x, float y) {
  Event e = At(t, Kind::Touch, x, y);
  e.id = finger;
  e.phase = phase;
  return Add(std::move(e));
}

// Stores only the angle; the screen point is worked out as the event is fed, so it follows what
// the resolver says at that moment. An empty radius is passed on as it is.
ScriptedInput& ScriptedInput::TouchAtAngle(double t, int finger, TouchPhase phase,
                                           float angleDegrees, std::optional<float> radius) {
  Event e = At(t, Kind::Touch);
  e.id = finger;
  e.phase = phase;
  e.byAngle = true;
  e.angle = angleDegrees;
  e.radius = radius;
  return Add(std::move(e));
}

ScriptedInput& ScriptedInput::MouseButton(double t, int button, bool down) {
  Event e = At(t, Kind::MouseButton);
  e.id = button;
  e.down = down;
  return Add(std::move(e));
}

ScriptedInput& ScriptedInput::MouseButton(double t, int button, bool down, float x, float y) {
  Event e = At(t, Kind::MouseButton, x, y);
  e.id = button;
  e.down = down;
  return Add(std::move(e));
}

ScriptedInput& ScriptedInput::MousePosition(double t, float x, float y) {
  return Add(At(t, Kind::MousePosition, x, y));
}

ScriptedInput& ScriptedInput::Scroll(double t, float delta) {
  Event e = At(t, Kind::Scroll);
  e.scroll = delta;
  return Add(std::move(e));
}

ScriptedInput& ScriptedInput::Key(double t, KeyCode key, bool down) {
  Event e = At(t, Kind::Key);
  e.key = key;
  e.down = down;
  return Add(std::move(e));
}

ScriptedInput& ScriptedInput::Text(double t, std::string text) {
  Event e = At(t, Kind::Text);
  e.text = std::move(text);
  return Add(std::move(e));
}

void ScriptedInput::Apply(double time, double rate) {
  // A clock standing still or running backwards has no sensible mapping; such
  // a script is fed as if its clock ran with real time.
  const double speed = std::isfinite(rate) && std::fabs(rate) > 1e-6 ? std::fabs(rate) : 1.0;
  const double frameStart = Input::frameStartTime();
  while (next_ < events_.size() && events_[next_].time <= time) {
    // The cursor moves on before the event is fed, so a touch skipped for lack of a resolver is
    // still used up and does not come back in the next call.
    const Event& e = events_[next_++];
    // Script seconds divided by the speed give real seconds. With time 10.0, an event at 9.9 and a
    // rate of 2, the event was due 0.1 script seconds ago and is dated 0.05 real seconds before
    // the frame's start.
    const double at = frameStart - (time - e.time) / speed;
    switch (e.kind) {
      case Kind::Touch:
        if (!e.byAngle) {
          Input::FeedTouch(e.id, e.phase, e.x, e.y, at);
        } else if (angleResolver_) {
          float x = 0, y = 0;
          angleResolver_(e.angle, e.radius, x, y);
          Input::FeedTouch(e.id, e.phase, x, y, at);
        }
        break;
      case Kind::MouseButton:
        // The pointer is moved first, so that the press or release is fed with the pointer already
        // in place.
        if (e.hasPosition) Input::FeedMousePosition(e.x, e.y);
        Input::FeedMouseButton(e.id, e.down, at);
        break;
      case Kind::MousePosition: Input::FeedMousePosition(e.x, e.y); break;
      case Kind::Scroll: Input::FeedScroll(e.scroll); break;
      case Kind::Key: Input::FeedKey(e.key, e.down, at); break;
      case Kind::Text: Input::FeedText(e.text); break;
    }
  }
}

std::optional<ScriptedInput> ScriptedInput::FromJson(std::string_view json, std::string* error) {
  return FromJson(json, ReadOptions{}, error);
}

// Validates the array in one pass while building the timeline, then checks the order of touches in
// a second. The first mistake ends the reading and the half-built timeline is dropped, so a caller
// gets the whole script or nothing. *error is written only on failure and may be null.
std::optional<ScriptedInput> ScriptedInput::FromJson(std::string_view json,
                                                     const ReadOptions& options,
                                                     std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<ScriptedInput> {
    if (error) *error = why;
    return std::nullopt;
  };
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& ex) {
    // Not only syntax: a number too big for a double ("1E400") is refused too.
    return fail(std::string("scripted input is not valid JSON: ") + ex.what());
  }
  if (!doc.is_array()) return fail("scripted input must be a JSON array of events");

  ScriptedInput out;
  // Keeps just enough of each touch to check the fingers later. The index is the place in the JSON
  // array, so a message still names the right event after the sort by time.
  struct TouchStep {
    double t;
    size_t index;
    int finger;
    TouchPhase phase;
  };
  std::vector<TouchStep> touches;
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& ev = doc[i];
    std::string where = "event " + std::to_string(i) + ": ";
    if (!ev.is_object()) return fail(where + "not an object");
    // False for a missing key, a value that is not a number or one that does not fit. The float
    // limit protects the static_casts further down, as converting a double beyond float's range is
    // undefined: 1e300 passes for "t" but is refused for "x".
    auto number = [&](const char* key, double& v) {
      auto it = ev.find(key);
      if (it == ev.end()) return false;
      if (!it->is_number()) return false;
      v = it->get<double>();
      // Times stay doubles; everything else becomes a float.
      return std::isfinite(v) &&
             (std::string_view(key) == "t" || std::fabs(v) <= std::numeric_limits<float>::max());
    };
    double t = 0;
    if (!number("t", t)) return fail(where + "needs a time \"t\" (seconds, not negative)");
    // With earliestTime at -2, a "t" of -1.5 is accepted and one of -2.5 is refused.
    if (t < options.earliestTime)
      return fail(where +
                  (options.earliestTime == 0
                       ? std::string("needs a time \"t\" (seconds, not negative)")
                       : "\"t\" must be " + std::to_string(options.earliestTime) + " or later"));
    double x = 0, y = 0;
    bool hasX = ev.contains("x"), hasY = ev.contains("y");
    // Tested before the kind of event is known, so a lone "x" is refused even on a key event.
    if (hasX != hasY) return fail(where + "needs both \"x\" and \"y\"");
    bool hasPos = hasX && hasY;
    if (hasPos && (!number("x", x) || !number("y", y)))
      return fail(where + "\"x\" and \"y\" must be numbers");
    auto downOf = [&](bool& down) {
      auto it = ev.find("down");
      if (it == ev.end() || !it->is_boolean()) return false;
      down = it->get<bool>();
      return true;
    };

    // The kind follows from which key is present, tried in this order: an event with both "finger"
    // and "key" is read as a touch and its "key" is ignored. A bare position comes last because
    // touches and buttons may carry "x" and "y" too.
    if (ev.contains("finger")) {
      const auto& f = ev["finger"];
      // A value written as 1.0 is refused, since the library holds it as a floating-point number.
      // The range is tested as long long, so the cast to int below cannot lose anything.
      if (!f.is_number_integer() || f.get<long long>() < 0 || f.get<long long>() > kMaxFingerId)
        return fail(where + "\"finger\" must be a whole number from 0 to " +
                    std::to_string(kMaxFingerId));
      auto ph = ev.find("phase");
      if (ph == ev.end() || !ph->is_string()) return fail(where + "a touch needs a \"phase\"");
      auto phase = PhaseFromName(ph->get<std::string>());
      if (!phase)
        return fail(where + "unknown phase \"" + ph->get<std::string>() +
                    "\": phase must be began, moved, stationary, ended or canceled");
      const int finger = static_cast<int>(f.get<long long>());
      touches.push_back({t, i, finger, *phase});
      if (ev.contains("angle")) {
        double angle = 0, r = 0;
        if (!number("angle", angle)) return fail(where + "\"angle\" must be a number of degrees");
        if (hasX || hasY) return fail(where + "give either \"angle\" or \"x\" and \"y\", not both");
        std::optional<float> radius;
        // Left out, the radius stays nullopt, which is not the same as a distance of 0.
        if (ev.contains("r")) {
          if (!number("r", r) || r < 0)
            return fail(where + "\"r\" must be a distance of 0 or more");
          radius = static_cast<float>(r);
        }
        out.TouchAtAngle(t, finger, *phase, static_cast<float>(angle), radius);
        continue;
      }
      if (!hasPos) return fail(where + "a touch needs \"x\" and \"y\" (or an \"angle\")");
      out.Touch(t, finger, *phase, static_cast<float>(x), static_cast<float>(y));
    } else if (ev.contains("key")) {
      const auto& k = ev["key"];
      if (!k.is_string()) return fail(where + "\"key\" must be a key name");
      auto key = KeyCodeFromName(k.get<std::string>());
      if (!key) return fail(where + "unknown key \"" + k.get<std::string>() + "\"");
      bool down = false;
      if (!downOf(down)) return fail(where + "a key needs \"down\": true or false");
      out.Key(t, *key, down);
    } else if (ev.contains("button")) {
      const auto& b = ev["button"];
      if (!b.is_number_integer() || b.get<long long>() < 0 ||
          b.get<long long>() >= Input::kMouseButtons)
        return fail(where + "\"button\" must be 0, 1 or 2");
      bool down = false;
      if (!downOf(down)) return fail(where + "a mouse button needs \"down\": true or false");
      if (hasPos)
        out.MouseButton(t, b.get<int>(), down, static_cast<float>(x), static_cast<float>(y));
      else
        out.MouseButton(t, b.get<int>(), down);
    } else if (ev.contains("scroll")) {
      double d = 0;
      if (!number("scroll", d)) return fail(where + "\"scroll\" must be a number");
      out.Scroll(t, static_cast<float>(d));
    } else if (ev.contains("text")) {
      if (!ev["text"].is_string()) return fail(where + "\"text\" must be a string");
      out.Text(t, ev["text"].get<std::string>());
    } else if (hasPos) {
      out.MousePosition(t, static_cast<float>(x), static_cast<float>(y));
    } else {
      return fail(where + "is none of finger, key, button, scroll, text or a mouse move");
    }
  }
  // A finger that was never put down cannot move or lift: taken as it stands
  // it would score a tap nobody made. Checked in the order the events play.
  std::stable_sort(touches.begin(), touches.end(),
                   [](const TouchStep& a, const TouchStep& b) { return a.t < b.t; });
  // Fingers down at the current point of the playback. The stable sort above breaks ties as Add
  // does, so a "began" and an "ended" both at 1.0 pass when they stand in that order in the array
  // and fail the other way round.
  std::vector<int> down;
  for (const TouchStep& step : touches) {
    auto it = std::find(down.begin(), down.end(), step.finger);
    if (step.phase == TouchPhase::Began) {
      // A second "began" for a finger already down is accepted but not entered twice, so a single
      // "ended" takes it out.
      if (it == down.end()) down.push_back(step.finger);
      continue;
    }
    if (it == down.end())
      return fail("event " + std::to_string(step.index) + ": finger " +
                  std::to_string(step.finger) + " " + PhaseName(step.phase) +
                  " without a \"began\" before it");
    // A lifted finger has to begin again before it can move. Fingers still down when the script
    // ends are accepted.
    if (step.phase == TouchPhase::Ended || step.phase == TouchPhase::Canceled) down.erase(it);
  }
  return out;
}

std::optional<ScriptedInput> ScriptedInput::LoadFile(const std::string& path, std::string* error) {
  return LoadFile(path, ReadOptions{}, error);
}

std::optional<ScriptedInput> ScriptedInput::LoadFile(const std::string& path,
                                                     const ReadOptions& options,
                                                     std::string* error) {
  auto text = File::ReadAllText(path);
  if (!text) {
    if (error) *error = "cannot read scripted input " + path;
    return std::nullopt;
  }
  auto r = FromJson(*text, options, error);
  // Puts the path in front of the message FromJson has just written, for example "demo.json: event
  // 3: not an object".
  if (!r && error) *error = path + ": " + *error;
  return r;
}

}  // namespace qv
