/*
 * Runs the real editor scene frame by frame without a window and checks what the user would hear,
 * see and find on disk. SetUp writes a chart beside a copy of a song, opens it, loads the scene
 * and waits for the song to decode; the tests then call the editor's own methods and run frames
 * until the effects show. Tests let time pass through Frame, since it also keeps the count of hit
 * sounds. The loaded scene is state shared by the process, so TearDown resets the engine after
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "content/editor/ChartEditor.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/io/Application.h"
#include "engine/io/File.h"
#include "engine/io/Resources.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "game/chart/QvTqv.h"
#include "game/playback/MainCommander.h"
#include "game/playback/BondController.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteQueue.h"
#include "game/playback/SourcePlayer.h"
#include "game/playback/TrackController.h"
#include "game/widgets/main/MainSystem.h"
#include "tests/support/TempDir.h"

using QV::Editor::ChartEditor;

namespace {

namespace fs = std::filesystem;

// The editor scene on a chart with notes at 0.5, 1 and 5 s and the real hit
// sounds, counting each time a note's hit sound starts.
class EditorSceneTest : public ::testing::Test {
protected:
  void SetUp() override {
    qv::AudioSettings::UseNullDevice(true);
    ASSERT_TRUE(qv::Application::Init({"--data-dir", dir / "data"}));
    qv::Resources::SetRoot(std::string(QV_ASSETS_DIR) + "/Resources");
    qv::Resources::ClearCache();
    set = dir / "data/StreamingAssets/QVO/Heard";
    fs::create_directories(set);
    fs::copy_file(std::string(QV_ASSETS_DIR) + "/StreamingAssets/QVO/Demo/Demo.ogg",
                  set + "/Heard.ogg");
    Map::QvTqv chart = Map::QvTqv::MakeNew(set, "Heard.ogg");
    chart.TimingPoints = {{0.0f, 120.0f, 4.0f}};
    Map::TrackController_QV track;
    for (float t : {0.5f, 1.0f, 5.0f}) {
      Map::IntegralNote_QV group;
      group.MasterNote.JudgeTime = t;
      track.NoteList.push_back(group);
    }
    // A follower rides with the second note: kept for the editor, never played.
    Map::Note_QV follower;
    follower.JudgeTime = 1.25f;
    follower.TrackValue = 40;
    track.NoteList[1].AddUnrealNotes(follower);
    // push_back copies the track, so its notes and the follower have to be in place before this
    // line.
    chart.TrackQv.push_back(track);
    ASSERT_TRUE(qv::File::WriteAllText(set + "/Heard.json", chart.Save()));
    std::string error;
    // LoadScene gets only a scene name, so the chart has to be opened first for the scene to find
    // it.
    ASSERT_TRUE(ChartEditor::OpenChart(set + "/Heard.json", &error)) << error;
    ASSERT_TRUE(qv::SceneManager::LoadScene(ChartEditor::SceneName));
    // The song decodes on a worker in real time: give it up to ten seconds.
    for (int i = 0; i < 2000 && !SourcePlayer::SourcePlayer::Clip(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(SourcePlayer::SourcePlayer::Clip()) << "the song loads";
    editor = qv::GameObject::Find("ChartBoard")->GetComponent<ChartEditor>();
    ASSERT_NE(editor, nullptr);
  }
  void TearDown() override { qv::Engine::Reset(); }

  // Counts a start when a note's source plays after this frame but didn't after the one before, so
  // a sound lasting many frames counts once. Notes are told apart by their time alone, so two
  // notes at one time would share a count.
  void Frame() {
    loop.RunFrame();
    for (const auto& track : Main::MainCommander::tracks) {
      if (!track) continue;
      for (Note::NoteController* n :
           track->gameObject().GetComponentsInChildren<Note::NoteController>()) {
        const bool playing = n->audioSource && n->audioSource->isPlaying();
        bool& was = playingBefore[n->note->JudgeTime];
        if (playing && !was) ++heard[n->note->JudgeTime];
        was = playing;
      }
    }
  }
  void For(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
  }

  qv::testing::TempDir dir;
  std::string set;
  qv::HeadlessRunLoop loop{1.0 / 60};
  ChartEditor* editor = nullptr;
  std::map<float, int> heard;
  std::map<float, bool> playingBefore;
};

TEST_F(EditorSceneTest, NotesAreHeardAsTheSongPassesThemButNotWhenJumpedOver) {
  editor->Seek(0);
  editor->TogglePlay();
  For(1.3f);
  EXPECT_EQ(heard[0.5f], 1);
  EXPECT_EQ(heard[1.0f], 1);
  EXPECT_EQ(heard[5.0f], 0);
  editor->TogglePlay();  // pause
  editor->Seek(6.0f);
  For(0.3f);
  EXPECT_EQ(heard[5.0f], 0) << "a seek forward past a note is silent";
  // From 0.2 s another 0.6 s of playing reaches 0.8 s: past 0.5 once more, short of 1.
  editor->Seek(0.2f);
  editor->TogglePlay();
  For(0.6f);
  EXPECT_EQ(heard[0.5f], 2) << "heard again once the song passes it again";
}

TEST_F(EditorSceneTest, SavingKeepsEveryNoteAndTheFollowersOfEachGroup) {
  // Falls between the notes at 1 and 5 s and so becomes index 2, leaving the follower's group at
  // index 1.
  editor->Place(ChartEditor::WorldOf(2.0f, 50));
  ASSERT_TRUE(editor->Save());
  Map::ChartParseResult saved = Map::QvTqv::Parse(set + "/Heard.json");
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved.map->TrackQv.size(), 1u);
  const auto& notes = saved.map->TrackQv[0].NoteList;
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_FLOAT_EQ(notes[2].MasterNote.JudgeTime, 2.0f);
  EXPECT_FLOAT_EQ(notes[2].MasterNote.TrackValue, 50.0f);
  ASSERT_EQ(notes[1].UnrealNotes.size(), 1u) << "the follower is written back";
  EXPECT_FLOAT_EQ(notes[1].UnrealNotes[0].JudgeTime, 1.25f);
  EXPECT_FALSE(editor->document()->dirty());
}

TEST_F(EditorSceneTest, LeavingWithUnsavedChangesAsksFirst) {
  editor->Place(ChartEditor::WorldOf(2.0f, 0));
  ASSERT_TRUE(editor->document()->dirty());
  For(1.0f);  // the crash copy is written half a second after the change
  ASSERT_TRUE(fs::exists(set + "/Heard.json.autosave"));
  // With unsaved changes this has to open the panel instead of leaving; the second of frames that
  // follows gives a scene change time to show, had one been started.
  editor->RequestLeave(ChartEditor::ListSceneName);
  For(1.0f);
  ASSERT_TRUE(editor->confirmPanel->activeSelf());
  EXPECT_EQ(qv::GameObject::Find("ChartSetList"), nullptr) << "still in the editor";
  editor->ConfirmStay();
  EXPECT_FALSE(editor->confirmPanel->activeSelf());
  editor->RequestLeave(ChartEditor::ListSceneName);
  editor->ConfirmDiscard();
  // After these frames the editor's scene is gone: editor must not be used any more, and the rest
  // of the test looks at the files and the new scene.
  For(2.0f);
  EXPECT_NE(qv::GameObject::Find("ChartSetList"), nullptr) << "on the chart-set list";
  EXPECT_FALSE(fs::exists(set + "/Heard.json.autosave")) << "thrown away on purpose";
  Map::ChartParseResult kept = Map::QvTqv::Parse(set + "/Heard.json");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept.map->TrackQv[0].NoteList.size(), 3u) << "the file is as it was";
}

TEST_F(EditorSceneTest, ShiftPlacedHoldsAndDragsContinueTheirChainAndItsBarsLieOnTheBoard) {
  using Map::NoteType;
  // Kind, time, position, placed with the join key, joined in the end.
  struct Case {
    NoteType kind;
    float time, position;
    bool join, joined;
  };
  const Case cases[] = {
      {NoteType::Drag, 2.0f, -50, true, false},  // nothing before it to join
      {NoteType::Drag, 2.25f, -50, true, true},  // a bar of one unit, straight up
      {NoteType::Drag, 2.5f, 0, true, true},     // a slanted bar
      {NoteType::Hold, 3.0f, 50, true, false},   // no Hold before it: drags do not count
      {NoteType::Hold, 3.5f, 50, false, false},  // a new hold without the join key
      {NoteType::Hold, 4.5f, 50, true, true},
      {NoteType::Tap, 5.5f, 0, true, false},     // only holds and drags make chains
  };
  // Placed in order of time, since a joined note hangs on to a note of its kind that is already
  // there before it: the Hold at 4.5 joins the one at 3.5, and the Drags at 2.25 and 2.5 each join
  // the Drag before.
  for (const Case& c : cases) {
    editor->SetKind(static_cast<int>(c.kind));
    editor->Place(ChartEditor::WorldOf(c.time, c.position), c.join);
  }
  For(0.2f);
  // Each joined note hangs from a bar drawn flat on the board from the
  // note before it, its length along the bar's own y.
  int bars = 0;
  for (const auto& track : Main::MainCommander::tracks) {
    ASSERT_TRUE(track && track->noteQueue);
    for (const auto* list : {&track->noteQueue->HoldList, &track->noteQueue->DragList})
      for (const auto& n : *list) {
        if (!n || !n->bondAfter) continue;
        Note::BondController& bond = *n->bondAfter;
        if (&*bond.bondHead != &*n) continue;  // each note stands twice in its list
        ++bars;
        const qv::Vector3 from = bond.bondHead->WorldPosition();
        const qv::Vector3 to = bond.bondTail->WorldPosition();
        const qv::Vector3 along = to - from;
        // Guards the checks below, several of which would hold for any direction if the gap were
        // zero. The shortest gap is 0.25 s x 4 units = 1 unit, the Hold's is 4.
        ASSERT_GE(along.magnitude(), 1.0f) << "the notes stand apart on the board";
        const qv::Transform& t = bond.transform();
        SCOPED_TRACE(testing::Message() << "bar from " << bond.bondHead->note->JudgeTime);
        const qv::Vector3 mid = (from + to) * 0.5f, up = t.up(), right = t.right();
        EXPECT_NEAR(t.position().x, mid.x, 1e-4f);
        EXPECT_NEAR(t.position().y, mid.y, 1e-4f);
        EXPECT_NEAR(up.x * along.magnitude(), along.x, 1e-3f);
        EXPECT_NEAR(up.y * along.magnitude(), along.y, 1e-3f);
        EXPECT_NEAR(right.z, 0.0f, 1e-4f) << "its width faces the camera";
        // The drawn length is 95 percent of the gap: 0.95 for the first Drag bar, 3.8 for the Hold
        // bar.
        EXPECT_NEAR(t.localScale().y * bond.lengthT, 0.95f * along.magnitude(), 1e-3f);
        EXPECT_GT(t.localScale().x, 0.0f);
      }
  }
  // Without this count the test could pass with no bar made at all, as the checks above run only
  // for bars that exist.
  EXPECT_EQ(bars, 3) << "two drag bars and one hold bar";

  ASSERT_TRUE(editor->Save());
  Map::ChartParseResult saved = Map::QvTqv::Parse(set + "/Heard.json");
  ASSERT_TRUE(saved);
  std::map<float, const Map::Note_QV*> byTime;
  for (const auto& group : saved.map->TrackQv[0].NoteList)
    byTime[group.MasterNote.JudgeTime] = &group.MasterNote;
  for (const Case& c : cases) {
    // Asked before the lookup, because operator[] would insert a null pointer for a missing time
    // and the next line would follow it.
    ASSERT_TRUE(byTime.count(c.time)) << c.time;
    EXPECT_EQ(byTime[c.time]->Type, c.kind) << c.time;
    EXPECT_EQ(byTime[c.time]->IsHoldBody, c.joined) << c.time;
  }
}

TEST_F(EditorSceneTest, TheBoardsLinesStayAtLeastAPixelWideAtAnyZoom) {
  ASSERT_FALSE(editor->columns.empty());
  for (float size : {2.0f, 5.0f, 7.5f, 40.0f}) {
    editor->camera->SetOrthographicSize(size);
    // The columns' widths are fitted as a frame runs, so one is needed after each change of size.
    Frame();
    // The size is half the view's height in units. A height of 720 gives 180 pixels a unit at size
    // 2 and 9 at size 40, where a line has to be at least 1/9 unit wide.
    const float pixelsPerUnit = static_cast<float>(qv::Screen::height()) / (2 * size);
    for (const auto& column : editor->columns) {
      ASSERT_TRUE(column);
      EXPECT_GE(column->lossyScale().x * pixelsPerUnit, 1.0f) << "at size " << size;
      EXPECT_LE(column->lossyScale().x * pixelsPerUnit, 3.0f) << "at size " << size;
    }
  }
}

TEST_F(EditorSceneTest, AViewBroughtBackFromLastTimeBringsTheSongsTimeWithIt) {
  // Left with the view higher up the board and zoomed out.
  ASSERT_TRUE(Main::MainSystem::main);
  editor->camera->SetOrthographicSize(10);
  editor->camera->transform().SetPosition(qv::Vector3(0, 27, -10));
  Main::MainSystem::main->Save();
  ASSERT_TRUE(qv::SceneManager::LoadScene(ChartEditor::ListSceneName));
  For(0.1f);
  std::string error;
  ASSERT_TRUE(ChartEditor::OpenChart(set + "/Heard.json", &error)) << error;
  ASSERT_TRUE(qv::SceneManager::LoadScene(ChartEditor::SceneName));
  // The loop below runs no frame at all if a clip is already there, so this line makes sure that
  // at least one passes after the load.
  Frame();
  for (int i = 0; i < 2000 && !SourcePlayer::SourcePlayer::Clip(); ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  For(0.1f);
  qv::GameObject* board = qv::GameObject::Find("ChartBoard");
  ASSERT_NE(board, nullptr) << "back in the editor";
  // The old pointer belongs to the scene that was left, so the editor is looked up anew.
  editor = board->GetComponent<ChartEditor>();
  ASSERT_NE(editor, nullptr);
  EXPECT_FLOAT_EQ(editor->camera->transform().position().y, 27.0f) << "the view is as it was";
  EXPECT_FLOAT_EQ(editor->camera->orthographicSize(), 10.0f);
  // 27 - 0.7 x 10 = 20 units up the board: 5 s, on the grid.
  EXPECT_NEAR(editor->Now(), 5.0f, 1e-3f) << "the cursor stands where a first visit has 0";
}

}  // namespace
