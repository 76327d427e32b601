/*
 * Turns a song brief into a time-sorted list of notes, working section by section through a
 * planned form. Constant tables supply scales, chord rounds, rhythms, drum steps and bass steps,
 * and Writer picks from them with one random stream seeded by the brief. Its public Run sets the
 * order: parts, then form with tempo marks, chords and motifs, then the sections, then the ending
 * and clean-up. Melody and chords are worked out as scale degrees, Pitch turns degrees into MIDI
 * keys, and notes enter the song through Add. The melody's position carries over from one phrase
 * to the next, so sections must be written in song order.
 */
#include "tools/sounds/Composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tools/common/Random.h"

namespace qvtools {

namespace {

using Mode = SongStyle::Mode;
using Groove = SongStyle::Groove;
using Comp = SongStyle::Comp;

// General MIDI drum keys.
constexpr int kKick = 36, kSnare = 38, kRim = 37, kClap = 39, kHat = 42, kOpenHat = 46, kCrash = 49,
              kRide = 51, kTomLow = 45, kTomMid = 47, kTomHigh = 50, kShaker = 70;

// Semitones above the tonic for the seven degrees of a mode. The tables are static, so Writer can
// keep the returned reference for its whole life.
const std::array<int, 7>& Scale(Mode m) {
  static const std::array<int, 7> major = {0, 2, 4, 5, 7, 9, 11}, minor = {0, 2, 3, 5, 7, 8, 10},
                                  dorian = {0, 2, 3, 5, 7, 9, 10},
                                  mixolydian = {0, 2, 4, 5, 7, 9, 10},
                                  harmonic = {0, 2, 3, 5, 7, 8, 11};
  switch (m) {
    case Mode::Minor: return minor;
    case Mode::Dorian: return dorian;
    case Mode::Mixolydian: return mixolydian;
    case Mode::HarmonicMinor: return harmonic;
    default: return major;
  }
}

const char* ModeName(Mode m) {
  switch (m) {
    case Mode::Minor: return "minor";
    case Mode::Dorian: return "dorian";
    case Mode::Mixolydian: return "mixolydian";
    case Mode::HarmonicMinor: return "harmonic minor";
    default: return "major";
  }
}

std::string KeyName(int tonic, Mode m) {
  static const char* names[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
  // The double remainder brings a tonic of any size or sign into 0 to 11: 62 gives 2, which is D,
  // and -1 gives 11, which is B.
  return std::string(names[((tonic % 12) + 12) % 12]) + " " + ModeName(m);
}

// Chord roots as scale degrees (0 is the tonic), four chords a round.
const std::vector<std::array<int, 4>>& Progressions(Mode m) {
  // PlanForm draws the chorus round from the n - 1 rounds the verse did not take, so each pool
  // needs at least two entries.
  static const std::vector<std::array<int, 4>> major = {{0, 4, 5, 3}, {5, 3, 0, 4}, {0, 5, 3, 4},
                                                        {3, 4, 2, 5}, {0, 3, 4, 4}, {1, 4, 0, 5}};
  static const std::vector<std::array<int, 4>> minor = {{0, 5, 2, 6}, {0, 3, 6, 2}, {0, 6, 5, 6},
                                                        {5, 6, 0, 0}, {0, 3, 4, 0}, {0, 5, 3, 4}};
  static const std::vector<std::array<int, 4>> dorian = {
      {0, 3, 0, 3}, {0, 6, 3, 0}, {0, 2, 3, 6}, {3, 0, 6, 0}};
  static const std::vector<std::array<int, 4>> mixolydian = {
      {0, 6, 3, 0}, {0, 4, 6, 3}, {0, 3, 6, 4}};
  switch (m) {
    case Mode::Minor:
    // Harmonic minor shares these degrees, but its raised seventh changes the chords they give:
    // the triad on degree 4 is 7, 11, 14 semitones above the tonic here instead of 7, 10, 14.
    case Mode::HarmonicMinor: return minor;
    case Mode::Dorian: return dorian;
    case Mode::Mixolydian: return mixolydian;
    default: return major;
  }
}

// Division that rounds down, for positive b. Plain C++ division rounds toward zero, which would
// put degree -1 in octave 0; here -1 / 7 gives -1, -7 / 7 gives -1 and -8 / 7 gives -2.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// One bar of rhythm: (start, length) in beats.
using Rhythm = std::vector<std::pair<double, double>>;

// Within a pattern each note starts where the one before it ends, and the last one reaches the bar
// line; a pattern that begins at 0.5 opens with a rest. Keep this when adding patterns, since
// Phrase places the notes straight from these numbers.
const std::vector<Rhythm>& Rhythms(int beatsPerBar, bool busy) {
  static const std::vector<Rhythm> calm4 = {
      {{0, 2}, {2, 2}},
      {{0, 1}, {1, 1}, {2, 2}},
      {{0, 1.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
      {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1.5}, {3.5, 0.5}},
      {{0, 1.5}, {1.5, 1.5}, {3, 1}},
      {{0.5, 1}, {1.5, 0.5}, {2, 2}},
  };
  static const std::vector<Rhythm> busy4 = {
      {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 1}, {3, 1}},
      {{0, 0.75}, {0.75, 0.75}, {1.5, 1}, {2.5, 0.5}, {3, 1}},
      {{0, 0.5}, {0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 0.5}, {3.5, 0.5}},
      {{0.5, 0.5}, {1, 0.5}, {1.5, 1}, {2.5, 0.5}, {3, 0.5}, {3.5, 0.5}},
      {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
  };
  static const std::vector<Rhythm> calm3 = {
      {{0, 1}, {1, 1}, {2, 1}}, {{0, 2}, {2, 1}}, {{0, 1.5}, {1.5, 0.5}, {2, 1}}};
  static const std::vector<Rhythm> busy3 = {{{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 1}},
                                            {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1}},
                                            {{0, 0.5}, {0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 1}}};
  // Three beats have their own pools; any other bar length gets the four-beat ones.
  if (beatsPerBar == 3) return busy ? busy3 : calm3;
  return busy ? busy4 : calm4;
}

// A phrase ends on a held note the listener can lean on.
Rhythm Ending(int beatsPerBar, bool shortPickup) {
  // In three beats the pickup choice makes no difference. In four, the short pickup squeezes two
  // notes into the first beat, and both forms hold from beat 1 to the bar line.
  if (beatsPerBar == 3) return {{0, 1}, {1, 2}};
  return shortPickup ? Rhythm{{0, 0.5}, {0.5, 0.5}, {1, 3}} : Rhythm{{0, 1}, {1, 3}};
}

// One bar for the kit, a character per sixteenth. WriteDrums indexes beatsPerBar * 4 characters
// without checking the length, so strings must be 12 long for three beats and 16 for four.
struct DrumBar {
  const char* kick;
  const char* snare;
  const char* hat;
};

// Sixteenth-note steps; x plays, o plays softly, . rests.
DrumBar Drums(Groove g, int energy, int beatsPerBar) {
  // Three-beat bars take these patterns whatever the groove, because this test comes before the
  // switch. The energy picks the row, here and below, and must be 0, 1 or 2, as Energy returns.
  if (beatsPerBar == 3) {
    static const DrumBar waltz[3] = {{"x...........", "............", "....x...x..."},
                                     {"x...........", "....o...o...", "x...x...x..."},
                                     {"x.......x...", "....x...x...", "x.x.x.x.x.x."}};
    return waltz[energy];
  }
  switch (g) {
    case Groove::Lofi: {
      // Reading a row: the first kick string has x at steps 0 and 10, so the kick falls on beats 0
      // and 2.5 of the bar.
      static const DrumBar d[3] = {{"x.........x.....", "................", "x...x...x...x..."},
                                   {"x......x..x.....", "....x.......x...", "x.x.x.x.x.x.x.x."},
                                   {"x......x..x..x..", "....x.......x..o", "x.xxx.x.x.xxx.x."}};
      return d[energy];
    }
    case Groove::Ballad: {
      static const DrumBar d[3] = {{"x...............", "................", "x...x...x...x..."},
                                   {"x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x."},
                                   {"x......xx.......", "....x.......x...", "x.x.x.x.x.x.x.x."}};
      return d[energy];
    }
    case Groove::Funk: {
      // Funk keeps its snare on steps 4 and 12 even at the lowest energy, where the other grooves
      // leave the snare out.
      static const DrumBar d[3] = {{"x.........x.....", "....x.......x...", "x.x.x.x.x.x.x.x."},
                                   {"x..x..x...x.....", "....x..o.o..x...", "xxxxxxxxxxxxxxxx"},
                                   {"x..x..x...x..x..", "....x..o.x..x..o", "xxxxxxxxxxxxxxxx"}};
      return d[energy];
    }
    case Groove::Breakbeat: {
      static const DrumBar d[3] = {{"x.........x.....", "................", "x.x.x.x.x.x.x.x."},
                                   {"x.........x.....", "....x.......x...", "x.x.x.x.x.x.x.x."},
                                   {"x.........xx....", "....x..o.o..x..o", "xxxxxxxxxxxxxxxx"}};
      return d[energy];
    }
    case Groove::Rock: {
      static const DrumBar d[3] = {{"x.......x.......", "................", "x.x.x.x.x.x.x.x."},
                                   {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x."},
                                   {"x.x.....x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x."}};
      return d[energy];
    }
    case Groove::Ska: {
      static const DrumBar d[3] = {{"x.......x.......", "................", "..x...x...x...x."},
                                   {"x.......x.......", "....x.......x...", "..x...x...x...x."},
                                   {"x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x."}};
      return d[energy];
    }
    case Groove::Trance: {
      // The hats fall between the kicks. In the busiest row, WriteDrums opens the hat on those
      // off-beat steps (2, 6, 10, 14) and leaves the rest closed.
      static const DrumBar d[3] = {{"x...x...x...x...", "................", "..x...x...x...x."},
                                   {"x...x...x...x...", "....x.......x...", "..x...x...x...x."},
                                   {"x...x...x...x...", "....x.......x...", "xxx.xxx.xxx.xxx."}};
      return d[energy];
    }
    case Groove::Baroque: {
      static const DrumBar d[3] = {{"................", "................", "x...x...x...x..."},
                                   {"x.......x.......", "....o.......o...", "x...x...x...x..."},
                                   {"x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x."}};
      return d[energy];
    }
    case Groove::PopRock: {
      static const DrumBar d[3] = {{"x.......x.......", "................", "x...x...x...x..."},
                                   {"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x."},
                                   {"x.....x.x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x."}};
      return d[energy];
    }
    case Groove::Hardcore: {
      static const DrumBar d[3] = {{"x.......x.......", "................", "..x...x...x...x."},
                                   {"x...x...x...x...", "....x.......x...", "..x...x...x...x."},
                                   {"x...x...x...x.x.", "....x.......x...", "x.x.x.x.x.x.x.x."}};
      return d[energy];
    }
    case Groove::Drive: {
      static const DrumBar d[3] = {{"x.......x.......", "................", "x...x...x...x..."},
                                   {"x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x."},
                                   {"x.x.....x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x."}};
      return d[energy];
    }
    case Groove::Ambient: {
      // The lowest energy is fully silent, so quiet sections rest on the pitched parts alone.
      static const DrumBar d[3] = {{"................", "................", "................"},
                                   {"................", "................", "x.......x......."},
                                   {"x...............", "................", "x...x...x...x..."}};
      return d[energy];
    }
    case Groove::Lesson:
    // Shares its rows with any groove that has no case of its own.
    default: {
      static const DrumBar d[3] = {{"x.......x.......", "................", "x...x...x...x..."},
                                   {"x.......x.......", "....o.......o...", "x...x...x...x..."},
                                   {"x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x."}};
      return d[energy];
    }
  }
}

// Bass steps: R root, F fifth, O octave, T third, . rest.
const char* BassLine(Groove g, int energy, int beatsPerBar) {
  // WriteBass takes its step count from the length of the string, so a line must cover exactly one
  // bar: 12 characters here, 16 below.
  if (beatsPerBar == 3) return energy == 0 ? "R..........." : "R.......F...";
  switch (g) {
    case Groove::Lofi: return energy == 0 ? "R..............." : "R......R..F.....";
    case Groove::Ballad: return energy == 2 ? "R.......F...R..." : "R.......F.......";
    case Groove::Funk: return energy == 0 ? "R.........R....." : "R..R..O...R.FR..";
    case Groove::Breakbeat: return energy == 0 ? "R..............." : "R.........R..F..";
    case Groove::Rock: return energy == 0 ? "R.......R......." : "R.R.R.R.R.R.R.R.";
    case Groove::Ska: return energy == 0 ? "R.......F......." : "R...F...O...F...";
    // Above energy 0 the bass enters two steps after each kick, so the two never start together.
    // Its first step is a rest, so no note in this line gets the louder downbeat velocity.
    case Groove::Trance: return energy == 0 ? "R..............." : "..R...R...R...R.";
    case Groove::PopRock: return energy == 0 ? "R.......R......." : "R.R.R.R.R.R.R.RF";
    case Groove::Hardcore: return energy == 0 ? "R.......R......." : "R.RRR.RRR.RRR.RR";
    case Groove::Drive: return energy == 0 ? "R.......R......." : "R.R.R.R.R.R.R.R.";
    case Groove::Ambient: return "R...............";
    case Groove::Lesson: return energy == 0 ? "R.......R......." : "R...R...F...R...";
    case Groove::Baroque:
    // The same walking line serves every energy, and it is the one that uses T.
    default: return "R.T.F.T.R.T.F.O.";
  }
}

// Writes one song. It keeps references to the brief and the song, so both must outlive it, and it
// appends to the song without clearing it, so start from an empty song and call Run once.
class Writer {
public:
  Writer(const SongStyle& style, SongEvents& song)
      : st_(style), ev_(song), rnd_(style.seed), scale_(Scale(style.mode)) {}

  void Run() {
    ev_.songID = st_.songID;
    ev_.title = st_.title;
    ev_.style = st_.styleName;
    ev_.key = KeyName(st_.tonic, st_.mode);
    ev_.beatsPerBar = st_.beatsPerBar;
    // Parts come first because notes store part indexes. PlanForm must come before any note, since
    // Add turns beats into seconds with the tempo marks laid there. It also ensures at least one
    // section, which Finish needs: an empty form is replaced by the usual one.
    AddParts();
    PlanForm();
    for (size_t i = 0; i < ev_.sections.size(); ++i) WriteSection(i);
    Finish();
  }

private:
  const SongStyle& st_;
  SongEvents& ev_;
  // The one source of chance. Its draws are taken in a fixed order, so adding, removing or moving
  // a draw changes what follows it, and with it the songs existing seeds give.
  Random rnd_;
  const std::array<int, 7>& scale_;
  // Indexes into ev_.parts. -1 means the song has no such part, which after AddParts can hold for
  // counter_ and pad_; Add drops notes sent there.
  int lead_ = -1, counter_ = -1, chords_ = -1, pad_ = -1, bass_ = -1, kick_ = -1, snare_ = -1,
      hat_ = -1, cymbal_ = -1, tom_ = -1;
  std::array<int, 4> verseProg_{}, chorusProg_{}, bridgeProg_{};
  // Motifs: shapes as scale steps from the phrase's first note, with rhythms.
  struct Motif {
    // Two bars of rhythm, drawn separately, so both may be the same pattern.
    std::vector<Rhythm> bars;
    // One entry per note across both bars, starting at 0.
    std::vector<int> shape;
  };
  Motif verseA_, verseB_, chorusA_, chorusB_;
  // Phrase, the scale runs and the bridge update it, so the next phrase starts near where the last
  // one stopped. It begins on the fifth.
  int leadDegree_ = 4;  // where the melody is now, as a scale degree

  int Part(const std::string& name, const std::string& role, int channel, int program) {
    ev_.parts.push_back({name, role, channel, program});
    return static_cast<int>(ev_.parts.size()) - 1;
  }

  // The order here also settles the order of notes that start together, since Finish sorts equal
  // times by part index. The five kit parts share channel 9, the General MIDI drum channel, where
  // the key picks the instrument and the program is left at 0.
  void AddParts() {
    lead_ = Part(st_.leadName, "lead", 0, st_.leadProgram);
    // A negative program in the brief means the song goes without this part.
    if (st_.counterProgram >= 0) counter_ = Part(st_.counterName, "counter", 1, st_.counterProgram);
    chords_ = Part(st_.chordName, "chords", 2, st_.chordProgram);
    if (st_.padProgram >= 0) pad_ = Part(st_.padName, "pad", 3, st_.padProgram);
    bass_ = Part(st_.bassName, "bass", 4, st_.bassProgram);
    kick_ = Part("Kick", "kick", 9, 0);
    snare_ = Part(st_.groove == Groove::Trance ? "Clap" : "Snare", "snare", 9, 0);
    hat_ = Part(st_.groove == Groove::Drive ? "Ride" : "Hi-hat", "hat", 9, 0);
    cymbal_ = Part("Crash", "cymbal", 9, 0);
    tom_ = Part("Toms", "tom", 9, 0);
  }

  int Pitch(int degree) const {
    // Splits the degree into octaves and a step from 0 to 6, so negative degrees work too. With a
    // tonic of 60 in major, degree 9 is octave 1, step 2, key 76; degree -1 is octave -1, step 6,
    // key 59.
    const int octave = FloorDiv(degree, 7);
    return st_.tonic + 12 * octave + scale_[degree - 7 * octave];
  }

  void Add(int part, double beat, double beats, int key, int velocity) {
    // Lets callers write to an optional part without first asking whether it exists.
    if (part < 0) return;
    SongEvents::Note n;
    n.part = part;
    n.beat = beat;
    n.beats = beats;
    n.time = ev_.TimeAt(beat);
    // The length is the gap between two clock times, not beats times a fixed tempo, so it follows
    // the tempo marks. Anything that later changes beats must work out length again.
    n.length = SongEvents::Round(ev_.TimeAt(beat + beats) - n.time);
    n.key = std::clamp(key, 0, 127);
    // The floor is 1 because MIDI reads a note-on with velocity 0 as a note-off.
    n.velocity = std::clamp(velocity, 1, 127);
    ev_.notes.push_back(n);
  }

  void PlanForm() {
    std::vector<std::pair<std::string, int>> form = st_.form;
    if (form.empty()) {
      const std::vector<std::pair<std::string, int>> base = {
          {"intro", 4},  {"verse", 8},  {"pre", 4},    {"chorus", 8}, {"verse", 8},
          {"chorus", 8}, {"bridge", 8}, {"chorus", 8}, {"outro", 4}};
      // Scale the usual form to the wanted length: fast songs get longer sections.
      double baseSeconds = 0;
      for (size_t i = 0; i < base.size(); ++i) {
        // Sections from the tempo change on are timed at the new speed, so the estimate matches
        // what the tempo marks below will give.
        const double bpm = (st_.tempoChangeAt >= 0 && static_cast<int>(i) >= st_.tempoChangeAt)
                               ? st_.bpmAfter
                               : st_.bpm;
        baseSeconds += base[i].second * st_.beatsPerBar * 60.0 / bpm;
      }
      // The usual form has 60 bars. At 120 bpm with four beats a bar lasts 2 seconds and the form
      // 120, so a target of 180 gives a factor of 1.5.
      const double f = st_.targetSeconds / baseSeconds;
      for (const auto& [name, bars] : base) {
        // Long sections grow in fours and short ones in twos, which keeps whole two-bar phrases.
        // With a factor of 1.5, 8 bars become 4 * 3 = 12 and 4 bars become 2 * 3 = 6. However
        // short the target, one unit stays.
        const int unit = bars >= 8 ? 4 : 2;
        form.push_back({name, unit * std::max(1, static_cast<int>(std::lround(bars * f / unit)))});
      }
    }
    // This mark must be in place before the first TimeAt call below.
    ev_.tempo.push_back({0, 0, st_.bpm});
    double beat = 0;
    for (size_t i = 0; i < form.size(); ++i) {
      // The change is stamped with the time reached at the old tempo, and it goes in before this
      // section's own times are taken. A negative index matches no section, so the tempo stays
      // put.
      if (static_cast<int>(i) == st_.tempoChangeAt && st_.bpmAfter > 0)
        ev_.tempo.push_back({beat, ev_.TimeAt(beat), st_.bpmAfter});
      SongEvents::Section s;
      s.name = form[i].first;
      s.startBeat = beat;
      beat += form[i].second * st_.beatsPerBar;
      s.endBeat = beat;
      s.start = ev_.TimeAt(s.startBeat);
      s.end = ev_.TimeAt(s.endBeat);
      ev_.sections.push_back(s);
    }
    const auto& progs = Progressions(st_.mode);
    // Verse, chorus and bridge each get their own round of chords.
    const int n = static_cast<int>(progs.size());
    const int verse = rnd_.Below(n);
    // An offset from 1 to n - 1 keeps the chorus off the verse's round: with n = 4 and verse = 3,
    // the sums 4, 5 and 6 wrap to 0, 1 and 2.
    const int chorus = (verse + 1 + rnd_.Below(n - 1)) % n;
    int bridge = rnd_.Below(n);
    // The bridge must differ from the chorus, but it may share the verse's round.
    if (bridge == chorus) bridge = (bridge + 1) % n;
    verseProg_ = progs[static_cast<size_t>(verse)];
    chorusProg_ = progs[static_cast<size_t>(chorus)];
    bridgeProg_ = progs[static_cast<size_t>(bridge)];
    verseA_ = MakeMotif(false);
    verseB_ = MakeMotif(false);
    chorusA_ = MakeMotif(true);
    chorusB_ = MakeMotif(true);
  }

  Motif MakeMotif(bool chorus) {
    Motif m;
    // Verses lean toward busier rhythms than choruses: with busy at 0.5 the chances are 0.6 and
    // 0.4.
    const bool busy = rnd_.Unit() < st_.busy + (chorus ? -0.1f : 0.1f);
    const auto& pool = Rhythms(st_.beatsPerBar, busy);
    for (int b = 0; b < 2; ++b) m.bars.push_back(pool[rnd_.Below(static_cast<int>(pool.size()))]);
    // A contour: mostly steps, a leap now and then, turning at the edges.
    int at = 0, dir = rnd_.Chance(0.5f) ? 1 : -1;
    size_t count = 0;
    for (const Rhythm& r : m.bars) count += r.size();
    for (size_t i = 0; i < count; ++i) {
      // Stored before the move, so the first note has offset 0 and sits on the phrase's base note.
      m.shape.push_back(at);
      // One move in five is a leap of two or three steps; the others go one step or repeat the
      // note.
      const int step = rnd_.Chance(0.2f) ? 2 + rnd_.Below(2) : rnd_.Below(2);
      at += dir * step;
      // The edges are tested after the move, so a shape can pass them before it turns: a leap of 3
      // from 5 lands on 8. Past an edge the chance is not drawn, so the number of draws depends on
      // the shape.
      if (at > 5 || at < -4 || rnd_.Chance(0.25f)) dir = -dir;
    }
    return m;
  }

  // Where a chord sits: bar index within the section.
  int ChordRoot(const SongEvents::Section& s, int bar) const {
    // Sections with other names, among them intro, pre and the lesson drills, use the verse round.
    const std::array<int, 4>& prog = s.name == "chorus" || s.name == "finale" || s.name == "outro"
                                         ? chorusProg_
                                     : s.name == "bridge" ? bridgeProg_
                                                          : verseProg_;
    // Each chord lasts chordBars bars, and the round starts afresh in each section. With chordBars
    // = 2, bar 5 takes entry 2 and bar 8 is back at entry 0. The max keeps a zero from dividing.
    return prog[static_cast<size_t>((bar / std::max(1, st_.chordBars)) % 4)];
  }

  // The result indexes the three-row drum tables, so it must stay within 0 to 2. Names not listed
  // get the middle level.
  int Energy(const std::string& name) const {
    if (name == "chorus" || name == "finale") return 2;
    if (name == "intro" || name == "outro" || name == "bridge") return 0;
    return 1;
  }

  // Nearest degree to `near` that is a tone of the triad on `root`.
  static int ChordTone(int near, int root) {
    int best = near, bestGap = 99;
    // Neighbouring triad tones are at most three degrees apart, so this window holds at least one.
    // The scan rises and replaces only on a smaller gap, so a tie goes to the lower tone: near 1
    // on root 0 gives 0, not 2.
    for (int d = near - 3; d <= near + 3; ++d) {
      const int rel = ((d - root) % 7 + 7) % 7;
      if ((rel == 0 || rel == 2 || rel == 4) && std::abs(d - near) < bestGap)
        best = d, bestGap = std::abs(d - near);
    }
    return best;
  }

  void WriteSection(size_t index) {
    // This reference stays valid because sections are no longer added once PlanForm is done.
    const SongEvents::Section& s = ev_.sections[index];
    const int bars = static_cast<int>((s.endBeat - s.startBeat) / st_.beatsPerBar);
    const int energy = Energy(s.name);
    const bool last = index + 1 == ev_.sections.size();
    const std::string next = last ? "" : ev_.sections[index + 1].name;
    for (int bar = 0; bar < bars; ++bar) {
      const double b0 = s.startBeat + bar * st_.beatsPerBar;
      const int root = ChordRoot(s, bar);
      // A fill leads into the next section, so the last section has none; the intro and the
      // section before the outro go without one too.
      const bool fill = bar == bars - 1 && !last && next != "outro" && s.name != "intro";
      WriteDrums(s, b0, bar, energy, fill);
      WriteBass(b0, root, energy, s.name == "outro" && bar == bars - 1);
      WriteChords(s, b0, root, energy);
    }
    // Phrases span two bars, so the melody is written for the section as a whole. Notes need not
    // be added in time order, as Finish sorts them.
    WriteMelody(s, bars, next);
  }

  void Hit(int part, double beat, int key, int velocity) { Add(part, beat, 0.25, key, velocity); }

  void WriteDrums(const SongEvents::Section& s, double b0, int bar, int energy, bool fill) {
    const DrumBar d = Drums(st_.groove, energy, st_.beatsPerBar);
    const int steps = st_.beatsPerBar * 4;
    const bool lesson = st_.groove == Groove::Lesson;
    const int snareKey = st_.groove == Groove::Trance                   ? kClap
                         : (st_.groove == Groove::Ballad && energy < 2) ? kRim
                                                                        : kSnare;
    const int hatKey = st_.groove == Groove::Drive || st_.groove == Groove::Baroque ? kRide
                       : st_.groove == Groove::Ambient                              ? kShaker
                                                                                    : kHat;
    for (int i = 0; i < steps; ++i) {
      const double at = b0 + i * 0.25;
      // The fill takes the last beat of the bar: steps 12 to 15 in four beats, 8 to 11 in three.
      const bool fillZone = fill && i >= steps - 4;
      if (d.kick[i] != '.') Hit(kick_, at, kKick, i == 0 ? 112 : 100);
      if (fillZone) {
        // Replaces the written snare with four rising hits, at velocities 80, 88, 96 and 104.
        // Below energy 2 they sound as a mid tom, though they stay on the snare part.
        Hit(snare_, at, energy == 2 ? kSnare : kTomMid, 80 + 8 * (i - (steps - 4)));
      } else if (d.snare[i] != '.') {
        Hit(snare_, at, snareKey, d.snare[i] == 'o' ? 58 : 104);
      }
      // Two tom hits in the beat before the roll, at beats 2 and 2.5 of a four-beat bar.
      if (fill && energy == 2 && (i == steps - 8 || i == steps - 6))
        Hit(tom_, at, i == steps - 8 ? kTomHigh : kTomLow, 96);
      // Hats make way for the fill, while the kick plays on through it.
      if (d.hat[i] != '.' && !fillZone) {
        const bool open = st_.groove == Groove::Trance && energy == 2 && i % 4 == 2;
        Hit(hat_, at, open ? kOpenHat : hatKey, i % 4 == 0 ? 84 : 66);
      }
    }
    // Crashes mark where a new part of the song begins.
    const bool opens = bar == 0 && s.name != "intro" && s.name != "pre" && !lesson;
    const bool lessonMark = lesson && bar == 0 && s.name != "intro";
    // Besides section starts, long loud sections get a crash every eighth bar, at bars 8, 16 and
    // so on, counted from 0.
    if (opens || lessonMark || (energy == 2 && bar > 0 && bar % 8 == 0))
      Hit(cymbal_, b0, kCrash, 118);
  }

  void WriteBass(double b0, int root, int energy, bool closing) {
    // Two octaves below the melody's register, and one more if that is still above key 50. With a
    // tonic of 64 in major, root 5 gives 73 - 24 = 49 and stays, while root 6 gives 51 and drops
    // to 39.
    const int base = Pitch(root) - 24 - (Pitch(root) - 24 > 50 ? 12 : 0);
    if (closing) {
      // The song's last bar rests on the tonic, whatever chord the round has reached.
      Add(bass_, b0, st_.beatsPerBar, Pitch(0) - 24 - (Pitch(0) - 24 > 50 ? 12 : 0), 100);
      return;
    }
    const std::string line = BassLine(st_.groove, energy, st_.beatsPerBar);
    const int steps = static_cast<int>(line.size());
    for (int i = 0; i < steps; ++i) {
      if (line[i] == '.') continue;
      int next = i + 1;
      while (next < steps && line[next] == '.') ++next;
      // A note lasts until the next played step or the end of the line, less a tenth so that
      // repeated notes stay apart. In "R.......F......." each note gets 8 * 0.25 * 0.9 = 1.8
      // beats.
      const double beats = (next - i) * 0.25 * 0.9;
      int key = base;
      if (line[i] == 'F') key = base + 7;
      if (line[i] == 'O') key = base + 12;
      // The third is taken from the scale, so it is major or minor as the chord needs. The octave
      // drop is decided by the root, which keeps the third above it.
      if (line[i] == 'T') key = Pitch(root + 2) - 24 - (Pitch(root) - 24 > 50 ? 12 : 0);
      Add(bass_, b0 + i * 0.25, beats, key, i == 0 ? 108 : 96);
    }
  }

  void WriteChords(const SongEvents::Section& s, double b0, int root, int energy) {
    const int bpb = st_.beatsPerBar;
    // Triad voiced under the melody.
    std::array<int, 3> tones = {Pitch(root) - 12, Pitch(root + 2) - 12, Pitch(root + 4) - 12};
    // The two loops fold each tone into the range from 19 to 2 semitones below the tonic. That
    // range is wider than an octave, so the second loop cannot undo the first. With a tonic of 60
    // in major, root 5 starts as 57, 60, 64 and ends as 48, 52, 57, an inversion.
    for (int& t : tones)
      while (t > st_.tonic - 2) t -= 12;
    for (int& t : tones)
      while (t < st_.tonic - 19) t += 12;
    // Folding can mix up the order, and the arpeggio and waltz below need tones[0] to be the
    // lowest.
    std::sort(tones.begin(), tones.end());
    if (pad_ >= 0 && (s.name != "intro" || energy == 0))
      for (int t : tones) Add(pad_, b0, bpb, t + 12, energy == 2 ? 64 : 54);
    const int vel = energy == 2 ? 84 : 72;
    switch (st_.comp) {
      case Comp::Pad:
        for (int t : tones) Add(chords_, b0, bpb, t, vel - 6);
        break;
      case Comp::Stabs:
        for (int beat = 0; beat < bpb; ++beat)
          for (int t : tones) Add(chords_, b0 + beat + 0.5, 0.3, t, vel);
        break;
      case Comp::Funk: {
        // The stabs fall on beats 0.5, 1.25, 2.5 and 3.25.
        static const char* pattern = "..x..x....x..x..";
        for (int i = 0; i < 16; ++i)
          if (pattern[i] == 'x')
            for (int t : tones) Add(chords_, b0 + i * 0.25, 0.2, t, vel);
        break;
      }
      case Comp::Arpeggio: {
        // Above 150 bpm the arpeggio moves in whole beats instead of half beats.
        const double step = ev_.BpmAt(b0) < 120 ? 0.5 : (ev_.BpmAt(b0) > 150 ? 1.0 : 0.5);
        // Index 3 stands for the lowest tone an octave up. The figure restarts each bar, so eight
        // half-beat steps play 0 1 2 3 2 1 0 1.
        const int order[6] = {0, 1, 2, 3, 2, 1};
        const int n = static_cast<int>(bpb / step);
        for (int i = 0; i < n; ++i) {
          const int which = order[i % 6];
          const int key = which == 3 ? tones[0] + 12 : tones[static_cast<size_t>(which)];
          // Each note rings for half a step into the next, and the first of the bar is accented.
          Add(chords_, b0 + i * step, step * 1.5, key, vel - 10 + (i == 0 ? 10 : 0));
        }
        break;
      }
      case Comp::Strum:
        for (int beat = 0; beat < bpb; beat += energy == 2 ? 1 : 2)
          for (size_t k = 0; k < tones.size(); ++k)
            Add(chords_, b0 + beat, energy == 2 ? 0.9 : 1.8, tones[k], vel);
        break;
      case Comp::Waltz:
        // The lowest tone takes the first beat, and the two upper tones answer more softly on the
        // others.
        Add(chords_, b0, 0.9, tones[0], vel);
        for (int beat = 1; beat < bpb; ++beat)
          for (size_t k = 1; k < tones.size(); ++k) Add(chords_, b0 + beat, 0.8, tones[k], vel - 8);
        break;
    }
  }

  // A run of quick scale steps, up or down, ending where the next section starts.
  void Run(double from, double to, int startDegree, int dir, int velocity) {
    // Above 150 bpm the run takes half-beat steps, since quarter-beat steps would be too quick.
    const double step = ev_.BpmAt(from) > 150 ? 0.5 : 0.25;
    int d = startDegree;
    // The small margin keeps rounding error from adding a note at the very end, where the next
    // section begins.
    for (double b = from; b < to - 1e-9; b += step) {
      Add(lead_, b, step * 0.9, Pitch(d), velocity);
      d += dir;
    }
    // This is one step beyond the last note played, so whatever follows can carry on in the run's
    // direction. Eight steps up from degree 2 play 2 to 9 and leave 10.
    leadDegree_ = d;
  }

  void Phrase(const Motif& m, double b0, const SongEvents::Section& s, int barInSection,
              bool ending, int lift) {
    const int bpb = st_.beatsPerBar;
    const int root = ChordRoot(s, barInSection);
    // Holds the phrase's starting area to degrees 1 to 8, or 4 to 11 with the chorus lift of 3, so
    // the melody does not wander off over many phrases. Snapping to the chord comes after and may
    // step just outside.
    int base = ChordTone(std::clamp(leadDegree_, 1 + lift, 8 + lift), root);
    // Counts on across both bars, so the second bar continues the shape instead of restarting it.
    size_t k = 0;
    for (int b = 0; b < 2; ++b) {
      const int chord = ChordRoot(s, barInSection + b);
      const Rhythm rhythm = (ending && b == 1) ? Ending(bpb, m.bars[0].size() > 4) : m.bars[b];
      for (size_t i = 0; i < rhythm.size(); ++i, ++k) {
        const auto [at, len] = rhythm[i];
        // An ending can hold more notes than the bar it replaces, so the index stops at the last
        // entry. With bars of 5 and 2 notes the shape has 7 entries, but a three-note ending asks
        // for entry 7 and gets entry 6.
        int degree = base + m.shape[std::min(k, m.shape.size() - 1)];
        const bool strong = std::fmod(at, 2.0) == 0.0 || (bpb == 3 && at == 0);
        // Notes on beats 0 and 2, and long ones, are pulled onto the chord of their own bar. Short
        // notes between them stay as passing tones of the scale.
        if (strong || len >= 1.5) degree = ChordTone(degree, chord);
        // Comes after the chord snap to override it: the closing note belongs to the tonic triad
        // even when the bar's chord does not.
        if (ending && b == 1 && i + 1 == rhythm.size()) degree = ChordTone(base, 0);
        const int vel = (b == 0 && i == 0) ? 112 : (strong ? 102 : 92);
        Add(lead_, b0 + b * bpb + at, len * (len >= 1 ? 0.95 : 0.85), Pitch(degree), vel);
        leadDegree_ = degree;
      }
    }
  }

  void Counter(const SongEvents::Section& s, int bars) {
    if (counter_ < 0) return;
    for (int bar = 0; bar < bars; ++bar) {
      const int root = ChordRoot(s, bar);
      const double b0 = s.startBeat + bar * st_.beatsPerBar;
      // The third of the chord on even bars, the fifth on odd ones. Both are chord tones already,
      // so the snap leaves them as they are.
      const int degree = ChordTone(root + 2 + (bar % 2) * 2, root);
      Add(counter_, b0, st_.beatsPerBar * 0.98, Pitch(degree) - 12, 76);
    }
  }

  void Lesson(const SongEvents::Section& s, int bars) {
    const int bpb = st_.beatsPerBar;
    for (int bar = 0; bar < bars; ++bar) {
      const double b0 = s.startBeat + bar * bpb;
      const int root = ChordRoot(s, bar);
      // Aims at degree 4, 5 or 6 in turn, so the drill shifts a little from bar to bar. Sections
      // whose names match none of the branches below leave the lead silent.
      const int top = ChordTone(4 + (bar % 3), root);
      if (s.name == "tap" || s.name == "slick") {
        // Two (tap) or four (slick) even notes a bar: easy to follow.
        const int n = s.name == "tap" ? 2 : 4;
        for (int i = 0; i < n; ++i)
          Add(lead_, b0 + i * (bpb / static_cast<double>(n)), bpb / static_cast<double>(n) * 0.9,
              Pitch(ChordTone(top + (i % 2), root)), 100);
      } else if (s.name == "flick") {
        // A loud note on the first beat, answered softly.
        Add(lead_, b0, 1.8, Pitch(top + 2), 120);
        Add(lead_, b0 + 2, 1.8, Pitch(top), 84);
      } else if (s.name == "hold") {
        Add(lead_, b0, bpb * 0.95, Pitch(top), 104);
      } else if (s.name == "drag") {
        // Up the scale for two beats, a held note, then rest.
        leadDegree_ = top - 2;
        Run(b0, b0 + 2, top - 2, bar % 2 ? -1 : 1, 96);
        // Run has just moved leadDegree_ past its last note, so the held note lands near where the
        // run was heading.
        Add(lead_, b0 + 2, 1.5, Pitch(ChordTone(leadDegree_, root)), 100);
      } else if (s.name == "chords") {
        for (int i = 0; i < 2; ++i) {
          // Two lead notes start together, a third apart, twice a bar.
          Add(lead_, b0 + 2 * i, 1.8, Pitch(top), 104);
          Add(lead_, b0 + 2 * i, 1.8, Pitch(top - 2), 96);
        }
      }
    }
  }

  void WriteMelody(const SongEvents::Section& s, int bars, const std::string& next) {
    const int bpb = st_.beatsPerBar;
    // The finale and outro of a lesson song go on to the ordinary melody code below.
    if (st_.groove == Groove::Lesson && s.name != "finale" && s.name != "outro") {
      Lesson(s, bars);
      return;
    }
    if (s.name == "intro") {
      // The last two bars hint at the chorus tune; an intro under four bars has no melody.
      if (bars >= 4) Phrase(chorusA_, s.startBeat + (bars - 2) * bpb, s, bars - 2, true, 0);
      return;
    }
    if (s.name == "outro") {
      if (bars >= 2) Phrase(chorusA_, s.startBeat, s, 0, true, 0);
      // After the two-bar phrase, the tonic is held for nearly two bars, an octave higher.
      if (bars >= 4) Add(lead_, s.startBeat + 2 * bpb, 2 * bpb * 0.95, Pitch(0) + 12, 96);
      return;
    }
    if (s.name == "bridge") {
      // Long notes over the counter line, then a run up into the last chorus.
      Counter(s, bars);
      for (int bar = 0; bar + 1 < bars; bar += 2) {
        const int root = ChordRoot(s, bar);
        // Pairs of bars alternately reach up two degrees and fall back one from the last long
        // note, each snapped to its chord.
        const int degree = ChordTone(leadDegree_ + (bar % 4 ? -1 : 2), root);
        Add(lead_, s.startBeat + bar * bpb, bpb * 1.5, Pitch(degree), 100);
        Add(lead_, s.startBeat + bar * bpb + bpb * 1.5, bpb * 0.45,
            Pitch(ChordTone(degree + 1, ChordRoot(s, bar + 1))), 92);
        leadDegree_ = degree;
      }
      // The run lasts two beats in either metre: 4 / 2 = 2, and 3 / 2 + 0.5 = 2.
      const double runStart = s.endBeat - bpb / 2.0 - (bpb == 4 ? 0 : 0.5);
      Run(runStart, s.endBeat, ChordTone(2, ChordRoot(s, bars - 1)), 1, 96);
      return;
    }
    const bool chorus = s.name == "chorus" || s.name == "finale";
    if (chorus) Counter(s, bars);
    const Motif& a = chorus ? chorusA_ : verseA_;
    const Motif& b = chorus ? chorusB_ : verseB_;
    const int lift = chorus ? 3 : 0;
    const int phrases = bars / 2;
    for (int p = 0; p < phrases; ++p) {
      const bool endOfSection = p == phrases - 1;
      // Phrases go a, a, b, a, and the odd ones close with an ending. Eight bars thus give a open,
      // a closed, b open, a closed.
      const Motif& m = (p % 4 == 2) ? b : a;
      const bool ending = p % 2 == 1;
      const double b0 = s.startBeat + p * 2 * bpb;
      if (endOfSection && (next == "chorus" || s.name == "pre")) {
        // Lead into the chorus with a run instead of a cadence.
        Phrase(m, b0, s, p * 2, false, lift);
        break;
      }
      Phrase(m, b0, s, p * 2, ending, lift);
    }
    if ((next == "chorus" || s.name == "pre") && bars >= 2) {
      // Clear the last bar's second half and run into the chorus.
      const double runStart = s.endBeat - bpb / 2.0 - (bpb == 3 ? 0.5 : 0);
      // Drops lead notes that start inside the run's span, the start itself included. The other
      // parts are left alone, and so are earlier sections, whose notes lie before runStart.
      ev_.notes.erase(std::remove_if(ev_.notes.begin(), ev_.notes.end(),
                                     [&](const SongEvents::Note& n) {
                                       return n.part == lead_ && n.beat >= runStart - 1e-9 &&
                                              n.beat < s.endBeat;
                                     }),
                      ev_.notes.end());
      for (SongEvents::Note& n : ev_.notes)
        if (n.part == lead_ && n.beat < runStart && n.beat + n.beats > runStart) {
          // A held note that would sound into the run is cut just short of it. With the run at
          // beat 30, a note at 29.5 lasting 1.425 beats is cut to 0.45, and its length in seconds
          // is renewed to match.
          n.beats = runStart - n.beat - 0.05;
          n.length = SongEvents::Round(ev_.TimeAt(n.beat + n.beats) - n.time);
        }
      // Starts from the last phrase note even if that note was just removed. This is the one
      // random draw made after PlanForm.
      Run(runStart, s.endBeat, leadDegree_, rnd_.Chance(0.7f) ? 1 : -1, 94);
    }
  }

  void Finish() {
    const SongEvents::Section& end = ev_.sections.back();
    // The last chord rings on with a final crash.
    Hit(cymbal_, end.endBeat, kCrash, 110);
    Hit(kick_, end.endBeat, kKick, 110);
    // The closing notes start where the last section ends, so they add a bar beyond the planned
    // form.
    Add(bass_, end.endBeat, st_.beatsPerBar, Pitch(0) - 24 - (Pitch(0) - 24 > 50 ? 12 : 0), 100);
    Add(lead_, end.endBeat, st_.beatsPerBar, Pitch(0), 96);
    // This also removes the closing notes just added above.
    if (st_.groove == Groove::Ambient) {
      // The title loops: leave its last bar to ring into its first.
      ev_.notes.erase(
          std::remove_if(ev_.notes.begin(), ev_.notes.end(),
                         [&](const SongEvents::Note& n) { return n.beat >= end.endBeat - 1e-9; }),
          ev_.notes.end());
    }
    // The order by time, part and key brings duplicates side by side, which std::unique needs.
    // Being stable, the sort leaves equal notes in the order they were written, so the one kept is
    // the first written.
    std::stable_sort(ev_.notes.begin(), ev_.notes.end(),
                     [](const SongEvents::Note& a, const SongEvents::Note& b) {
                       if (a.time != b.time) return a.time < b.time;
                       if (a.part != b.part) return a.part < b.part;
                       return a.key < b.key;
                     });
    // Two identical notes on one part would sound as one; keep the first.
    ev_.notes.erase(std::unique(ev_.notes.begin(), ev_.notes.end(),
                                [](const SongEvents::Note& a, const SongEvents::Note& b) {
                                  return a.part == b.part && a.time == b.time && a.key == b.key;
                                }),
                    ev_.notes.end());
    // The note that starts last need not end last, so all of them are checked.
    double lastEnd = 0;
    for (const SongEvents::Note& n : ev_.notes) lastEnd = std::max(lastEnd, n.time + n.length);
    // The song lasts at least to the end of its form. All but the looping groove get 2.5 seconds
    // more for the sound to die away.
    ev_.length =
        SongEvents::Round(std::max(lastEnd, end.end) + (st_.groove == Groove::Ambient ? 0.0 : 2.5));
  }
};

}  // namespace

// Each call builds its own song and its own random stream, so calls do not affect one another. The
// temporary Writer's references stay valid because it is gone before song is returned.
SongEvents Composer::Compose(const SongStyle& style) {
  SongEvents song;
  Writer(style, song).Run();
  return song;
}

}  // namespace qvtools
