/*
 * Checks the parts of the editor that need no scene: the grid that times snap to, the document
 * that holds a chart with its undo steps and crash copy, and the folders chart sets live in. The
 * document is tested through a fixture with a new chart in a temporary folder. Notes are addressed
 * by track and index in time order, so an edit can make an earlier reference point at another
 * note, and the tests count their indices anew after each edit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "content/editor/BeatGrid.h"
#include "content/editor/ChartSets.h"
#include "content/editor/EditorDocument.h"
#include "engine/io/File.h"
#include "tests/support/TempDir.h"

using QV::Editor::BeatGrid;
using QV::Editor::ChartSets;
using QV::Editor::EditorDocument;
using QV::Editor::NoteRef;

namespace {

namespace fs = std::filesystem;

// The points are given out of order, and the grid has to cope. Rounding goes to the nearest step
// counted from the point in force: 0.07 / 0.125 = 0.56 gives one step, while 2.1 is 0.4 steps past
// 2 s and falls back to it. Times before the first point keep its steps: -0.3 is -2.4 steps, so
// -0.25.
TEST(BeatGrid, SnapsToTheStepsOfTheTempoInForce) {
  // 120 bpm from 0 (steps of 1/8 s at four a beat), 60 bpm from 2 s (1/4 s).
  BeatGrid grid({{2.0f, 60.0f, 3.0f}, {0.0f, 120.0f, 4.0f}}, 4);
  struct Case {
    float time, snapped;
  };
  for (const Case& c :
       {Case{0.06f, 0.0f}, Case{0.07f, 0.125f}, Case{1.3f, 1.25f}, Case{1.98f, 2.0f},
        Case{2.1f, 2.0f}, Case{2.2f, 2.25f}, Case{-0.3f, -0.25f}})
    EXPECT_FLOAT_EQ(grid.Snap(c.time), c.snapped) << c.time;
  EXPECT_FLOAT_EQ(grid.StepAt(1), 0.125f);
  EXPECT_FLOAT_EQ(grid.StepAt(3), 0.25f);
  grid.SetDivision(2);
  EXPECT_FLOAT_EQ(grid.Snap(0.2f), 0.25f);
}

TEST(BeatGrid, LinesMarkBeatsAndBarsAndStopAtATempoChange) {
  // At 120 bpm with two beats a bar and two steps a beat, steps are 0.25 s and bars 1 s; from 1 s
  // on, steps are 0.5 s. The line at 1 s comes once, as a bar, and the end of the asked range
  // counts as inside.
  BeatGrid grid({{0.0f, 120.0f, 2.0f}, {1.0f, 60.0f, 4.0f}}, 2);
  std::vector<BeatGrid::Line> lines;
  grid.Lines(0, 2, lines);
  std::vector<float> times;
  std::vector<int> kinds;  // 0 step, 1 beat, 2 bar
  for (const auto& l : lines) {
    times.push_back(l.time);
    kinds.push_back(l.bar ? 2 : l.beat ? 1 : 0);
  }
  EXPECT_EQ(times, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 1.5f, 2}));
  EXPECT_EQ(kinds, (std::vector<int>{2, 0, 1, 0, 2, 0, 1}));
  BeatGrid none({{0.0f, 0.0f, 4.0f}});
  EXPECT_FLOAT_EQ(none.StepAt(0), 0.25f) << "no usable tempo: one beat a second";
}

class DocumentTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto chart = std::make_shared<Map::QvTqv>(Map::QvTqv::MakeNew(dir.path(), "song.ogg"));
    doc = std::make_unique<EditorDocument>(chart, dir / "chart.json");
  }
  static Map::Note_QV At(float time, float value) {
    Map::Note_QV n;
    n.JudgeTime = time;
    n.TrackValue = value;
    return n;
  }
  std::vector<float> Times(int track = 0) {
    std::vector<float> out;
    // Taken in list order and not sorted, so comparing the result also checks the order the
    // document keeps.
    for (const auto& g : doc->chart()->TrackQv[track].NoteList)
      out.push_back(g.MasterNote.JudgeTime);
    return out;
  }
  qv::testing::TempDir dir;
  std::unique_ptr<EditorDocument> doc;
};

TEST_F(DocumentTest, NotesStayInTimeOrderAndTheFirstMakesATrack) {
  EXPECT_FALSE(doc->AddNote(1, At(1, 0)).track >= 0) << "no such track";
  const NoteRef a = doc->AddNote(0, At(2, 10));
  ASSERT_EQ(doc->chart()->TrackQv.size(), 1u);
  EXPECT_EQ(doc->chart()->TrackQv[0].TrackKeyNum, 0);
  doc->AddNote(0, At(1, 0));
  doc->AddNote(0, At(3, 0));
  EXPECT_EQ(Times(), (std::vector<float>{1, 2, 3}));
  // A NoteRef is a place, not a handle: the note at 2 s now stands at index 1, while a still says
  // 0.
  EXPECT_EQ(a, (NoteRef{0, 0})) << "where it went when added";
  // MoveNote takes the new time and position themselves, whereas MoveNotes in the next test adds
  // an offset. The note at 1 s goes to 5 s and becomes the last.
  const NoteRef moved = doc->MoveNote({0, 0}, 5, 20);
  EXPECT_EQ(moved, (NoteRef{0, 2}));
  EXPECT_EQ(Times(), (std::vector<float>{2, 3, 5}));
  EXPECT_FLOAT_EQ(doc->Find(moved)->TrackValue, 20);
  EXPECT_TRUE(doc->dirty());
}

TEST_F(DocumentTest, SeveralNotesMoveAndGoAsOneStepAndUndoRedoWalkTheSteps) {
  for (float t : {1.0f, 2.0f, 3.0f}) doc->AddNote(0, At(t, 0));
  const auto placed = doc->MoveNotes({{0, 0}, {0, 1}}, 1.5f, 5);
  EXPECT_EQ(Times(), (std::vector<float>{2.5f, 3, 3.5f}));
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_FLOAT_EQ(doc->Find(placed[0])->JudgeTime, 2.5f);
  EXPECT_FLOAT_EQ(doc->Find(placed[1])->JudgeTime, 3.5f);
  // The references mean the list as it was before the call, so their order and repeats don't
  // matter, and one that points nowhere is passed over: 3.5 and 2.5 go, counted once each.
  EXPECT_EQ(doc->DeleteNotes({{0, 2}, {0, 0}, {0, 2}, {5, 5}}), 2u);
  EXPECT_EQ(Times(), (std::vector<float>{3}));
  ASSERT_TRUE(doc->Undo());
  EXPECT_EQ(Times(), (std::vector<float>{2.5f, 3, 3.5f}));
  ASSERT_TRUE(doc->Undo());
  EXPECT_EQ(Times(), (std::vector<float>{1, 2, 3}));
  ASSERT_TRUE(doc->Redo());
  EXPECT_EQ(Times(), (std::vector<float>{2.5f, 3, 3.5f}));
  doc->AddNote(0, At(9, 0));
  EXPECT_FALSE(doc->canRedo()) << "a new change ends the redo line";
}

TEST_F(DocumentTest, TheTempoInForceChangesAsOneStepAndBadTemposAreRefused) {
  // Written straight into the chart, past the document, so no undo step is made and canUndo below
  // shows just what the refused tempos did.
  doc->chart()->TimingPoints = {{0.0f, 60.0f, 4.0f}, {10.0f, 90.0f, 4.0f}};
  EXPECT_FALSE(doc->SetTempo(5, 0));
  EXPECT_FALSE(doc->SetTempo(5, std::nanf("")));
  EXPECT_FALSE(doc->canUndo());
  // The point changed is the last one at or before the given time: 12 s picks the point at 10 s, 3
  // s the one at 0.
  ASSERT_TRUE(doc->SetTempo(12, 150));
  ASSERT_TRUE(doc->SetTempo(3, 120));
  EXPECT_FLOAT_EQ(doc->chart()->TimingPoints[0].Bpm, 120);
  EXPECT_FLOAT_EQ(doc->chart()->TimingPoints[1].Bpm, 150);
  ASSERT_TRUE(doc->Undo());
  EXPECT_FLOAT_EQ(doc->chart()->TimingPoints[0].Bpm, 60) << "undo brings the tempo back too";
}

TEST_F(DocumentTest, ItTellsWhichTracksAnEditChangedSoOnlyThoseAreRedrawn) {
  bool all = false;
  doc->TakeChangedTracks(&all);
  EXPECT_TRUE(all) << "at first everything is new";
  doc->AddNote(0, At(1, 0));
  doc->TakeChangedTracks(&all);
  EXPECT_TRUE(all) << "the first note made a track";
  doc->AddTrack(50);
  doc->AddNote(1, At(2, 0));
  // Taking the changes also clears them, so the next call reports just the move and the deletion.
  doc->TakeChangedTracks(&all);
  doc->MoveNotes({{1, 0}}, 1, 0);
  doc->DeleteNotes({{0, 0}});
  EXPECT_EQ(doc->TakeChangedTracks(&all), (std::vector<int>{0, 1}));
  EXPECT_FALSE(all);
  doc->Undo();
  doc->TakeChangedTracks(&all);
  EXPECT_TRUE(all) << "an undo may bring back any track";
}

TEST_F(DocumentTest, TheCrashCopyHoldsUnsavedWorkAndWinsWhenNewer) {
  const std::string chartPath = dir / "chart.json";
  ASSERT_TRUE(qv::File::WriteAllText(chartPath, doc->chart()->Save()));
  doc->AddNote(0, At(1.5f, 0));
  ASSERT_TRUE(doc->autosavePending());
  ASSERT_TRUE(doc->WriteAutosave());
  EXPECT_FALSE(doc->autosavePending());
  std::string error;
  std::unique_ptr<EditorDocument> again = EditorDocument::Open(chartPath, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_TRUE(again->recovered());
  EXPECT_TRUE(again->dirty());
  ASSERT_EQ(again->chart()->TrackQv.size(), 1u);

  doc->MarkSaved();
  EXPECT_FALSE(fs::exists(EditorDocument::AutosavePath(chartPath)));
  std::unique_ptr<EditorDocument> plain = EditorDocument::Open(chartPath, &error);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->recovered());

  // A copy older than the chart (the chart was saved elsewhere since) is not taken.
  ASSERT_TRUE(
      qv::File::WriteAllText(EditorDocument::AutosavePath(chartPath), doc->chart()->Save()));
  // The copy was written after the chart and would count as newer, so its time is set back an
  // hour.
  fs::last_write_time(EditorDocument::AutosavePath(chartPath),
                      fs::last_write_time(chartPath) - std::chrono::hours(1));
  EXPECT_FALSE(EditorDocument::Open(chartPath, &error)->recovered());
  // Nor one that does not read.
  ASSERT_TRUE(qv::File::WriteAllText(EditorDocument::AutosavePath(chartPath), "{ broken"));
  EXPECT_FALSE(EditorDocument::Open(chartPath, &error)->recovered());
  EXPECT_FALSE(EditorDocument::Open(dir / "none.json", &error));
  EXPECT_FALSE(error.empty());
}

TEST(ChartSets, ANewSetHoldsACopyOfTheSongAndAnEmptyChartUnderASafeName) {
  qv::testing::TempDir dir;
  const std::string song = dir / "My Song: take/2.ogg";
  fs::create_directories(fs::path(song).parent_path());
  ASSERT_TRUE(qv::File::WriteAllText(song, "not really audio"));
  std::string chart;
  // The slash makes My Song: take a folder, so the set is named after 2.ogg alone. The song's
  // bytes don't matter here: plain text named .ogg is taken, while notes.txt further down is
  // refused.
  ASSERT_TRUE(ChartSets::MakeNew(dir / "QVO", song, &chart));
  EXPECT_EQ(chart, dir / "QVO/2/2.json");
  EXPECT_TRUE(fs::exists(dir / "QVO/2/2.ogg"));
  ASSERT_TRUE(ChartSets::MakeNew(dir / "QVO", song, &chart));
  EXPECT_EQ(chart, dir / "QVO/2 (2)/2 (2).json") << "an existing set is never overwritten";
  Map::ChartParseResult r = Map::QvTqv::Parse(chart);
  ASSERT_TRUE(r);
  EXPECT_EQ(r.map->MainQv.RelativeAudioPath, "2 (2).ogg");

  ASSERT_TRUE(qv::File::WriteAllText(dir / "QVO/2/2.events.json", R"({"songID": "x"})"));
  const auto sets = ChartSets::List(dir / "QVO");
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].name, "2");
  EXPECT_EQ(sets[0].charts, (std::vector<std::string>{dir / "QVO/2/2.json"}))
      << "other JSON beside the chart is no chart";

  EXPECT_FALSE(ChartSets::MakeNew(dir / "QVO", dir / "missing.ogg", &chart));
  ASSERT_TRUE(qv::File::WriteAllText(dir / "notes.txt", "x"));
  EXPECT_FALSE(ChartSets::MakeNew(dir / "QVO", dir / "notes.txt", &chart));
  // Slashes turn into underscores and leading dots are dropped: ../../up becomes .._.._up and then
  // _.._up, while .. leaves nothing.
  for (const auto& [name, safe] :
       std::vector<std::pair<std::string, std::string>>{{"../../up", "_.._up"},
                                                        {"a/b\\c", "a_b_c"},
                                                        {"..", ""},
                                                        {"Ink fall (v2)", "Ink fall (v2)"}})
    EXPECT_EQ(ChartSets::SafeName(name), safe) << name;
}

}  // namespace
