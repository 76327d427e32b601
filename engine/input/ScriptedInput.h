#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace qv {

// A timeline of touches, mouse and keys for headless runs. Apply(time) feeds
// every event whose time has come, in time order (ties keep the order they were
// added), each exactly once.
class ScriptedInput {
public:
  enum class Kind { Touch, MouseButton, MousePosition, Scroll, Key, Text };
  struct Event {
    double time = 0.0;
    Kind kind = Kind::Touch;
    int id = 0;  // finger or mouse button
    TouchPhase phase = TouchPhase::Began;
    float x = 0.0f, y = 0.0f;
    bool hasPosition = false;  // mouse buttons may carry where they happen
    bool down = false;
    KeyCode key = KeyCode::None;
    float scroll = 0.0f;
    std::string text;
    // A touch placed by its angle around the host's centre instead of x, y;
    // the host's resolver turns it into a screen point as it is fed.
    bool byAngle = false;
    float angle = 0.0f;
    std::optional<float> radius;
  };

  // Screen pixels of a touch at `angleDegrees` around the host's centre,
  // `radius` away (the host's own distance when none is given).
  using AngleResolver =
      std::function<void(float angleDegrees, std::optional<float> radius, float& x, float& y)>;

  // How a timeline is read.
  struct ReadOptions {
    // Times before this are refused. A host whose clock starts before 0
    // (a count-in) lowers it.
    double earliestTime = 0.0;
  };

  // An event of that kind at that time, without or with a position.
  static Event At(double t, Kind kind);
  static Event At(double t, Kind kind, float x, float y);

  ScriptedInput& Touch(double t, int finger, TouchPhase phase, float x, float y);
  ScriptedInput& TouchAtAngle(double t, int finger, TouchPhase phase, float angleDegrees,
                              std::optional<float> radius = std::nullopt);
  ScriptedInput& MouseButton(double t, int button, bool down);
  ScriptedInput& MouseButton(double t, int button, bool down, float x, float y);
  ScriptedInput& MousePosition(double t, float x, float y);
  ScriptedInput& Scroll(double t, float delta);
  ScriptedInput& Key(double t, KeyCode key, bool down);
  ScriptedInput& Text(double t, std::string text);

  // A JSON array of events, sorted by "t" as they are read (ties keep
  // their order in the file):
  //   {"t":0.5,"finger":0,"phase":"began","x":100,"y":200}
  //       phase: began, moved, stationary, ended, canceled (or cancelled);
  //       finger: any whole number from 0, an id rather than a slot
  //   {"t":0.5,"finger":0,"phase":"began","angle":18[,"r":5]}
  //       the same touch placed by its angle in degrees around the host's
  //       centre (see SetAngleResolver), never together with x and y
  //   {"t":0.5,"key":"Space","down":true}
  //   {"t":0.5,"button":0,"down":true[,"x":..,"y":..]}
  //   {"t":0.5,"x":..,"y":..}            (mouse moves)
  //   {"t":0.5,"scroll":1}   {"t":0.5,"text":"abc"}
  // On a mistake returns nullopt and says which event and why in *error.
  static std::optional<ScriptedInput> FromJson(std::string_view json, std::string* error = nullptr);
  static std::optional<ScriptedInput> FromJson(std::string_view json, const ReadOptions& options,
                                               std::string* error);
  static std::optional<ScriptedInput> LoadFile(const std::string& path,
                                               std::string* error = nullptr);
  static std::optional<ScriptedInput> LoadFile(const std::string& path, const ReadOptions& options,
                                               std::string* error);

  // Places touches given by angle. Without one they are not fed.
  void SetAngleResolver(AngleResolver resolver) { angleResolver_ = std::move(resolver); }

  // Feeds what is due at `time` on the script's clock, read at the frame's
  // start. Each touch and mouse button carries the real time it happened:
  // the frame's start less how long before `time` it was due, the script's
  // clock running `rate` seconds per real second (a chart clock follows the
  // music's speed). So a tap between two frames keeps its own moment.
  void Apply(double time) { Apply(time, 1.0); }
  void Apply(double time, double rate);
  bool finished() const { return next_ >= events_.size(); }
  void Rewind() { next_ = 0; }
  const std::vector<Event>& events() const { return events_; }

private:
  ScriptedInput& Add(Event e);
  std::vector<Event> events_;
  AngleResolver angleResolver_;
  size_t next_ = 0;
};

}  // namespace qv
