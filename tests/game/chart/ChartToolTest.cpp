/*
 * Runs ChartTool::Run inside the test process with argument lists like those of a command line.
 * Each test judges a command by its exit code, by what it printed to the two captured streams and
 * by the bytes it left on disk. Exit code 0 means done, 1 means the input or output was refused,
 * and 2 means the arguments themselves were wrong. Files a test writes go into a scratch directory
 * that lasts for one test, while reference charts are read from the fixtures.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/chart/ChartTool.h"
#include "game/chart/QvTqv.h"

#include "tests/game/chart/ChartFixtures.h"

using namespace Map;
namespace fs = std::filesystem;

namespace {

using chart_test::Charts;
using chart_test::ReadBytes;

class ChartToolTest : public ::testing::Test {
protected:
  // The process id keeps test processes that run side by side apart. Tests within one process
  // reuse the same name, so they rely on TearDown having emptied it; the file count in the fmt
  // test depends on that.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qv_chart_tool_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Both streams are emptied first, so they hold the output of the latest call only. Check out_
  // and err_ before calling Run again.
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return ChartTool::Run(args, out_, err_);
  }
  fs::path Write(const std::string& name, const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed out. Binary mode keeps the newlines as given.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(ChartToolTest, CheckSummarisesTheChart) {
  ASSERT_EQ(Run({"check", (Charts / "full_chart.json").string()}), 0) << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("tracks: 2\n"), std::string::npos) << out;
  // The total counts master notes only: one Hold and one Select make 2, and the follower has a
  // line of its own below.
  EXPECT_NE(out.find("notes: 2 (Tap 0, Flick 0, Slick 0, Hold 1, Drag 0, Select 1)"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("follower notes: 1\n"), std::string::npos) << out;
  // Duration is the span between the first and the last note: 100000 - 1.25 = 99998.75, printed as
  // 99998.8.
  EXPECT_NE(out.find("duration: 99998.8 s (first note at 1.25 s, last at 100000 s)"),
            std::string::npos)
      << out;
}

TEST_F(ChartToolTest, CheckReportsTheErrorWithItsPosition) {
  const fs::path bad = Write("bad.json", "{\n  \"MainQv\": {\"Speed\": []},\n  \"TrackQv\": []\n}");
  EXPECT_EQ(Run({"check", bad.string()}), 1);
  // Line and column count from 1 and point at the offending value, not at its key: on the second
  // line the opening bracket of the array is character 23.
  EXPECT_NE(err_.str().find(bad.string() + ":2:23: error: \"Speed\" should be a number"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(Run({"check", (dir_ / "missing.json").string()}), 1);
  EXPECT_NE(err_.str().find("cannot open"), std::string::npos) << err_.str();
}

TEST_F(ChartToolTest, FmtRewritesAtomicallyAndNeverTouchesABrokenInput) {
  const std::string original = ReadBytes(Charts / "full_chart.json");
  // Same chart, squeezed onto one line: fmt gives the canonical text back.
  std::string squeezed;
  // Just the newlines go; the indentation stays behind as runs of spaces inside the line.
  for (char c : original)
    if (c != '\n') squeezed += c;
  const fs::path in = Write("in.json", squeezed);
  const fs::path out = dir_ / "out.json";
  ASSERT_EQ(Run({"fmt", in.string(), "-o", out.string()}), 0) << err_.str();
  // Byte equality works because the fixture is itself in canonical form.
  EXPECT_EQ(ReadBytes(out), original);
  ASSERT_EQ(Run({"fmt", in.string(), "-o", in.string()}), 0) << err_.str();  // in place
  EXPECT_EQ(ReadBytes(in), original);

  ASSERT_EQ(Run({"fmt", out.string()}), 0);
  // Without -o the chart goes to the output stream with a closing newline, which the file form
  // does not get.
  EXPECT_EQ(out_.str(), original + "\n");

  const fs::path broken = Write("broken.json", "{\"MainQv\": {}, \"TrackQv\": [");
  // The array is never closed, so parsing fails. Neither the input named as its own output nor an
  // older good output may change.
  EXPECT_EQ(Run({"fmt", broken.string(), "-o", broken.string()}), 1);
  EXPECT_EQ(ReadBytes(broken), "{\"MainQv\": {}, \"TrackQv\": [");
  EXPECT_EQ(Run({"fmt", broken.string(), "-o", out.string()}), 1);
  EXPECT_EQ(ReadBytes(out), original);
  // The three are in.json, out.json and broken.json; a leftover from either the successful or the
  // failed writes would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
            3);  // no temporary left
}

TEST_F(ChartToolTest, FmtRefusesToDropUnreadableNoteMembersUnlessAsked) {
  const std::string text =
      R"({"MainQv": {}, "TrackQv": [{"NoteList": [{"MasterNote": {"Type": "Banana", "JudgeTime": 2}}]}]})";
  const fs::path in = Write("in.json", text);
  // The JSON is well formed but "Banana" is no note type. The reader can go on without that
  // member, yet writing the result would lose it, so fmt stops with a warning and leaves the file
  // alone.
  EXPECT_EQ(Run({"fmt", in.string(), "-o", in.string()}), 1);
  EXPECT_NE(err_.str().find("warning: \"Type\""), std::string::npos) << err_.str();
  EXPECT_EQ(ReadBytes(in), text);
  ASSERT_EQ(Run({"fmt", in.string(), "-o", in.string(), "--drop-bad"}), 0) << err_.str();
  const ChartParseResult r = QvTqv::Parse(in);
  ASSERT_TRUE(r);
  // Nothing needed recovering this time, so the bad member is gone from the file, while its
  // readable neighbour JudgeTime is still there.
  EXPECT_TRUE(r.recovered.empty());
  EXPECT_EQ(r.map->TrackQv[0].NoteList[0].MasterNote.JudgeTime, 2.0f);
}

TEST_F(ChartToolTest, NewWritesAnEmptyChartAndKeepsExistingFiles) {
  const fs::path out = dir_ / "chart.json";
  ASSERT_EQ(Run({"new", "--audio", "song.ogg", "-o", out.string()}), 0) << err_.str();
  // The fixture holds the chart for this very audio name, so changing "song.ogg" here means
  // changing the fixture too.
  EXPECT_EQ(ReadBytes(out), ReadBytes(Charts / "new_chart.json"));
  // Text that is not a chart shows that the refusal rests on the file being there, not on what it
  // contains.
  std::ofstream(out) << "my chart";
  EXPECT_EQ(Run({"new", "--audio", "song.ogg", "-o", out.string()}), 1);
  EXPECT_EQ(ReadBytes(out), "my chart");
  EXPECT_EQ(Run({"new", "--audio", "song.ogg", "-o", out.string(), "--force"}), 0);
  EXPECT_EQ(ReadBytes(out), ReadBytes(Charts / "new_chart.json"));
}

TEST_F(ChartToolTest, UsageMistakesExitWithTwo) {
  // In order: no command, no input, an unknown command, one input too many, no audio option, an
  // audio option without its value, and an unknown option. The last gives 2 although the test
  // never creates "a".
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"check"},
                                             {"bogus"},
                                             {"fmt", "a", "b"},
                                             {"new"},
                                             {"new", "--audio"},
                                             {"check", "a", "--x"}}) {
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(err_.str().find("usage:"), std::string::npos);
  }
}

}  // namespace

// A Select note can never be taken by a touch, so check names each one with
// its line; followers, other members and text that merely says "Select" are
// not notes and stay quiet.
TEST_F(ChartToolTest, CheckWarnsAboutEverySelectNoteWithItsLine) {
  const fs::path chart = Write("select.json", R"({
  "MainQv": {"MapAuthor": "Select", "RelativeAudioPath": "a.ogg"},
  "TrackQv": [
    {"TrackKeyNum": 0, "NoteList": [
      {"MasterNote": {"JudgeTime": 1.5,
                      "Type": 5},
       "UnrealNotes": [{"Type": 5, "JudgeTime": 9.0}]},
      {"MasterNote": {"JudgeTime": 2.0, "Type": 0, "ClipNum": 5}},
      {"MasterNote": {"Type": "Select", "JudgeTime": 3.25}}
    ]},
    {"TrackKeyNum": 1, "NoteList": [
      {"MasterNote": {"JudgeTime": 4.0, "Type": 1}}
    ]}
  ]
})");
  ASSERT_EQ(Run({"check", chart.string()}), 0) << err_.str();
  const std::string err = err_.str();
  const std::string tail =
      " s cannot be hit in play: a touch never takes a Select note, so it always ends as a miss\n";
  // Comparing the whole error text also proves the order of the warnings and that the follower,
  // the ClipNum of 5 and the author called "Select" add none.
  EXPECT_EQ(err, chart.string() + ":6: warning: Select note at 1.5" + tail + chart.string() +
                     ":9: warning: Select note at 3.25" + tail)
      << err;
  EXPECT_NE(out_.str().find("Select 2)"), std::string::npos) << out_.str();

  // A chart without Select notes gets no warning at all.
  ASSERT_EQ(Run({"check", (Charts / "new_chart.json").string()}), 0) << err_.str();
  EXPECT_EQ(err_.str().find("Select note"), std::string::npos) << err_.str();
}
