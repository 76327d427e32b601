#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qvtools {

// The musical brief of one generated piece: tempo, key, feel and band. The
// composer turns it into notes; everything else follows from the seed.
struct SongStyle {
  enum class Mode { Major, Minor, Dorian, Mixolydian, HarmonicMinor };
  // How drums, bass and accompaniment move.
  enum class Groove {
    Lofi,
    Ballad,
    Funk,
    Breakbeat,
    Waltz,
    Rock,
    Ska,
    Trance,
    Baroque,
    PopRock,
    Hardcore,
    Drive,
    Ambient,
    Lesson
  };
  // How the accompaniment plays its chords.
  enum class Comp { Pad, Stabs, Funk, Arpeggio, Strum, Waltz };

  std::string songID;
  std::string title;
  std::string styleName;  // a few words for the events file and the song table
  double bpm = 120;
  double bpmAfter = 0;     // > 0: the tempo changes here ...
  int tempoChangeAt = -1;  // ... at the start of this section (index into the form)
  int beatsPerBar = 4;
  int tonic = 57;  // MIDI key of the key's root, around the lead's register
  Mode mode = Mode::Major;
  Groove groove = Groove::Lofi;
  Comp comp = Comp::Pad;
  int leadProgram = 0, counterProgram = -1, chordProgram = 0, padProgram = -1, bassProgram = 33;
  std::string leadName, counterName, chordName, padName, bassName;  // instruments, for people
  double targetSeconds = 120;  // the form is scaled to come close to this
  float busy = 0.5f;           // 0: long melody notes, 1: many short ones
  int chordBars = 1;           // bars per chord
  // A custom form (section names with bar counts); empty: the usual song form.
  std::vector<std::pair<std::string, int>> form;
  uint64_t seed = 1;
};

// Every piece the game ships, by song id.
class SongBook {
public:
  // The catalogue's songs, the title music and the demo chart set's song.
  static const std::vector<SongStyle>& All();
  // Throws std::runtime_error for an id the book does not know.
  static const SongStyle& For(const std::string& songID);

  static constexpr const char* kTitleSongID = "title";
  static constexpr const char* kTitleClip = "Music/System/Title";
  // The offset screen's steady click: not composed, drawn sample by sample.
  static constexpr const char* kClickClip = "Music/System/ClickTrack";
  static constexpr double kClickBpm = 100;
  static constexpr int kClicks = 80;
  // The chart set seeded into the player's streaming-assets folder for the
  // editor: <StreamingAssets>/<kDemoFolder>/<kDemoName>.json and .ogg.
  static constexpr const char* kDemoSongID = "demo";
  static constexpr const char* kDemoFolder = "QVO/Demo";
  static constexpr const char* kDemoName = "Demo";
};

}  // namespace qvtools
