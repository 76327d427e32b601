/*
 * Checks that a chart survives being written and read again, whichever reader is used. The first
 * test builds 300 random charts, saves each and reads the text back with the full reader, the play
 * reader and the slower walk that keeps positions. The full readers must return the same chart,
 * while the play readers must agree with each other and leave out what play does not keep. The
 * second test feeds hand-written notes with odd spellings to the fast and the careful walk and
 * asks for equal results.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>

#include "game/chart/ChartReader.h"
#include "game/chart/ChartWriter.h"
#include "game/chart/QvTqv.h"

using namespace Map;

namespace {

// Random charts that reach into the corners of the text form: floats of every
// magnitude and shape, strings with quotes, control characters and non-ASCII
// text, nulls, combined event keys, unknown curve numbers.
class ChartGenerator {
public:
  // A chart depends on nothing but its seed, so the seed in a failure message brings it back. That
  // holds for one build setup: the standard leaves both the number distribution and the order of
  // function arguments to the implementation.
  explicit ChartGenerator(uint32_t seed) : rng_(seed) {}

  QvTqv Chart() {
    MainCommander_QV h;
    h.MapAuthor = MaybeString();
    h.MusicAuthor = MaybeString();
    h.Artist = MaybeString();
    h.BackgroundPath = MaybeString();
    h.TimeOffset = Float();
    h.Speed = Float();
    h.Size = {Float(), Float()};
    h.NeregolDreamLevel = Float();
    h.RelativeAudioPath = String();
    h.NoteClipNum = Int();
    h.BackgroundTheme = static_cast<ThemeType>(Pick(3));
    h.JudgementTheme = static_cast<ThemeType>(Pick(3));
    // Track, group, follower and point counts can be zero, so empty lists turn up regularly.
    std::vector<TrackController_QV> tracks(Pick(4));
    for (auto& t : tracks) {
      t.TrackKeyNum = Int();
      t.TrackValue = Float();
      t.NoteList.resize(Pick(6));
      for (auto& g : t.NoteList) {
        g.MasterNote = Note();
        for (size_t n = Pick(3); n > 0; --n) g.AddUnrealNotes(Note());
      }
    }
    std::vector<TimingPoint_QV> points(Pick(3));
    for (auto& p : points) p = {Float(), Float(), Float()};
    // Absent and present but empty are different charts, and both occur.
    std::optional<std::vector<int32_t>> deviations;
    if (Pick(2)) {
      deviations.emplace(Pick(5));
      for (auto& d : *deviations) d = Int();
    }
    return QvTqv(std::move(h), std::move(tracks), std::move(deviations), std::move(points));
  }

private:
  Note_QV Note() {
    Note_QV n;
    // Two draws in three stay within eight bits, where events combine as flags; the third may be
    // any integer, even one without a meaning.
    n.InteractiveEvents =
        static_cast<InteractiveEvent>(Pick(3) == 0 ? Int() : static_cast<int32_t>(Pick(256)));
    for (size_t k = Pick(4); k > 0; --k) {
      // A quarter of the keys are arbitrary integers, and the rest are a single bit or a mix of
      // the low eight. A key drawn twice overwrites its earlier value.
      const int32_t key =
          Pick(4) == 0 ? Int() : (Pick(2) ? 1 << Pick(8) : static_cast<int32_t>(Pick(256)));
      n.EventValue[static_cast<InteractiveEvent>(key)] = Float();
    }
    n.ParentTrackKeyNum = Int();
    n.JudgeTime = Float();
    for (size_t k = Pick(3); k > 0; --k) {
      // Curve numbers run from -5 to 39, so both sides of the known 0 to 30 occur. Pick is
      // unsigned, and the cast has to come before the subtraction or small draws would wrap
      // around.
      FlexibleFloat s(Float(), Float(), Float(), Float(),
                      static_cast<EasingType>(static_cast<int32_t>(Pick(45)) - 5));
      s.SetKeyName(MaybeString());
      n.TimeFloat.Add(std::move(s));
    }
    n.TrackValue = Float();
    n.VisibleNoteLength = Float();
    // Unlike the curve, the type stays within its six known values.
    n.Type = static_cast<NoteType>(Pick(6));
    n.ClipNum = Int();
    n.IsHoldBody = Pick(2);
    return n;
  }

  // Gives 0 to n - 1. Zero is not allowed for n, since n - 1 would wrap to the largest size.
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  // Small numbers, any 32 bits, or one of the two extremes, where sign and overflow mistakes show.
  int32_t Int() {
    switch (Pick(3)) {
      case 0: return static_cast<int32_t>(Pick(10));
      case 1: return static_cast<int32_t>(rng_());
      default: return Pick(2) ? INT32_MIN : INT32_MAX;
    }
  }
  float Float() {
    // The shapes differ in how they print: eighths are exact in binary, thousandths mostly are
    // not, and the powers of two run from 2^-30 to 2^29.
    switch (Pick(7)) {
      case 0: return static_cast<float>(Pick(2000)) / 8.0f - 100.0f;  // whole and binary fractions
      case 1: return static_cast<float>(Pick(100000)) / 1000.0f;      // decimal-looking values
      case 2: {
        float f;
        // Random bits can also form NaN or infinity, so it draws again until the number is finite.
        // NaN must stay out, because it never equals itself and the chart comparison would fail.
        do f = std::bit_cast<float>(static_cast<uint32_t>(rng_()));
        while (!std::isfinite(f));
        return f;
      }
      case 3: return Pick(2) ? 1e-30f : -3.4e38f;
      case 4: return Pick(2) ? -0.0f : INFINITY;
      case 5: return static_cast<float>(Int());
      default: return std::ldexp(1.0f, static_cast<int>(Pick(60)) - 30);
    }
  }
  std::string String() {
    // Joins up to five pieces that need escaping, take several bytes or look like JSON. Words such
    // as "null" have to come back as text.
    static const char* pieces[] = {"a",    "Song", " ",    "\"",   "\\",   "/",  "\n", "\t",
                                   "\x01", "\x1f", "\x7f", "譜面", "é",    "😀",  "{",  "}",
                                   "[",    "]",    ",",    ":",    "null", "0.5"};
    std::string s;
    for (size_t n = Pick(6); n > 0; --n) s += pieces[Pick(std::size(pieces))];
    return s;
  }
  // One in three is null. The others may still be the empty string, which must not be taken for
  // null.
  std::optional<std::string> MaybeString() {
    return Pick(3) == 0 ? std::nullopt : std::optional(String());
  }

  std::mt19937 rng_;
};

// Compares the members a play read keeps. Event values and the time animation must be empty even
// when the saved note had some.
void ExpectPlayNoteMatches(const Note_QV& play, const Note_QV& saved, const std::string& where) {
  EXPECT_EQ(play.InteractiveEvents, saved.InteractiveEvents) << where;
  EXPECT_EQ(play.ParentTrackKeyNum, saved.ParentTrackKeyNum) << where;
  EXPECT_EQ(play.JudgeTime, saved.JudgeTime) << where;
  EXPECT_EQ(play.TrackValue, saved.TrackValue) << where;
  EXPECT_EQ(play.VisibleNoteLength, saved.VisibleNoteLength) << where;
  EXPECT_EQ(play.Type, saved.Type) << where;
  EXPECT_EQ(play.ClipNum, saved.ClipNum) << where;
  EXPECT_EQ(play.IsHoldBody, saved.IsHoldBody) << where;
  EXPECT_TRUE(play.EventValue.empty()) << where;
  EXPECT_TRUE(play.TimeFloat.FlexibleFloats.empty()) << where;
}

TEST(ChartRoundTrip, GeneratedChartsSurviveBothReaders) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    const QvTqv chart = ChartGenerator(seed).Chart();
    const std::string text = chart.Save();
    const std::string where = "seed " + std::to_string(seed);
    // The writer prints exactly what nlohmann prints for the same tree.
    ASSERT_EQ(text, ChartWriter::ToJson(chart).dump(2)) << where;

    const ChartParseResult full = QvTqv::ParseJson(text);
    ASSERT_TRUE(full) << where << ": " << full.error->ToString();
    EXPECT_TRUE(full.recovered.empty()) << where;
    EXPECT_TRUE(*full.map == chart) << where;
    // Saving again catches what comparing floats cannot: 0.0 equals -0.0, but their text differs.
    ASSERT_EQ(full.map->Save(), text) << where;
    // The position-keeping walk, which reads charts with problems, agrees.
    const ChartParseResult careful = ChartReader::Read(text, false, false);
    ASSERT_TRUE(careful) << where;
    EXPECT_TRUE(*careful.map == chart) << where;
    const ChartParseResult carefulPlay = ChartReader::Read(text, true, false);
    ASSERT_TRUE(carefulPlay) << where;

    const ChartParseResult play = QvTqv::ParseForPlay(text);
    ASSERT_TRUE(play) << where << ": " << play.error->ToString();
    // The play chart is no longer equal to the original, so the two play reads are compared with
    // each other first and member by member after that.
    EXPECT_TRUE(*play.map == *carefulPlay.map) << where;
    EXPECT_EQ(play.map->MainQv, chart.MainQv) << where;
    EXPECT_TRUE(play.map->TimingPoints.empty()) << where;
    // A play read provides a list even where the saved chart had none, and then it is empty.
    EXPECT_EQ(play.map->JudgedDeviation, chart.JudgedDeviation.value_or(std::vector<int32_t>{}))
        << where;
    // The sizes are asserted, not just expected, because the loops below index both charts with
    // the same numbers.
    ASSERT_EQ(play.map->TrackQv.size(), chart.TrackQv.size()) << where;
    for (size_t t = 0; t < chart.TrackQv.size(); ++t) {
      const TrackController_QV& saved = chart.TrackQv[t];
      const TrackController_QV& read = play.map->TrackQv[t];
      EXPECT_EQ(read.TrackKeyNum, saved.TrackKeyNum) << where;
      EXPECT_EQ(read.TrackValue, saved.TrackValue) << where;
      ASSERT_EQ(read.NoteList.size(), saved.NoteList.size()) << where;
      for (size_t g = 0; g < saved.NoteList.size(); ++g) {
        const std::string at =
            where + " track " + std::to_string(t) + " group " + std::to_string(g);
        ExpectPlayNoteMatches(read.NoteList[g].MasterNote, saved.NoteList[g].MasterNote, at);
        ASSERT_EQ(read.NoteList[g].UnrealNotes.size(), saved.NoteList[g].UnrealNotes.size()) << at;
        for (size_t u = 0; u < saved.NoteList[g].UnrealNotes.size(); ++u)
          ExpectPlayNoteMatches(read.NoteList[g].UnrealNotes[u], saved.NoteList[g].UnrealNotes[u],
                                at);
      }
    }
  }
}

// Unusual but valid spellings: both walks must read them the same way.
TEST(ChartRoundTrip, BothWalksAgreeOnUnusualSpellings) {
  // Whole numbers written as 3.0 or 2e0, numbers inside strings, an escaped letter in a key, a
  // value too large for float, repeated and unknown members, joined event names, and a curve
  // number beyond the known ones.
  const char* notes[] = {
      R"("ClipNum": 3.0, "Type": 2e0)",
      R"("Type": "3", "InteractiveEvents": "None")",
      R"("Ty\u0070e": "Select", "JudgeTime": 1e39)",
      R"("JudgeTime": 1, "JudgeTime": 2, "Unknown": {"deep": [null, true, "x"]})",
      R"("EventValue": {"Activate": 1, "Activate": 4, "Score, Activate": -0.0})",
      R"("TimeFloat": {"FlexibleFloats": [{"KeyName": null, "Curve": 77}], "Other": 1})",
      R"("InteractiveEvents": -7, "TrackValue": "-Infinity")",
  };
  for (const char* note : notes) {
    for (bool forPlay : {false, true}) {
      const std::string text =
          std::string(R"({"MainQv": {"MapAuthor": null, "Size": [1, 2.5]}, "TrackQv": [)") +
          R"({"NoteList": [{"MasterNote": {)" + note + R"(}}]}], "TimingPoints": null,)" +
          R"( "JudgedDeviation": null, "Extra": 1})";
      // No expected values are written down: the test asks for agreement between the walks, not
      // for a particular reading.
      const ChartParseResult fast = ChartReader::Read(text, forPlay, true);
      const ChartParseResult careful = ChartReader::Read(text, forPlay, false);
      ASSERT_TRUE(fast) << note << ": " << fast.error->ToString();
      ASSERT_TRUE(careful) << note;
      // None of these spellings counts as a problem, so the careful walk must not have dropped
      // anything.
      EXPECT_TRUE(careful.recovered.empty()) << note;
      EXPECT_EQ(fast.map->Save(), careful.map->Save()) << note;
    }
  }
}

}  // namespace
