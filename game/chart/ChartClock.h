#pragma once

namespace Map {

// The chart records ask "what time is it in the chart?" and "how long is the
// song?", but the answers live in the conductor, which builds on these
// records. The conductor plugs its clock in here when a scene starts; until
// then (tools, tests, the chart checker) chart time and song length are 0.
class ChartClock {
public:
  using TimeSource = float (*)();

  static void SetTimeWithOffsetSource(TimeSource source);
  static void SetAudioLengthSource(TimeSource source);

  // Chart time, seconds: music position minus the chart offset plus the global offset.
  static float TimeWithOffset();
  // Length of the loaded music clip in seconds, 0 when none is loaded.
  static float AudioLength();
};

}  // namespace Map
