#pragma once
#include <cstdint>
#include <string>

namespace qvtools {

// The musical shape of one generated song. The song writer and the chart
// writer both take it from here, so the notes sit exactly on the beats the
// listener hears.
class SongPlan {
public:
  std::string songID;
  float bpm = 120;
  int bars = 40;
  int beatsPerBar = 4;
  int rootNote = 57;  // MIDI note of the key's root
  uint64_t seed = 1;

  float BeatSeconds() const { return 60.0f / bpm; }
  int Beats() const { return bars * beatsPerBar; }
  // The first beat sounds at 0 s; the song ends after the last bar rings out.
  float BeatTime(float beat) const { return beat * BeatSeconds(); }
  float LengthSeconds() const { return BeatTime(static_cast<float>(Beats())) + 1.5f; }

  // Known songs keep hand-picked tempos; any other id gets a stable one from
  // its name, 60 to 120 s long.
  static SongPlan For(const std::string& songID);

  // The chart set seeded into the player's streaming-assets folder for the
  // editor: <StreamingAssets>/<kDemoFolder>/<kDemoName>.json and .ogg.
  static constexpr const char* kDemoSongID = "demo";
  static constexpr const char* kDemoFolder = "QVO/Demo";
  static constexpr const char* kDemoName = "Demo";
};

}  // namespace qvtools
