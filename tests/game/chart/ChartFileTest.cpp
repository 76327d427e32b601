/*
 * Pins down how chart JSON is read, complained about and written back, using small inline texts
 * and the committed chart files. The full reader sits behind Parse and ParseJson, the play reader
 * behind ParseForPlay, and ChartReader::Read reaches either one with an explicit choice of walk. A
 * read that succeeds gives a map, with skipped note members in `recovered` and float range notices
 * in `warnings`; one that fails gives a null map and an error. Saving is held to exact bytes, so a
 * change to the writer's layout or to the wording of a message shows up here as a failure.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/chart/ChartFile.h"
#include "game/chart/ChartReader.h"
#include "game/chart/ChartWriter.h"
#include "game/chart/QvTqv.h"

#include "tests/game/chart/ChartFixtures.h"

using namespace Map;
namespace fs = std::filesystem;

namespace {

using chart_test::Charts;
using chart_test::ReadBytes;

// A chart whose one note is `note` (a JSON object's members).
std::string ChartWithNote(const std::string& note) {
  // The fixed text before `note` is 75 characters long, so the note's first member starts at
  // column 76. Expected columns elsewhere rest on this: in `"Type": "Banana"` the name, colon and
  // space take 8 more, which puts the value at column 84. Rewording the prefix shifts those
  // numbers.
  return R"({"MainQv": {}, "TrackQv": [{"TrackKeyNum": 2, "NoteList": [{"MasterNote": {)" + note +
         "}}]}]}";
}

// A chart with no tracks whose header has `members`.
std::string ChartWithHeader(const std::string& members) {
  // Members start at column 13, after the 12 characters of `{"MainQv": {`. The value in `"Speed":
  // "fast"` is therefore expected at column 22. `TrackQv` is present but empty because the full
  // reader refuses a chart without it.
  return R"({"MainQv": {)" + members + R"(}, "TrackQv": []})";
}

// The reference points into the map held by `r`, so the result must outlive its use. A failed read
// has a null map, so check `r` first; a missing track or note makes `at` throw instead of reading
// past the end.
const Note_QV& OnlyNote(const ChartParseResult& r) {
  return r.map->TrackQv.at(0).NoteList.at(0).MasterNote;
}

TEST(ChartSave, NewChartWritesTheCommittedTextButNotItsFolder) {
  // The folder is given to MakeNew but lives in memory only: the saved text must not contain it,
  // or a chart would carry the path of the machine that wrote it.
  const QvTqv map = QvTqv::MakeNew("/charts/set", "song.ogg");
  EXPECT_EQ(map.Save(), ReadBytes(Charts / "new_chart.json"));
  EXPECT_EQ(map.MainQv.MapSetFolder, "/charts/set");
  EXPECT_EQ(map.Save().find("MapSetFolder"), std::string::npos);
  // The stream form and the string form must not drift apart, so the same map goes through both.
  std::ostringstream stream;
  QvTqv::Save(stream, map);
  EXPECT_EQ(stream.str(), map.Save());
}

TEST(ChartParse, FullChartReadsEveryMemberAndWritesBackByteForByte) {
  const ChartParseResult r = QvTqv::Parse(Charts / "full_chart.json");
  // GoogleTest evaluates the streamed message only when the assertion fails, which is the only
  // time `error` holds something to dereference. The same pattern is used throughout.
  ASSERT_TRUE(r) << r.error->ToString();
  EXPECT_TRUE(r.recovered.empty());
  const QvTqv& map = *r.map;
  EXPECT_EQ(map.MainQv.MapAuthor, "Quill \"Q\" Author");
  EXPECT_EQ(map.MainQv.Artist, std::nullopt);
  EXPECT_EQ(map.MainQv.BackgroundPath, "bg\\night.png");
  // Compared with the float literal, not the double 0.1, which is a different value. The reader
  // has to land on exactly the nearest float for the byte comparison further down to hold.
  EXPECT_EQ(map.MainQv.TimeOffset, 0.1f);
  EXPECT_EQ(map.MainQv.Size[1], 20.0f);
  EXPECT_EQ(map.MainQv.BackgroundTheme, ThemeType::Dark);
  EXPECT_EQ(map.MainQv.JudgementTheme, ThemeType::SparkLight);
  ASSERT_EQ(map.TrackQv.size(), 2u);
  const IntegralNote_QV& group = map.TrackQv[0].NoteList.at(0);
  EXPECT_EQ(group.MasterNote.Type, NoteType::Hold);
  EXPECT_EQ(group.MasterNote.EventValue.at(InteractiveEvent::GlobalValueChange), 30.0f);
  EXPECT_EQ(group.MasterNote.EventValue.at(InteractiveEvent::Deactivate), -2.0f);
  ASSERT_EQ(group.MasterNote.TimeFloat.FlexibleFloats.size(), 1u);
  const FlexibleFloat& seg = group.MasterNote.TimeFloat.FlexibleFloats[0];
  EXPECT_EQ(seg.Curve(), EasingType::OutBounce);
  EXPECT_EQ(seg.StartTime(), 1e-05f);
  EXPECT_EQ(seg.KeyName(), "approach");
  ASSERT_EQ(group.UnrealNotes.size(), 1u);
  EXPECT_TRUE(group.UnrealNotes[0].IsHoldBody);
  EXPECT_EQ(map.TimingPoints.at(1).Bpm, 174.5f);
  EXPECT_EQ(map.JudgedDeviation, (std::vector<int32_t>{154, -41, 0}));

  // Works only because the committed file is already in the writer's own form: member order,
  // indentation and number spelling included. After a deliberate change of format the file has to
  // change with it.
  EXPECT_EQ(map.Save(), ReadBytes(Charts / "full_chart.json"));
  // The token-writer form prints the same bytes through nlohmann itself.
  EXPECT_EQ(ChartWriter::ToJson(map).dump(2), map.Save());
}

TEST(ChartParse, MissingMembersKeepTheirDefaults) {
  const ChartParseResult r = QvTqv::ParseJson(ChartWithNote(""));
  ASSERT_TRUE(r);
  const Note_QV& note = OnlyNote(r);
  // The default is not zero, so a reader that cleared members before filling them would be caught
  // here, as it would by the length of 4 below.
  EXPECT_EQ(note.InteractiveEvents, static_cast<InteractiveEvent>(14));
  EXPECT_EQ(note.VisibleNoteLength, 4.0f);
  EXPECT_EQ(note.Type, NoteType::Tap);
  EXPECT_EQ(r.map->MainQv.RelativeAudioPath, "//");
  EXPECT_EQ(r.map->MainQv.Size, (std::array<float, 2>{0, 0}));
  EXPECT_TRUE(r.map->TimingPoints.empty());
  EXPECT_EQ(r.map->JudgedDeviation, std::nullopt);  // absent stays absent ...
  EXPECT_NE(r.map->Save().find("\"JudgedDeviation\": null"),
            std::string::npos);  // ... and is written as null
}

TEST(ChartParse, EnumerationsAcceptNumbersAndNames) {
  // Covers the accepted spellings of an enumeration: a bare number, a name, and several names
  // joined by a comma and a space for flags. Object keys are strings in JSON, so a numeric event
  // key arrives as "16" and has to be turned into a number before it can match GlobalValueChange.
  const ChartParseResult r = QvTqv::ParseJson(
      R"({"MainQv": {"BackgroundTheme": 1, "JudgementTheme": "SparkLight"}, "TrackQv": [{"NoteList": [)"
      R"({"MasterNote": {"Type": "Drag", "InteractiveEvents": "Score, PlaySoundEffect",)"
      R"( "EventValue": {"Activate": 2, "16": 1.5, "Score, Deactivate": 3}}}]}]})");
  ASSERT_TRUE(r) << r.error->ToString();
  EXPECT_TRUE(r.recovered.empty());
  EXPECT_EQ(r.map->MainQv.BackgroundTheme, ThemeType::Dark);
  EXPECT_EQ(r.map->MainQv.JudgementTheme, ThemeType::SparkLight);
  const Note_QV& note = OnlyNote(r);
  EXPECT_EQ(note.Type, NoteType::Drag);
  EXPECT_EQ(note.InteractiveEvents, InteractiveEvent::Score | InteractiveEvent::PlaySoundEffect);
  EXPECT_EQ(note.EventValue.at(InteractiveEvent::Activate), 2.0f);
  EXPECT_EQ(note.EventValue.at(InteractiveEvent::GlobalValueChange), 1.5f);
  // The joined key is one map entry under the combined flags, not one entry for each name.
  EXPECT_EQ(note.EventValue.at(InteractiveEvent::Score | InteractiveEvent::Deactivate), 3.0f);
  // Combined keys are written as their names.
  EXPECT_NE(r.map->Save().find("\"Score, Deactivate\": 3.0"), std::string::npos);
}

// A bad value inside a note costs that member only; the rest of the note and
// of the chart loads, and the skipped member is reported with its position.
TEST(ChartParse, BadNoteMembersAreSkippedAndReported) {
  // One damaged member and the state the note must be left in.
  struct Case {
    const char* member;
    // Mostly checks that the member still has its default. For the nested cases it checks instead
    // that the healthy parts survived: an unknown event name costs one entry, and an unknown curve
    // leaves that segment Linear with its EndTime of 2.
    std::function<bool(const Note_QV&)> keptDefault;
  };
  // Besides wrong types, this holds values of the right type that don't fit: 1.5 is not whole, and
  // 99999999999 is more than 32 bits hold. The array with an object inside must be skipped as a
  // whole, or the reader would resume in the middle of it. One bad name in a flag list rejects the
  // whole list, so `Score` is not kept alone.
  const Case cases[] = {
      {R"("Type": "Banana")", [](const Note_QV& n) { return n.Type == NoteType::Tap; }},
      {R"("Type": 9)", [](const Note_QV& n) { return n.Type == NoteType::Tap; }},
      {R"("JudgeTime": "soon")", [](const Note_QV& n) { return n.JudgeTime == 0; }},
      {R"("JudgeTime": [1, {"a": null}])", [](const Note_QV& n) { return n.JudgeTime == 0; }},
      {R"("IsHoldBody": 1)", [](const Note_QV& n) { return !n.IsHoldBody; }},
      {R"("ClipNum": 1.5)", [](const Note_QV& n) { return n.ClipNum == 0; }},
      {R"("ClipNum": 99999999999)", [](const Note_QV& n) { return n.ClipNum == 0; }},
      {R"("InteractiveEvents": "Score, Bogus")",
       [](const Note_QV& n) { return n.InteractiveEvents == static_cast<InteractiveEvent>(14); }},
      {R"("EventValue": [1, 2])", [](const Note_QV& n) { return n.EventValue.empty(); }},
      {R"("EventValue": {"Bogus": 1, "Activate": 2})",
       [](const Note_QV& n) {
         return n.EventValue.size() == 1 && n.EventValue.at(InteractiveEvent::Activate) == 2;
       }},
      {R"("TimeFloat": 5)", [](const Note_QV& n) { return n.TimeFloat.FlexibleFloats.empty(); }},
      {R"("TimeFloat": {"FlexibleFloats": [{"Curve": "x", "EndTime": 2}, 7]})",
       [](const Note_QV& n) {
         return n.TimeFloat.FlexibleFloats.size() == 1 &&
                n.TimeFloat.FlexibleFloats[0].Curve() == EasingType::Linear &&
                n.TimeFloat.FlexibleFloats[0].EndTime() == 2;
       }},
  };
  for (const Case& c : cases) {
    // The bad member is placed between good ones. TrackValue shows that what came before is kept,
    // and VisibleNoteLength that reading picks up at the right spot afterwards.
    const std::string text = ChartWithNote(std::string(R"("TrackValue": 7, )") + c.member +
                                           R"(, "ClipNum2": 0, "VisibleNoteLength": 2)");
    const ChartParseResult r = QvTqv::ParseJson(text);
    ASSERT_TRUE(r) << c.member << ": " << r.error->ToString();
    const Note_QV& note = OnlyNote(r);
    EXPECT_TRUE(c.keptDefault(note)) << c.member;
    EXPECT_EQ(note.TrackValue, 7.0f) << c.member;
    EXPECT_EQ(note.VisibleNoteLength, 2.0f) << c.member;
    EXPECT_EQ(r.map->TrackQv[0].TrackKeyNum, 2) << c.member;
    // Stops the test here on an empty list, since the checks below index its first entry.
    ASSERT_FALSE(r.recovered.empty()) << c.member;
    EXPECT_TRUE(r.recovered[0].hasPosition) << c.member;
    EXPECT_EQ(r.recovered[0].line, 1);
    // A loose bound that only proves the position lies inside the note; exact columns are checked
    // in ProblemsAreReportedWordForWord.
    EXPECT_GT(r.recovered[0].column, 60) << c.member;
  }
}

// The leniency shown above applies to members within a note object. Headers, tracks, timing points
// and deviations are strict, and so is the step into the note: a `MasterNote` that is 3 instead of
// an object fails the whole read.
TEST(ChartParse, BadMembersOutsideNotesFailTheRead) {
  const char* cases[] = {
      R"({"MainQv": {"TimeOffset": "x"}, "TrackQv": []})",
      R"({"MainQv": {"RelativeAudioPath": null}, "TrackQv": []})",
      R"({"MainQv": {"BackgroundTheme": "Purple"}, "TrackQv": []})",
      R"({"MainQv": {"JudgementTheme": 3}, "TrackQv": []})",
      R"({"MainQv": {"Size": [1]}, "TrackQv": []})",
      R"({"MainQv": {"NoteClipNum": 0.5}, "TrackQv": []})",
      R"({"MainQv": {}, "TrackQv": {}})",
      R"({"MainQv": {}, "TrackQv": [{"TrackKeyNum": "1"}]})",
      R"({"MainQv": {}, "TrackQv": [{"NoteList": null}]})",
      R"({"MainQv": {}, "TrackQv": [{"NoteList": [{"MasterNote": 3}]}]})",
      R"({"MainQv": {}, "TrackQv": [], "TimingPoints": [{"Bpm": "fast"}]})",
      R"({"MainQv": {}, "TrackQv": [], "JudgedDeviation": [1.5]})",
      R"({"TrackQv": []})",
      R"({"MainQv": null, "TrackQv": []})",
      R"({"MainQv": {}})",
      R"([1, 2])",
  };
  for (const char* text : cases) {
    const ChartParseResult r = QvTqv::ParseJson(text);
    EXPECT_FALSE(r) << text;
    // A failed read must not hand out a half-filled chart.
    EXPECT_EQ(r.map, nullptr);
    ASSERT_TRUE(r.error.has_value()) << text;
    EXPECT_FALSE(r.error->message.empty());
  }
}

// The message uses the argument's spelling, `mainQv`, and the search is case-sensitive, so a
// message that mentioned only the JSON member `MainQv` would not pass.
TEST(ChartParse, MissingHeaderAndTrackListNameTheArgument) {
  EXPECT_NE(QvTqv::ParseJson(R"({"TrackQv": []})").error->message.find("mainQv"),
            std::string::npos);
  EXPECT_NE(QvTqv::ParseJson(R"({"MainQv": {}})").error->message.find("trackQv"),
            std::string::npos);
}

// Text that is not JSON is refused by both readers, even when the broken part
// sits in a member neither of them reads.
TEST(ChartParse, TextThatIsNotJsonFailsBothReaders) {
  // The play reader ignores EventValue and TimeFloat, yet the trailing comma and the missing comma
  // inside them must still fail it, so skipping a member has to include checking its syntax. `01`
  // is refused because JSON allows no leading zero. In the last text, byte C3 opens a two-byte
  // UTF-8 sequence, but 28 cannot continue one.
  const std::string cases[] = {
      "",
      "{",
      "not a chart",
      R"({"MainQv": {}, "TrackQv": []} trailing)",
      R"({"MainQv": {}, "TrackQv": [], "Extra": [1 2]})",
      R"({"MainQv": {}, "TrackQv": [], "Extra": {"a": tru}})",
      R"({"MainQv": {}, "TrackQv": [], "TimingPoints": [{"Time": 01}]})",
      ChartWithNote(R"("Type": tru)"),
      ChartWithNote(R"("EventValue": {"Activate": 1,})"),
      ChartWithNote(R"("TimeFloat": {"FlexibleFloats": [1 2]})"),
      "{\"MainQv\": {\"MapAuthor\": \"\xC3\x28\"}, \"TrackQv\": []}",
  };
  for (const std::string& text : cases) {
    for (bool forPlay : {false, true}) {
      const ChartParseResult r = forPlay ? QvTqv::ParseForPlay(text) : QvTqv::ParseJson(text);
      EXPECT_FALSE(r) << (forPlay ? "play: " : "full: ") << text;
      EXPECT_TRUE(r.error.has_value());
    }
  }
}

TEST(ChartParse, ErrorsCarryLineAndColumn) {
  const ChartParseResult r =
      QvTqv::ParseJson("{\n  \"MainQv\": {\n    \"Speed\": \"fast\"\n  },\n  \"TrackQv\": []\n}");
  ASSERT_FALSE(r);
  ASSERT_TRUE(r.error->hasPosition);
  EXPECT_EQ(r.error->line, 3);
  // Lines and columns count from 1. On the third line four spaces, the seven characters of
  // `"Speed"`, a colon and a space come first, so the value stands at 14.
  EXPECT_EQ(r.error->column, 14);
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(r.error->ToString().rfind("line 3, column 14: ", 0), 0u) << r.error->ToString();

  // Columns count characters, not bytes.
  const ChartParseResult u =
      QvTqv::ParseJson("{\"MainQv\": {\"MapAuthor\": \"譜面\", \"Speed\": null}, \"TrackQv\": []}");
  ASSERT_FALSE(u);
  EXPECT_EQ(u.error->line, 1);
  // The two characters of the author's name take three bytes each in UTF-8. Counting bytes would
  // add four and give 45 here.
  EXPECT_EQ(u.error->column, 41);

  // Broken UTF-8 is pointed at too.
  const ChartParseResult b =
      QvTqv::ParseJson("{\"MainQv\": {},\n \"TrackQv\": [], \"x\": \"ab\xC3\x28\"}");
  ASSERT_FALSE(b);
  ASSERT_TRUE(b.error->hasPosition) << b.error->ToString();
  EXPECT_EQ(b.error->line, 2);
  // The column is that of the byte C3, where the sequence starts to go wrong, not of the quote
  // that opens the string at 22.
  EXPECT_EQ(b.error->column, 25);
}

// What an author reads in the log, word for word and with its place: each
// kind of problem once, in the header (the read stops) and in a note (the
// note loses the member).
TEST(ChartParse, ProblemsAreReportedWordForWord) {
  // A text and the exact first report it must cause, whether that report is an error or a skipped
  // note member.
  struct Case {
    std::string text;
    std::string expected;
    // The play reader starts from an empty chart and skips what play never reads.
    bool alsoForPlay = true;
  };
  // Columns normally point at the start of the value, but a whole number that is well formed and
  // then turned down is reported just past its end: 4294967296 fills columns 28 to 37 and the
  // report says 38, and theme 7 at column 32 gives 33. An unknown event name is reported at its
  // value, column 100, rather than at the key. A missing track list has no place in the text, so
  // that message carries no position.
  const Case cases[] = {
      {"{\"MainQv\": {\"MapAuthor\": \"ab\xC3\x28\"}, \"TrackQv\": []}",
       "line 1, column 29: the chart is not UTF-8 text"},
      {"{\"MainQv\": {},\n \"TrackQv\": [",
       "line 2, column 13: the chart is not valid JSON: it is cut off, or text follows its "
       "closing brace"},
      {"[1]", "line 1, column 1: a chart must be a JSON object"},
      {R"({"MainQv": {}, "TrackQv": [], "Extra": nul})",
       "line 1, column 40: the chart is not valid JSON: a word that is not true, false or null"},
      {ChartWithHeader(R"("Speed": "fast")"),
       R"(line 1, column 22: "Speed" should be a number, not the string "fast")"},
      {ChartWithHeader(R"("NoteClipNum": 0.5)"),
       R"(line 1, column 28: "NoteClipNum" should be a whole number)"},
      {ChartWithHeader(R"("NoteClipNum": 4294967296)"),
       R"(line 1, column 38: "NoteClipNum" is out of range)"},
      {ChartWithHeader(R"("RelativeAudioPath": 3)"),
       R"(line 1, column 34: "RelativeAudioPath" should be a string, not a number)"},
      {ChartWithHeader(R"("BackgroundTheme": 7)"),
       R"(line 1, column 33: "BackgroundTheme": 7 is not one of its values)"},
      {ChartWithHeader(R"("BackgroundTheme": [1])"),
       R"(line 1, column 32: "BackgroundTheme" should be a number or a name, not an array)"},
      {ChartWithHeader(R"("Size": [1, 2, 3])"),
       R"(line 1, column 21: "Size" should hold two numbers, not 3)"},
      {R"({"MainQv": [], "TrackQv": []})",
       R"(line 1, column 12: "MainQv" should be an object, not an array)"},
      {R"({"MainQv": {}, "TrackQv": {}})",
       R"(line 1, column 27: "TrackQv" should be an array, not an object)"},
      {R"({"MainQv": {}, "TrackQv": [{"NoteList": [{"MasterNote": x}]}]})",
       R"(line 1, column 57: "MasterNote" should be an object, not an invalid value)"},
      {R"({"MainQv": {}, "TrackQv": null})",
       R"(argument missing: trackQv (the chart has no "TrackQv" track list))", false},
      {ChartWithNote(R"("IsHoldBody": 1)"),
       R"(line 1, column 90: "IsHoldBody" should be true or false, not a number)"},
      {ChartWithNote(R"("JudgeTime": null)"),
       R"(line 1, column 89: "JudgeTime" should be a number, not null)"},
      {ChartWithNote(R"("Type": "Banana")"),
       R"(line 1, column 84: "Type": "Banana" is not one of its names)"},
      {ChartWithNote(R"("EventValue": {"Bogus": 1})"),
       R"(line 1, column 100: "EventValue": "Bogus" is not an event name)", false},
      {ChartWithNote(R"("TimeFloat": {"FlexibleFloats": [7]})"),
       R"(line 1, column 109: "FlexibleFloats" should be an object, not a number)", false},
  };
  for (const auto& [text, expected, alsoForPlay] : cases) {
    for (bool forPlay : {false, true}) {
      // Three texts are no problem for play: it accepts a null track list, and it does not read
      // event values or time animations.
      if (forPlay && !alsoForPlay) continue;
      const ChartParseResult r = forPlay ? QvTqv::ParseForPlay(text) : QvTqv::ParseJson(text);
      // Takes the error of a failed read or the first skipped member of a successful one. The
      // placeholder makes an unexpectedly clean read show up as a readable mismatch instead of
      // indexing an empty list.
      const std::string got =
          r ? (r.recovered.empty() ? "(nothing)" : r.recovered[0].ToString()) : r.error->ToString();
      EXPECT_EQ(got, expected) << (forPlay ? "play: " : "full: ") << text;
    }
  }
}

// A member given twice: single values and records take the last, lists (and
// a note's time animation and event values) add up. A null header or track
// list reads as absent, a null list of timing points changes nothing. Both
// walks keep to this, for both readers.
TEST(ChartParse, RepeatedAndNullMembersFollowTheirRules) {
  // Opens the chart up to the inside of a note group, leaving the brackets to be closed by the
  // text appended to it. ChartWithNote cannot be used there, since it opens `MasterNote` itself
  // and the case needs two of them.
  const std::string group = R"({"MainQv": {}, "TrackQv": [{"NoteList": [{)";
  struct Case {
    std::string text;
    // Told which reader ran, because for some texts the two are meant to end up with different
    // charts.
    std::function<bool(const QvTqv&, bool forPlay)> holds;
  };
  // Null does not mean the same for every list. With `TrackQv` it throws away what was gathered,
  // so tracks 1, null, 2 leave only track 2. With `TimingPoints` the earlier point stays. With
  // `JudgedDeviation` the full reader goes back to absent, while play falls back to an empty list.
  const Case cases[] = {
      {R"({"MainQv": {"MapAuthor": "a", "Speed": 2}, "MainQv": {"Artist": "b"}, "TrackQv": []})",
       [](const QvTqv& m, bool) {
         // The second header replaces the first entirely instead of merging with it: the author is
         // gone and Speed is back at 0, although the second header mentions neither.
         return !m.MainQv.MapAuthor && m.MainQv.Artist == "b" && m.MainQv.Speed == 0;
       }},
      {R"({"MainQv": {}, "TrackQv": [{"TrackKeyNum": 1}], "TrackQv": [{"TrackKeyNum": 2}]})",
       [](const QvTqv& m, bool) { return m.TrackQv.size() == 2 && m.TrackQv[1].TrackKeyNum == 2; }},
      {R"({"MainQv": {}, "TrackQv": [{"TrackKeyNum": 1}], "TrackQv": null,)"
       R"( "TrackQv": [{"TrackKeyNum": 2}]})",
       [](const QvTqv& m, bool) { return m.TrackQv.size() == 1 && m.TrackQv[0].TrackKeyNum == 2; }},
      {R"({"MainQv": {}, "TrackQv": [], "TimingPoints": [{"Bpm": 90}], "TimingPoints": null})",
       [](const QvTqv& m, bool forPlay) {
         return forPlay ? m.TimingPoints.empty()
                        : m.TimingPoints.size() == 1 && m.TimingPoints[0].Bpm == 90;
       }},
      {R"({"MainQv": {}, "TrackQv": [], "JudgedDeviation": [1], "JudgedDeviation": [2]})",
       [](const QvTqv& m, bool) {
         return m.JudgedDeviation == std::vector<int32_t>{1, 2};
       }},
      {R"({"MainQv": {}, "TrackQv": [], "JudgedDeviation": [1], "JudgedDeviation": null})",
       [](const QvTqv& m, bool forPlay) {
         // Gameplay always has a list to record into.
         return forPlay ? m.JudgedDeviation == std::vector<int32_t>{} : !m.JudgedDeviation;
       }},
      {group +
           R"("MasterNote": {"JudgeTime": 1, "ClipNum": 3}, "MasterNote": {"JudgeTime": 2}}]}]})",
       [](const QvTqv& m, bool) {
         const Note_QV& n = m.TrackQv[0].NoteList[0].MasterNote;
         // ClipNum was 3 in the first record; 0 shows that the second started from defaults.
         return n.JudgeTime == 2 && n.ClipNum == 0;
       }},
      {ChartWithNote(R"("TimeFloat": {"FlexibleFloats": [{"EndTime": 1}]},)"
                     R"( "TimeFloat": {"FlexibleFloats": [{"EndTime": 2}]},)"
                     R"( "EventValue": {"Activate": 1}, "EventValue": {"Score": 2})"),
       [](const QvTqv& m, bool forPlay) {
         const Note_QV& n = m.TrackQv[0].NoteList[0].MasterNote;
         // Play skips both members however often they appear.
         if (forPlay) return n.TimeFloat.FlexibleFloats.empty() && n.EventValue.empty();
         return n.TimeFloat.FlexibleFloats.size() == 2 &&
                n.TimeFloat.FlexibleFloats[1].EndTime() == 2 && n.EventValue.size() == 2;
       }},
  };
  for (const Case& c : cases) {
    for (bool forPlay : {false, true}) {
      for (bool fast : {true, false}) {
        // Calls the reader directly because the public entry points don't let the caller pick the
        // walk. All four combinations of reader and walk must agree with the case.
        const ChartParseResult r = ChartReader::Read(c.text, forPlay, fast);
        const std::string where =
            std::string(forPlay ? "play" : "full") + (fast ? ", fast: " : ", careful: ") + c.text;
        ASSERT_TRUE(r) << where << ": " << r.error->ToString();
        EXPECT_TRUE(r.recovered.empty()) << where;
        EXPECT_TRUE(c.holds(*r.map, forPlay)) << where;
      }
    }
  }
  // Absent once nulled: the full reader asks for the header again.
  EXPECT_NE(QvTqv::ParseJson(R"({"MainQv": {}, "MainQv": null, "TrackQv": []})")
                .error->message.find("mainQv"),
            std::string::npos);
}

TEST(ChartParse, FilesThatCannotBeOpenedFailCleanly) {
  // The second path is the chart directory itself. It exists, so a check for existence alone would
  // not be enough to refuse it.
  for (const fs::path& p : {Charts / "no_such_chart.json", Charts}) {
    const ChartParseResult r = QvTqv::Parse(p);
    EXPECT_FALSE(r) << p;
    ASSERT_TRUE(r.error.has_value());
    // The path has to be in the message, since there is no line or column to tell the reader of a
    // log which chart was meant.
    EXPECT_NE(r.error->message.find(p.string()), std::string::npos) << r.error->message;
  }
}

TEST(ChartParse, ByteOrderMarksChooseTheEncoding) {
  const std::string json = R"({"MainQv": {"MapAuthor": "譜 \u00e9"}, "TrackQv": []})";
  // The process id keeps test runs that overlap on one machine out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("qv_chart_bom_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Re-encodes `json` from UTF-8 to UTF-16 in the requested byte order and puts the matching mark
  // in front.
  auto utf16 = [&](bool bigEndian) {
    std::u16string wide;
    // The test text is ASCII apart from one CJK character.
    for (size_t i = 0; i < json.size();) {
      const auto c = static_cast<unsigned char>(json[i]);
      if (c < 0x80) {
        wide += static_cast<char16_t>(c);
        ++i;
      } else {
        // Joins the payload bits of a three-byte sequence, 4 + 6 + 6. For 譜 the bytes E8 AD 9C
        // give 8000 + B40 + 1C = 8B5C in hex. Every byte from 80 up is taken as the start of such
        // a sequence, so a two-byte or four-byte character added to `json` would come out wrong.
        wide += static_cast<char16_t>(((c & 0x0F) << 12) | ((json[i + 1] & 0x3F) << 6) |
                                      (json[i + 2] & 0x3F));
        i += 3;
      }
    }
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t w : wide) {
      // Split by shifting, so the output does not depend on the byte order of the machine running
      // the test: 8B5C is written as 8B 5C for big-endian and 5C 8B for little-endian.
      const char hi = static_cast<char>(w >> 8), lo = static_cast<char>(w & 0xFF);
      bytes += bigEndian ? hi : lo;
      bytes += bigEndian ? lo : hi;
    }
    return bytes;
  };
  const std::pair<const char*, std::string> files[] = {{"utf8.json", "\xEF\xBB\xBF" + json},
                                                       {"utf16le.json", utf16(false)},
                                                       {"utf16be.json", utf16(true)}};
  for (const auto& [name, bytes] : files) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Parse opens the file. Binary mode keeps the bytes from being translated.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    const ChartParseResult r = QvTqv::Parse(dir / name);
    ASSERT_TRUE(r) << name << ": " << r.error->ToString();
    EXPECT_EQ(r.map->MainQv.MapAuthor, "譜 é") << name;
    // The game and `play` read the same bytes by the same rule.
    EXPECT_TRUE(QvTqv::ParseForPlay(bytes)) << name;
    EXPECT_TRUE(QvTqv::ParseJson(bytes)) << name;
  }
  // One mark is the encoding; a second is text before the chart, for
  // every reader alike.
  for (const std::string& twice :
       {"\xEF\xBB\xBF\xEF\xBB\xBF" + json, utf16(false).substr(0, 2) + utf16(false)}) {
    std::ofstream(dir / "twice.json", std::ios::binary) << twice;
    EXPECT_FALSE(QvTqv::Parse(dir / "twice.json"));
    EXPECT_FALSE(QvTqv::ParseForPlay(twice));
    EXPECT_FALSE(QvTqv::ParseJson(twice));
  }
  fs::remove_all(dir);
}

// Deep nesting is refused before any walk could recurse that far, by both
// readers and both walks, with the place where the limit is passed; a chart
// as deep as the limit still reads.
TEST(ChartParse, NestingPastTheLimitIsRefusedWithItsPlace) {
  // The brackets start at column 26 of the second line. Their number is `depth`, to which the
  // chart's own outer object adds one level.
  auto nested = [](size_t depth) {
    return "{\"MainQv\": {},\n \"TrackQv\": [], \"Extra\": " + std::string(depth, '[') +
           std::string(depth, ']') + "}";
  };
  for (bool forPlay : {false, true}) {
    for (bool fast : {true, false}) {
      // The report is the same for every depth because it names the place where the limit is
      // passed, not the deepest point. The outer object is level 1, so bracket 63 reaches level 64
      // and bracket 64, at column 26 + 63 = 89, is one too many.
      for (size_t depth : {64u, 1100u, 100000u}) {
        const ChartParseResult r = ChartReader::Read(nested(depth), forPlay, fast);
        EXPECT_FALSE(r) << depth;
        ASSERT_TRUE(r.error) << depth;
        EXPECT_EQ(r.error->ToString(),
                  "line 2, column 89: nested too deep: a chart holds at most 64 levels of arrays "
                  "and objects")
            << depth;
      }
      // With the outer object, 63 brackets make exactly 64 levels, the deepest chart allowed.
      EXPECT_TRUE(ChartReader::Read(nested(63), forPlay, fast)) << forPlay << fast;
    }
  }
  // Brackets inside strings do not count.
  EXPECT_TRUE(QvTqv::ParseJson(R"({"MainQv": {"MapAuthor": ")" + std::string(5000, '[') +
                               R"("}, "TrackQv": []})"));
}

// The two walks read every number alike, also those whose exponent runs on
// for dozens of digits; a number no double holds is refused by both.
TEST(ChartParse, BothWalksReadNumbersWithLongExponentsAlike) {
  // Each number with whether it should read at all. The exponents have too many digits for an
  // ordinary integer, so neither their length nor an overflowed value may decide the outcome: a
  // zero mantissa stays 0 under a huge exponent, a huge negative exponent gives 0, and leading
  // zeros change nothing, so the third is -2.5e-1 and the last is 1e400 again.
  const std::pair<const char*, bool> cases[] = {
      {"1e-0511111111111111111111111111111111", true},
      {"0.000000E000000000000000000000000000006367902", true},
      {"-2.5e-00000000000000000000000000000000000001", true},
      {"1e400", false},
      {"1e0000000000000000000000000000000000000400", false},
  };
  for (const auto& [number, reads] : cases) {
    const std::string text = ChartWithHeader(std::string("\"TimeOffset\": ") + number);
    for (bool forPlay : {false, true}) {
      for (bool fast : {true, false}) {
        const ChartParseResult r = ChartReader::Read(text, forPlay, fast);
        EXPECT_EQ(bool(r), reads) << number << (fast ? " fast" : " positions");
        // The expected value is picked by the number's text: -2.5e-1 is -0.25, and the other
        // readable cases are 0.
        if (r && std::string(number).rfind("-2.5", 0) == 0)
          EXPECT_EQ(r.map->MainQv.TimeOffset, -0.25f);
        else if (r)
          EXPECT_EQ(r.map->MainQv.TimeOffset, 0.0f);
      }
    }
  }
}

// A number no float holds still reads (as an infinity or zero, as it
// always did) but the author is told, with the member and its place.
TEST(ChartParse, NumbersOutsideTheFloatRangeAreWarnings) {
  // All four numbers fit a double. 1e39 and -1e300 exceed the float maximum of about 3.4e38, and
  // 1e-50 lies below the smallest subnormal float, about 1.4e-45. The fourth, 1e-30, is the
  // control that must not be reported.
  const std::string text =
      "{\"MainQv\": {\"Speed\": 1e39, \"TimeOffset\": -1e300},\n \"TrackQv\": [{\"NoteList\": "
      "[{\"MasterNote\": {\"JudgeTime\": 1e-50, \"VisibleNoteLength\": 1e-30}}]}]}";
  for (bool forPlay : {false, true}) {
    for (bool fast : {true, false}) {
      const ChartParseResult r = ChartReader::Read(text, forPlay, fast);
      ASSERT_TRUE(r) << r.error->ToString();
      // A range notice is not a skipped member: the value is stored, so it belongs in `warnings`
      // and `recovered` stays empty.
      EXPECT_TRUE(r.recovered.empty());
      EXPECT_EQ(r.map->MainQv.Speed, std::numeric_limits<float>::infinity());
      EXPECT_EQ(r.map->MainQv.TimeOffset, -std::numeric_limits<float>::infinity());
      EXPECT_EQ(OnlyNote(r).JudgeTime, 0.0f);
      EXPECT_EQ(OnlyNote(r).VisibleNoteLength, 1e-30f);  // small, but a float
      // Comparing the whole list checks the count and the order as well as the words. The messages
      // print the parsed value, so 1e39 in the chart is quoted as 1e+39.
      std::vector<std::string> said;
      for (const ChartError& e : r.warnings) said.push_back(e.ToString());
      const std::vector<std::string> expected = {
          "line 1, column 22: \"Speed\": 1e+39 is outside the range of a float and reads as "
          "Infinity",
          "line 1, column 42: \"TimeOffset\": -1e+300 is outside the range of a float and reads "
          "as -Infinity",
          "line 2, column 57: \"JudgeTime\": 1e-50 is outside the range of a float and reads as 0"};
      EXPECT_EQ(said, expected);
    }
  }
}

// The largest floats are written in their shortest form, 3.4028235e+38,
// which as a double lies just above the float maximum but rounds to it: it
// must read back as itself, silently, not as an infinity.
TEST(ChartParse, TheLargestFloatsReadBackAsThemselves) {
  const float max = std::numeric_limits<float>::max();
  QvTqv map = QvTqv::MakeNew("", "song.ogg");
  map.MainQv.Speed = max;
  map.MainQv.TimeOffset = -max;
  const std::string written = map.Save();
  // Guards the premise of the test: if the writer spelled the maximum in some other way, reading
  // it back would no longer exercise the rounding.
  ASSERT_NE(written.find("3.4028235e+38"), std::string::npos) << written;
  // Up to the halfway point to the next power of two a number rounds to
  // the maximum; from there on it is an infinity.
  const struct {
    const char* number;
    float reads;
    bool warned;
  } cases[] = {
      {"3.4028235e38", max, false},
      {"-3.4028235677973362e38", -max, false},
      {"3.4028235677973366e38", std::numeric_limits<float>::infinity(), true},
      {"3.5e38", std::numeric_limits<float>::infinity(), true},
  };
  for (bool forPlay : {false, true}) {
    for (bool fast : {true, false}) {
      const ChartParseResult back = ChartReader::Read(written, forPlay, fast);
      ASSERT_TRUE(back) << back.error->ToString();
      // The message indexes the list only if the check has failed, and then there is at least one
      // entry.
      EXPECT_TRUE(back.warnings.empty()) << back.warnings[0].ToString();
      EXPECT_EQ(back.map->MainQv.Speed, max);
      EXPECT_EQ(back.map->MainQv.TimeOffset, -max);
      for (const auto& c : cases) {
        const ChartParseResult r =
            ChartReader::Read(ChartWithHeader(std::string("\"Speed\": ") + c.number), forPlay, fast);
        ASSERT_TRUE(r) << c.number;
        EXPECT_EQ(r.map->MainQv.Speed, c.reads) << c.number;
        EXPECT_EQ(r.warnings.empty(), !c.warned) << c.number << (fast ? " fast" : " positions");
      }
    }
  }
}

TEST(ChartParse, WithFolderInfoResolvesTheAudio) {
  const ChartParseResult r = QvTqv::ParseWithFolderInfo(Charts / "full_chart.json");
  ASSERT_TRUE(r);
  // The folder is not part of the chart text; it comes from the path the chart was read from, and
  // the two paths below are built on it.
  EXPECT_EQ(r.map->MainQv.MapSetFolder, Charts.string());
  EXPECT_EQ(r.map->MainQv.AbsoluteAudioPath(), (Charts / "audio/song.ogg").string());
  EXPECT_EQ(r.map->MainQv.AudioPathUri(),
            "file://" + (Charts / "audio/song.ogg").lexically_normal().string());

  // Built by hand, because the path rules need only the folder and the relative path and no file
  // on disk.
  MainCommander_QV h;
  h.MapSetFolder = "/sets/My Song";
  // `#` would begin the fragment of a URI and cut the file name short, so it is escaped as %23,
  // like the space in the folder as %20.
  h.RelativeAudioPath = "a#1.ogg";
  EXPECT_EQ(h.AudioPathUri(), "file:///sets/My%20Song/a%231.ogg");
  h.RelativeAudioPath = "/elsewhere/b.ogg";
  // An absolute path replaces the folder instead of being appended to it. The plain path is still
  // returned, while the URI for the same value comes back empty.
  EXPECT_EQ(h.AbsoluteAudioPath(), "/elsewhere/b.ogg");
  // The chart names its song; it may not name a file outside its set.
  EXPECT_EQ(h.AudioPathUri(), "");
  // A relative path can leave the set too: from /sets/My Song this one leads to /sets/other
  // set/b.ogg.
  h.RelativeAudioPath = "../other set/b.ogg";
  EXPECT_EQ(h.AudioPathUri(), "");
}

TEST(ChartParseForPlay, TakesOnlyWhatGameplayNeeds) {
  const std::string text = ReadBytes(Charts / "full_chart.json");
  // Both readers get the same bytes, so the header and the deviations can be compared directly and
  // every difference is one the play reader makes on purpose.
  const ChartParseResult full = QvTqv::ParseJson(text);
  const ChartParseResult play = QvTqv::ParseForPlay(text);
  ASSERT_TRUE(full);
  ASSERT_TRUE(play) << play.error->ToString();
  EXPECT_EQ(play.map->MainQv, full.map->MainQv);
  EXPECT_TRUE(play.map->TimingPoints.empty());
  EXPECT_EQ(play.map->JudgedDeviation, full.map->JudgedDeviation);
  const Note_QV& note = play.map->TrackQv.at(0).NoteList.at(0).MasterNote;
  EXPECT_TRUE(note.EventValue.empty());  // written with {"GlobalValueChange": 30.0}
  EXPECT_TRUE(note.TimeFloat.FlexibleFloats.empty());
  EXPECT_EQ(note.JudgeTime, 1.25f);
  EXPECT_EQ(note.Type, NoteType::Hold);
  EXPECT_EQ(note.ClipNum, 2);
  EXPECT_EQ(play.map->TrackQv.at(0).NoteList.at(0).UnrealNotes.at(0).IsHoldBody, true);
}

TEST(ChartParseForPlay, StartsFromAnEmptyChartAndReadsThemesEitherWay) {
  // The full reader needs both a header and a track list; play accepts neither being there and
  // supplies an empty deviation list instead of an absent one.
  const ChartParseResult empty = QvTqv::ParseForPlay("{}");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty.map->TrackQv.empty());
  EXPECT_EQ(empty.map->JudgedDeviation, std::vector<int32_t>{});

  for (const char* theme : {R"("Dark")", "1"}) {
    const ChartParseResult r =
        QvTqv::ParseForPlay(std::string(R"({"MainQv": {"JudgementTheme": )") + theme + "}}");
    ASSERT_TRUE(r) << theme;
    EXPECT_EQ(r.map->MainQv.JudgementTheme, ThemeType::Dark) << theme;
  }
  // Leniency about missing members does not extend to bad ones: an unknown theme still stops the
  // load.
  EXPECT_FALSE(QvTqv::ParseForPlay(R"({"MainQv": {"JudgementTheme": 7}})"));
}

// Gameplay reads with the same rules for bad values: a note loses the member,
// anything else stops the load with a message for the player's log.
TEST(ChartParseForPlay, BadValuesFollowTheFullReadersRules) {
  // The good JudgeTime follows the bad Type, so it also shows that play carries on correctly after
  // skipping a member.
  const ChartParseResult note =
      QvTqv::ParseForPlay(ChartWithNote(R"("Type": "Banana", "JudgeTime": 3)"));
  ASSERT_TRUE(note);
  EXPECT_EQ(OnlyNote(note).Type, NoteType::Tap);
  EXPECT_EQ(OnlyNote(note).JudgeTime, 3.0f);
  EXPECT_EQ(note.recovered.size(), 1u);
  // Members the play reader does not take may hold anything, as long as it is JSON.
  EXPECT_TRUE(QvTqv::ParseForPlay(ChartWithNote(R"("EventValue": "x", "TimeFloat": [1])")));
  const ChartParseResult header = QvTqv::ParseForPlay(R"({"MainQv": {"TimeOffset": "late"}})");
  ASSERT_FALSE(header);
  EXPECT_TRUE(header.error->hasPosition);
}

TEST(ChartSave, NonFiniteFloatsSurviveARoundTrip) {
  QvTqv map = QvTqv::MakeNew("", "a.ogg");
  // JSON has no number for NaN or the infinities, so the writer stores them as strings and the
  // reader has to accept those strings where it otherwise wants a number.
  map.MainQv.TimeOffset = std::nanf("");
  map.MainQv.Speed = INFINITY;
  map.MainQv.NeregolDreamLevel = -INFINITY;
  const std::string text = map.Save();
  EXPECT_NE(text.find(R"("TimeOffset": "NaN")"), std::string::npos);
  const ChartParseResult r = QvTqv::ParseJson(text);
  ASSERT_TRUE(r) << r.error->ToString();
  // NaN is not equal to itself, so equality would fail even after a perfect round trip. The
  // comparison of saved text below avoids the same problem.
  EXPECT_TRUE(std::isnan(r.map->MainQv.TimeOffset));
  EXPECT_EQ(r.map->MainQv.Speed, INFINITY);
  EXPECT_EQ(r.map->MainQv.NeregolDreamLevel, -INFINITY);
  EXPECT_EQ(r.map->Save(), text);
  // A number beyond float range reads as infinity and writes back readable.
  const ChartParseResult big = QvTqv::ParseJson(R"({"MainQv": {"Speed": 1e39}, "TrackQv": []})");
  ASSERT_TRUE(big);
  EXPECT_EQ(big.map->MainQv.Speed, INFINITY);
}

// Damaged charts (bytes changed, dropped or doubled) never crash a reader,
// and whatever a reader accepts is written back as a chart that reads again.
TEST(ChartParse, DamagedChartsFailCleanlyOrRoundTrip) {
  const std::string original = ReadBytes(Charts / "full_chart.json");
  // Chosen to hit the grammar: brackets, separators, digits and letters of the JSON words, plus a
  // backslash, a control character and the first byte of a two-byte UTF-8 sequence.
  const char alphabet[] = "{}[]\":,0123456789.-eE nultrfas\\\x01\xC3";
  // The fixed seed gives the same 3000 damaged charts on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    std::string text = original;
    for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
      // Needs a non-empty text. At most three edits remove at most 8 bytes each, 24 in all, far
      // less than the chart holds.
      const size_t at = rng() % text.size();
      switch (rng() % 3) {
        // One less than the array size, so the terminating zero is not among the replacements.
        case 0: text[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
        case 1: text.erase(at, 1 + rng() % 8); break;
        default: text.insert(at, text.substr(at, 1 + rng() % 8)); break;
      }
    }
    for (bool forPlay : {false, true}) {
      const ChartParseResult r = forPlay ? QvTqv::ParseForPlay(text) : QvTqv::ParseJson(text);
      if (!r) {
        ASSERT_TRUE(r.error.has_value());
        EXPECT_FALSE(r.error->message.empty());
        continue;
      }
      const std::string saved = r.map->Save();
      // Read back with the full reader even when play produced the map, since it is the stricter
      // one about the header and track list. Save must therefore write both, even for a chart that
      // had neither.
      const ChartParseResult again = QvTqv::ParseJson(saved);
      ASSERT_TRUE(again) << again.error->ToString() << "\n" << text;
      // Compared with the first saved text, not with the damaged input, because the first read may
      // have dropped members or replaced them with defaults. After one save the text must be
      // stable.
      EXPECT_EQ(again.map->Save(), saved);
    }
  }
}

TEST(ChartFileWrite, ReplacesAtomicallyAndLeavesNoTemporaryFiles) {
  const fs::path dir = fs::temp_directory_path() / ("qv_chart_write_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path target = dir / "chart.json";
  std::string error;
  ASSERT_TRUE(ChartFile::WriteAtomically(target, "first", error)) << error;
  // The second write meets an existing file, so it tests replacement and not just creation.
  ASSERT_TRUE(ChartFile::WriteAtomically(target, "second", error)) << error;
  EXPECT_EQ(ReadBytes(target), "second");
  // Directory iteration leaves out the dot entries, so a count of 1 means the chart is alone and
  // no temporary file stayed behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  // The parent folder does not exist and is not created on the way; the call returns false and
  // explains itself through `error`.
  EXPECT_FALSE(ChartFile::WriteAtomically(dir / "missing" / "chart.json", "x", error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(dir);
}

}  // namespace
