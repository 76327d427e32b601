#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qvtools {

// Everything the listener hears in one generated piece, as note events on its
// beat grid. The song writer renders exactly these notes and writes them
// beside the song, and the chart writer reads them back, so every chart note
// can be put on something that sounds.
class SongEvents {
public:
  struct Tempo {
    double beat = 0;  // where this tempo starts
    double time = 0;  // seconds at that beat
    double bpm = 120;
  };
  struct Section {
    std::string name;  // intro, verse, pre, chorus, bridge, outro (or a tutorial lesson)
    double startBeat = 0, endBeat = 0;
    double start = 0, end = 0;  // seconds
  };
  struct Part {
    std::string name;  // instrument, for people reading the file
    std::string role;  // lead, counter, bass, chords, pad, kick, snare, hat, cymbal, tom, perc
    int channel = 0;   // MIDI channel; 9 is the drum kit
    int program = 0;   // General MIDI program (ignored on the drum channel)
  };
  struct Note {
    int part = 0;
    double beat = 0, beats = 0;   // start and length on the beat grid
    double time = 0, length = 0;  // the same in seconds
    int key = 60;                 // MIDI key
    int velocity = 100;
  };

  std::string songID, title, style, key;
  int beatsPerBar = 4;
  double length = 0;  // seconds of audio, tail included
  std::vector<Tempo> tempo;
  std::vector<Section> sections;
  std::vector<Part> parts;
  std::vector<Note> notes;  // by time, then part, then key

  double TimeAt(double beat) const;
  double BpmAt(double beat) const;
  // Index of the part with that role, or -1.
  int PartWithRole(const std::string& role) const;
  const Section* SectionAt(double beat) const;

  std::string ToJson() const;
  // Throws std::runtime_error naming what is wrong.
  static SongEvents FromJson(const std::string& text);
  static SongEvents Read(const std::filesystem::path& file);
  // Times are kept to the microsecond so the file and the memory agree.
  static double Round(double seconds);
};

}  // namespace qvtools
