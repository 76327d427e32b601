/*
 * Runs the built program through a shell, as a user would, and checks its exit codes, its messages
 * and what it leaves on disk. A Script collects mouse and key events on a growing clock; written
 * out as JSON, it drives a headless edit run. The chart, its autosave copy and the stored view are
 * then read back, and one saved chart is also played. Screen points come from At, which holds only
 * while the editor shows its first view.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/io/File.h"
#include "game/chart/QvTqv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs a command line and gives back what it printed and how it ended.
std::pair<int, std::string> Shell(const std::string& command, bool withLog = false) {
  // The error stream is either merged into the output, to read the editor's messages, or dropped,
  // so that nothing sent there can get into the JSON that the play run prints.
  std::string out;
  FILE* pipe = ::popen((command + (withLog ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (!pipe) return {-1, out};
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  const int status = ::pclose(pipe);
  return {WEXITSTATUS(status), out};
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// The editor at 1280 x 720 looks at the board with time 0 near the bottom:
// 72 pixels per world unit, 4 units per second, a position value of 20 per
// unit, so a chart time and a position give a screen point (origin bottom left).
struct Point {
  float x, y;
};
// Upwards 1 s is 288 pixels, sideways 25 position values are 90. At(0.5, -50) is 640 - 180 = 460
// across and 360 - 108 = 252 up; time 0 lies at 108, above the bottom edge.
Point At(float time, float position) {
  return {640 + 72 * (position * 0.05f), 360 + 72 * (4 * time - 3.5f)};
}

class Script {
public:
  nlohmann::json events = nlohmann::json::array();
  // Half a second without events goes before the first one. The helpers below stamp events with
  // the current t and only ever add to it, so the list stays in time order.
  double t = 0.5;
  void Move(Point p) { events.push_back({{"t", t}, {"x", p.x}, {"y", p.y}}); }
  void Button(bool down, Point p) {
    events.push_back({{"t", t}, {"button", 0}, {"down", down}, {"x", p.x}, {"y", p.y}});
  }
  void Key(const char* key, bool down) {
    events.push_back({{"t", t}, {"key", key}, {"down", down}});
  }
  void Click(Point p) {
    Move(p);
    t += 0.05;
    Button(true, p);
    t += 0.05;
    Button(false, p);
    t += 0.2;
  }
  void Press(const char* key) {
    Key(key, true);
    t += 0.05;
    Key(key, false);
    t += 0.1;
  }
  void Chord(const char* key) {
    Key("LeftControl", true);
    t += 0.05;
    Press(key);
    Key("LeftControl", false);
    t += 0.1;
  }
  void Drag(Point from, Point to) {
    Move(from);
    t += 0.05;
    Button(true, from);
    for (int i = 1; i <= 8; ++i) {
      t += 1.0 / 60;
      Move({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
    }
    t += 0.05;
    Button(false, to);
    t += 0.2;
  }
};

TEST(EditorEndToEnd, PlaceMoveDeleteUndoSaveThenTheChartPlaysToFullScore) {
  qv::testing::TempDir dir;
  const std::string set = dir / "data/StreamingAssets/QVO/Sketch";
  fs::create_directories(set);
  fs::copy_file(std::string(QV_ASSETS_DIR) + "/StreamingAssets/QVO/Demo/Demo.ogg",
                set + "/Sketch.ogg");
  // An empty chart for the song at 120 beats a minute: grid steps of 1/8 s.
  Map::QvTqv fresh = Map::QvTqv::MakeNew(set, "Sketch.ogg");
  fresh.TimingPoints = {{0.0f, 120.0f, 4.0f}};
  ASSERT_TRUE(qv::File::WriteAllText(set + "/Sketch.json", fresh.Save()));

  // A grid step of 1/8 s is 36 pixels high, so click offsets of up to 6 pixels are about 0.02 s,
  // far below half a step, and must snap back to the intended time. Sideways 3 pixels are less
  // than one position value.
  Script s;
  // Four notes, a little off the grid; the second a Flick (key 4), then back to Tap (key 2).
  s.Click({At(0.5f, -50).x + 3, At(0.5f, -50).y + 6});
  s.Press("Alpha4");
  s.Click({At(0.75f, -25).x - 2, At(0.75f, -25).y - 5});
  s.Press("Alpha2");
  s.Click({At(1.0f, 25).x + 3, At(1.0f, 25).y + 4});
  s.Click({At(1.25f, 50).x, At(1.25f, 50).y + 2});
  // The fourth moves up a quarter second and over by 25.
  s.Drag(At(1.25f, 50), {At(1.5f, 75).x - 2, At(1.5f, 75).y + 3});
  // The first is chosen and deleted, and the deletion undone.
  s.Click(At(0.5f, -50));
  // Undo has to take back the deletion alone: the expected notes below include both the first note
  // and the fourth at its moved place.
  s.Press("Delete");
  s.Chord("Z");
  s.Chord("S");
  const std::string input = dir / "input.json";
  ASSERT_TRUE(qv::File::WriteAllText(input, s.events.dump()));

  // The script's clock ends near 3.48 s; with the half second added that makes about 239 frames,
  // enough for the last key to be handled before the run ends.
  const int frames = static_cast<int>((s.t + 0.5) * 60);
  const auto [code, out] = Shell(std::string(QV_QUILLVERSE) + " edit Sketch --headless --frames " +
                                     std::to_string(frames) + " --input " + Quote(input) +
                                     " --data-dir " + Quote(dir / "data"),
                                 true);
  ASSERT_EQ(code, 0) << out;
  // The editor says what it did: the move, then the deletion really happened before the undo.
  const std::size_t moved = out.find("editor: Moved 1 note by +0.250 s and +25 in position.");
  const std::size_t deleted = out.find("editor: 1 note deleted.");
  const std::size_t undone = out.find("editor: Undone.");
  const std::size_t written = out.find("editor: Saved ");
  // Each message has to be found before the order is compared: npos is the largest value there is,
  // so a missing later message would pass as coming after.
  ASSERT_NE(moved, std::string::npos) << out;
  ASSERT_NE(deleted, std::string::npos) << out;
  ASSERT_NE(undone, std::string::npos) << out;
  ASSERT_NE(written, std::string::npos) << out;
  EXPECT_LT(moved, deleted);
  EXPECT_LT(deleted, undone);
  EXPECT_LT(undone, written);

  Map::ChartParseResult saved = Map::QvTqv::Parse(set + "/Sketch.json");
  ASSERT_TRUE(saved) << (saved.error ? saved.error->ToString() : "");
  // A note's position counts together with its track's own. Sorting the tuples, by time first,
  // makes the check independent of the order in the file.
  std::vector<std::tuple<float, float, Map::NoteType>> notes;
  for (const auto& track : saved.map->TrackQv)
    for (const auto& group : track.NoteList)
      notes.emplace_back(group.MasterNote.JudgeTime, group.MasterNote.TrackValue + track.TrackValue,
                         group.MasterNote.Type);
  std::sort(notes.begin(), notes.end());
  const std::vector<std::tuple<float, float, Map::NoteType>> expected = {
      {0.5f, -50.0f, Map::NoteType::Tap},
      {0.75f, -25.0f, Map::NoteType::Flick},
      {1.0f, 25.0f, Map::NoteType::Tap},
      {1.5f, 75.0f, Map::NoteType::Tap},
  };
  EXPECT_EQ(notes, expected);
  EXPECT_FALSE(fs::exists(set + "/Sketch.json.autosave")) << "saved: no crash copy is left";
  const auto view =
      qv::File::ReadAllText(dir / "data/StreamingAssets/EditorView/Sketch/Movement.json");
  ASSERT_TRUE(view) << "the view is kept for the next visit";
  const nlohmann::json v = nlohmann::json::parse(*view, nullptr, false);
  // The view that At counts on: 5 units above and below the middle make 720 / 10 = 72 pixels a
  // unit, with the middle 3.5 units up the board.
  EXPECT_FLOAT_EQ(v.value("y", 0.0f), 3.5f) << *view;
  EXPECT_FLOAT_EQ(v.value("orthographicSize", 0.0f), 5.0f) << *view;

  const auto [played, result] = Shell(std::string(QV_QUILLVERSE) + " play " +
                                      Quote(set + "/Sketch.json") + " --auto --headless --json");
  ASSERT_EQ(played, 0) << result;
  const nlohmann::json r = nlohmann::json::parse(result, nullptr, false);
  ASSERT_TRUE(r.is_object()) << result;
  EXPECT_EQ(r["score"], 1000000);
  EXPECT_EQ(r["noteSum"], 4);
}

TEST(EditorEndToEnd, UnsavedWorkSurvivesTheEditorClosingAndComesBackNextTime) {
  qv::testing::TempDir dir;
  const std::string set = dir / "data/StreamingAssets/QVO/Sketch";
  fs::create_directories(set);
  Map::QvTqv fresh = Map::QvTqv::MakeNew(set, "missing.ogg");
  fresh.TimingPoints = {{0.0f, 120.0f, 4.0f}};
  const std::string original = fresh.Save();
  ASSERT_TRUE(qv::File::WriteAllText(set + "/Sketch.json", original));
  Script s;
  s.Click(At(0.5f, 0));
  ASSERT_TRUE(qv::File::WriteAllText(dir / "input.json", s.events.dump()));
  const std::string edit =
      std::string(QV_QUILLVERSE) + " edit Sketch --headless --data-dir " + Quote(dir / "data");
  // The click is over at 0.6 s, well within the 60 frames, and no save key is pressed, so the note
  // can live on only in the autosave copy.
  ASSERT_EQ(Shell(edit + " --frames 60 --input " + Quote(dir / "input.json")).first, 0);
  EXPECT_EQ(qv::File::ReadAllText(set + "/Sketch.json"), original) << "nothing saved by itself";
  ASSERT_TRUE(fs::exists(set + "/Sketch.json.autosave"));
  Map::ChartParseResult copy = Map::QvTqv::Parse(set + "/Sketch.json.autosave");
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy.map->TrackQv.size(), 1u);
  ASSERT_EQ(copy.map->TrackQv[0].NoteList.size(), 1u);

  // Opened again and saved at once: the note from last time is in the chart.
  Script save;
  save.Chord("S");
  ASSERT_TRUE(qv::File::WriteAllText(dir / "save.json", save.events.dump()));
  ASSERT_EQ(Shell(edit + " --frames 60 --input " + Quote(dir / "save.json")).first, 0);
  // The second script places nothing: the one note found here can have come only from the copy,
  // and saving then has to remove that copy.
  Map::ChartParseResult saved = Map::QvTqv::Parse(set + "/Sketch.json");
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved.map->TrackQv.size(), 1u);
  ASSERT_EQ(saved.map->TrackQv[0].NoteList.size(), 1u);
  EXPECT_FLOAT_EQ(saved.map->TrackQv[0].NoteList[0].MasterNote.JudgeTime, 0.5f);
  EXPECT_FALSE(fs::exists(set + "/Sketch.json.autosave"));
}

// Exit code 1 answers a chart set that can't be opened, 2 answers arguments that don't go together
// or are out of range.
TEST(EditorEndToEnd, UnknownChartSetsAndBadArgumentsAreRefused) {
  qv::testing::TempDir dir;
  const std::string edit = std::string(QV_QUILLVERSE) + " edit";
  EXPECT_EQ(
      Shell(edit + " NoSuchSet --headless --frames 1 --data-dir " + Quote(dir / "data")).first, 1);
  EXPECT_EQ(
      Shell(edit + " no/such/set --headless --frames 1 --data-dir " + Quote(dir / "data")).first,
      1);
  EXPECT_EQ(Shell(edit + " --input x.json --data-dir " + Quote(dir / "data")).first, 2)
      << "scripted input needs a headless run";
  EXPECT_EQ(Shell(edit + " --frames 0").first, 2);
}

}  // namespace
