#pragma once

namespace Map {

// A tempo change; only the editor's beat grid uses it.
class TimingPoint_QV {
public:
  float Time = 0;  // seconds
  float Bpm = 0;
  float Beat = 0;  // beats per bar

  // A fresh record every time, so callers may change what they get.
  static TimingPoint_QV Default() { return TimingPoint_QV{0.0f, 60.0f, 4.0f}; }
  TimingPoint_QV Clone() const { return *this; }

  bool operator==(const TimingPoint_QV&) const = default;
};

}  // namespace Map
