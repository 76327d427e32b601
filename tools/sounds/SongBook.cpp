/*
 * Holds the fixed table of song briefs and looks them up by id. Build fills the table through
 * Make, which copies a Band and the musical settings into a SongStyle; songs with an unusual
 * metre, tempo change or form are adjusted before they are added. All builds the table on first
 * use and keeps it, and For searches that same table, so references from either stay valid until
 * the program ends.
 */
#include "tools/sounds/SongBook.h"

#include <stdexcept>

#include "tools/common/Random.h"

namespace qvtools {

namespace {

using Mode = SongStyle::Mode;
using Groove = SongStyle::Groove;
using Comp = SongStyle::Comp;

// Filled by position in the order lead, chord, bass, pad, counter, each a program followed by its
// name. That differs from the order of the program fields in SongStyle, so entries should be
// checked against this struct. A program of -1 marks a part the band does without.
struct Band {
  int lead;
  const char* leadName;
  int chord;
  const char* chordName;
  int bass;
  const char* bassName;
  int pad = -1;
  const char* padName = "";
  int counter = -1;
  const char* counterName = "";
};

// Leaves bpmAfter, tempoChangeAt, beatsPerBar, chordBars and form at their defaults; a song that
// needs others sets them on the returned value.
SongStyle Make(const char* id, const char* title, const char* styleName, double bpm, int tonic,
               Mode mode, Groove groove, Comp comp, const Band& band, double seconds, float busy) {
  SongStyle s;
  s.songID = id;
  s.title = title;
  s.styleName = styleName;
  s.bpm = bpm;
  s.tonic = tonic;
  s.mode = mode;
  s.groove = groove;
  s.comp = comp;
  s.leadProgram = band.lead;
  s.leadName = band.leadName;
  s.chordProgram = band.chord;
  s.chordName = band.chordName;
  s.bassProgram = band.bass;
  s.bassName = band.bassName;
  s.padProgram = band.pad;
  s.padName = band.padName;
  s.counterProgram = band.counter;
  s.counterName = band.counterName;
  s.targetSeconds = seconds;
  s.busy = busy;
  // The seed hangs on the id alone: a new title or tempo keeps it, while a renamed id gets a
  // different one.
  s.seed = Random::Hash(id);
  return s;
}

std::vector<SongStyle> Build() {
  std::vector<SongStyle> all;
  // General MIDI programs, counted from 0.
  {
    // The form below has 50 bars, or 200 beats, which at 90 bpm last about 133 seconds, close to
    // the 130 asked for.
    SongStyle s =
        Make("tutorial", "新手教程", "gentle lesson march", 90, 72, Mode::Major, Groove::Lesson,
             Comp::Arpeggio,
             {12, "Marimba", 24, "Nylon Guitar", 32, "Acoustic Bass", 89, "Warm Pad"}, 130, 0.2f);
    // One lesson per note kind, each long enough to try it a few times.
    s.form = {{"intro", 4}, {"tap", 6},    {"flick", 6},  {"slick", 6}, {"hold", 6},
              {"drag", 6},  {"chords", 6}, {"finale", 8}, {"outro", 2}};
    all.push_back(s);
  }
  // The number after the tempo is the tonic as a MIDI key: 69 is A4, so this song is in A major.
  all.push_back(Make(
      "c1_01", "Paper Lantern", "lo-fi pop", 104, 69, Mode::Major, Groove::Lofi, Comp::Arpeggio,
      {4, "Electric Piano", 24, "Nylon Guitar", 33, "Fingered Bass", 89, "Warm Pad"}, 115, 0.45f));
  all.push_back(Make(
      "c1_02", "Quiet Margin", "piano ballad", 82, 65, Mode::Major, Groove::Ballad, Comp::Arpeggio,
      {73, "Flute", 0, "Grand Piano", 35, "Fretless Bass", 48, "String Ensemble", 42, "Cello"}, 120,
      0.5f));
  // With no pad, its two places still need -1 and an empty name, or the organ would land in the
  // pad's fields instead of the counter's.
  all.push_back(
      Make("c1_03", "Stamp and Seal", "brass funk", 120, 62, Mode::Dorian, Groove::Funk, Comp::Funk,
           {61, "Brass Section", 7, "Clavinet", 36, "Slap Bass", -1, "", 16, "Drawbar Organ"}, 118,
           0.55f));
  all.push_back(Make(
      "c1_04", "Inkfall", "breakbeat synth", 140, 64, Mode::Minor, Groove::Breakbeat, Comp::Stabs,
      {81, "Saw Lead", 90, "Polysynth", 38, "Synth Bass", 95, "Sweep Pad"}, 125, 0.55f));
  {
    SongStyle s =
        Make("c2_01", "Salt Letters", "sea-shanty waltz", 96, 67, Mode::Major, Groove::Waltz,
             Comp::Waltz,
             {21, "Accordion", 25, "Steel Guitar", 32, "Acoustic Bass", -1, "", 110, "Fiddle"}, 115,
             0.45f);
    // Make leaves four beats to the bar, so a waltz has to set three itself.
    s.beatsPerBar = 3;
    all.push_back(s);
  }
  all.push_back(Make(
      "c2_02", "Undertow", "heavy rock", 112, 59, Mode::Minor, Groove::Rock, Comp::Strum,
      {29, "Overdriven Guitar", 30, "Distortion Guitar", 34, "Picked Bass", -1, "", 52, "Choir"},
      122, 0.5f));
  all.push_back(
      Make("c2_03", "Gull Parade", "ska parade", 174, 63, Mode::Major, Groove::Ska, Comp::Stabs,
           {56, "Trumpet", 16, "Drawbar Organ", 33, "Fingered Bass", -1, "", 57, "Trombone"}, 118,
           0.35f));
  {
    SongStyle s =
        Make("c2_04", "Lighthouse Cipher", "trance, speeding up", 128, 60, Mode::Minor,
             Groove::Trance, Comp::Arpeggio,
             {80, "Square Lead", 90, "Polysynth", 39, "Synth Bass", 89, "Warm Pad"}, 130, 0.5f);
    // The beam speeds up: bridge, last chorus and outro run at 160.
    s.bpmAfter = 160;
    // Sections count from 0, and since this song has no form of its own the index points into the
    // usual one. Reordering that form would move the speed-up. A beat shrinks from about 0.47 to
    // 0.375 seconds there.
    s.tempoChangeAt = 6;
    all.push_back(s);
  }
  all.push_back(Make("c3_01", "First Light Fugue", "baroque chase", 148, 62, Mode::HarmonicMinor,
                     Groove::Baroque, Comp::Arpeggio,
                     {6, "Harpsichord", 46, "Harp", 42, "Cello", 48, "String Ensemble", 68, "Oboe"},
                     120, 0.55f));
  all.push_back(Make("c3_02", "Marigold Run", "bright pop rock", 160, 69, Mode::Major,
                     Groove::PopRock, Comp::Strum,
                     {65, "Alto Sax", 27, "Clean Guitar", 34, "Picked Bass", 48, "String Ensemble"},
                     125, 0.45f));
  all.push_back(
      Make("c3_03", "Lamplighter", "hardcore", 188, 66, Mode::Minor, Groove::Hardcore, Comp::Stabs,
           {84, "Charang Lead", 90, "Polysynth", 38, "Synth Bass", 91, "Choir Pad"}, 130, 0.45f));
  all.push_back(
      Make("c3_04", "Nightquill", "symphonic speed", 200, 61, Mode::Minor, Groove::Drive, Comp::Pad,
           {0, "Grand Piano", 48, "String Ensemble", 39, "Synth Bass", 52, "Choir", 40, "Violin"},
           140, 0.5f));
  {
    SongStyle s =
        Make(SongBook::kTitleSongID, "Quill Verse", "ambient title", 72, 74, Mode::Major,
             Groove::Ambient, Comp::Arpeggio,
             {8, "Celesta", 46, "Harp", 35, "Fretless Bass", 88, "New Age Pad"}, 65, 0.3f);
    // Twenty bars of four beats at 72 bpm come to about 67 seconds, near the target of 65.
    s.form = {{"intro", 2}, {"verse", 8}, {"chorus", 8}, {"outro", 2}};
    all.push_back(s);
  }
  {
    SongStyle s = Make(SongBook::kDemoSongID, "Demo", "pop rock sketch", 120, 67, Mode::Mixolydian,
                       Groove::PopRock, Comp::Strum,
                       {11, "Vibraphone", 27, "Clean Guitar", 33, "Fingered Bass"}, 60, 0.4f);
    // Thirty bars make 120 beats, exactly 60 seconds at 120 bpm. The band above names neither pad
    // nor counter, so both stay at -1.
    s.form = {{"intro", 4}, {"verse", 8}, {"chorus", 8}, {"verse", 8}, {"outro", 2}};
    all.push_back(s);
  }
  return all;
}

}  // namespace

const std::vector<SongStyle>& SongBook::All() {
  // A local static is built once, on the first call, even when several threads arrive together.
  static const std::vector<SongStyle> all = Build();
  return all;
}

const SongStyle& SongBook::For(const std::string& songID) {
  // A plain scan in table order; were an id entered twice, the first entry would win.
  for (const SongStyle& s : All())
    if (s.songID == songID) return s;
  throw std::runtime_error("no song \"" + songID + "\" in the song book");
}

}  // namespace qvtools
