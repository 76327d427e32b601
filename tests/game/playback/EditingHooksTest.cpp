/*
 * Drives the parts of playback that a chart editor leans on: track numbering, canvas size, tool
 * choice, shared note times, seeking, and loading and saving. Much of the state is static on
 * MainCommander, so a test sets the chart or tool it needs there and reads the result back. The
 * load and save tests go through a loader that takes a chart and a path from a record, then
 * compare the saved file, the live chart and the runtime notes. A runtime note finds its record by
 * its place in the chart, which saving can change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/File.h"
#include "game/playback/QvoController.h"
#include "tests/game/playback/NotesFixture.h"

using Main::MainCommander;
using Note::NoteController;
using playback_test::NotesFixture;

namespace {

class EditingHooksTest : public NotesFixture {};

TEST_F(EditingHooksTest, TrackNumbering) {
  struct Case {
    std::vector<int> keys;
    int vacant, max;
  };
  MainCommander* c = MakeConductor(false);
  // The vacant number is the lowest key not in use and the maximum is the highest key plus one,
  // whatever the order of adding: keys 3 and 1 give 0 and 4, and no tracks give 0 for both.
  for (const Case& k : std::vector<Case>{{{}, 0, 0},
                                         {{0, 1, 2}, 3, 3},
                                         {{0, 2, 3}, 1, 4},
                                         {{3, 1}, 0, 4},
                                         {{2, 0, 1, 5}, 3, 6}}) {
    MainCommander::tracks.clear();
    for (int key : k.keys) c->AddTrack(key, 0, nullptr);
    EXPECT_EQ(MainCommander::VacantTrackNum(), k.vacant) << k.keys.size() << " tracks";
    EXPECT_EQ(MainCommander::MaxTrackNum(), k.max) << k.keys.size() << " tracks";
  }
}

TEST_F(EditingHooksTest, CanvasSizeIsClampedAndEverySetRedraws) {
  MakeConductor(false);
  EXPECT_FLOAT_EQ(MainCommander::MaxTime(), 0.0f) << "no chart loaded";
  MainCommander::Map = LoadChart("editor_chart.json", false);
  int redraws = 0;
  MainCommander::UpdateTransforms.Add([&] { ++redraws; });
  struct Case {
    float set, stored;
  };
  // Sizes are held between 0.1 and 20 and written through to the chart, so a chart must be loaded
  // first. Setting 20 after 25 changes nothing stored, yet it still has to redraw once.
  for (const Case& k : std::vector<Case>{{0, 0.1f}, {25, 20}, {20, 20}, {3.5f, 3.5f}, {-1, 0.1f}}) {
    const int before = redraws;
    MainCommander::SetSizeX(k.set);
    EXPECT_FLOAT_EQ(MainCommander::SizeX(), k.stored) << k.set;
    EXPECT_FLOAT_EQ(MainCommander::Map->MainQv.Size[0], k.stored);
    EXPECT_EQ(redraws, before + 1) << "one redraw per set, changed or not";
  }
  MainCommander::SetSizeY(30);
  EXPECT_FLOAT_EQ(MainCommander::SizeY(), 20.0f);
  EXPECT_FLOAT_EQ(MainCommander::MinTime(), 0.25f);
  Frames(1);  // the music player makes its source
  SourcePlayer::SourcePlayer::SetClip(Song(30));
  // The 30 s clip plus the chart's offset of 0.25; MinTime above is that offset alone.
  EXPECT_FLOAT_EQ(MainCommander::MaxTime(), 30.25f);
}

TEST_F(EditingHooksTest, EditModeListenersHearTheNewToolBeforeItIsStored) {
  std::vector<std::pair<MainCommander::EditModes, MainCommander::EditModes>> heard;
  MainCommander::EditModeUpdated.Add(
      [&](MainCommander::EditModes next) { heard.emplace_back(next, MainCommander::EditMode()); });
  // The listener notes the mode it is told beside the one stored at that moment, so the pair is
  // Hold and Tap: a listener can still see which tool is being left.
  MainCommander::SetEditMode(MainCommander::EditModes::Hold);
  EXPECT_EQ(MainCommander::EditMode(), MainCommander::EditModes::Hold);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, MainCommander::EditModes::Hold);
  EXPECT_EQ(heard[0].second, MainCommander::EditModes::Tap);
  MainCommander::IsFast = true;
  EXPECT_FLOAT_EQ(MainCommander::ScrollWheelSpeed(), 5.0f);
}

TEST_F(EditingHooksTest, DigitKeysPickTheToolFirstKeyInTheTableWins) {
  MakeConductor(false);
  qv::ScriptedInput input;
  const double f = 1.0 / 60.0;
  // Event times are counted in frames: keys 2 and 3 go down together at frame 2 and up at frame 4,
  // and key 6 goes down at frame 6, within the second batch of four.
  input.Key(2 * f, qv::KeyCode::Alpha2, true).Key(2 * f, qv::KeyCode::Alpha3, true);
  input.Key(4 * f, qv::KeyCode::Alpha2, false).Key(4 * f, qv::KeyCode::Alpha3, false);
  input.Key(6 * f, qv::KeyCode::Alpha6, true);
  loop.SetScriptedInput(&input);
  MainCommander::SetEditMode(MainCommander::EditModes::Select);
  Frames(4);
  EXPECT_EQ(MainCommander::EditMode(), MainCommander::EditModes::Tap)
      << "2 and 3 together select Tap";
  Frames(4);
  EXPECT_EQ(MainCommander::EditMode(), MainCommander::EditModes::Drag);
  // The loop was given a pointer to the local script, which must be taken back before the script
  // goes out of scope.
  loop.SetScriptedInput(nullptr);
}

TEST_F(EditingHooksTest, NotesSharingATimeShowItWhileMoreThanOneIsLeft) {
  MainCommander* c = MakeConductor(false);
  auto map = LoadChart("five_taps.json", false);
  // All five notes get the same time before the track is built from them, but a note counts as
  // sharing it only once AddNoteByTime has listed it.
  for (auto& g : map->TrackQv[0].NoteList) g.MasterNote.JudgeTime = 2.0f;
  MainCommander::Map = map;
  c->InitializeTrack(map->TrackQv[0]);
  Frames(1);
  std::vector<NoteController*> n;
  for (const auto& r : MainCommander::FindTrack(0)->noteQueue->noteList) n.push_back(r);
  auto shown = [&](std::size_t i) { return ShownOn(n[i]); };
  const auto single = Picture("Tap"), multiple = Picture("TapMultiple");

  MainCommander::AddNoteByTime(n[0]);
  EXPECT_EQ(shown(0), single);
  MainCommander::AddNoteByTime(n[1]);
  MainCommander::AddNoteByTime(n[2]);
  EXPECT_EQ(shown(0), multiple);
  EXPECT_EQ(shown(1), multiple);
  EXPECT_EQ(shown(2), multiple);
  EXPECT_EQ(MainCommander::notesByTime[2.0f].size(), 3u);

  // The note taken out turns single at once, while the two still listed keep the multiple picture.
  MainCommander::DeleteNoteByTime(n[2]);
  EXPECT_EQ(shown(2), single);
  EXPECT_EQ(shown(0), multiple);
  EXPECT_EQ(shown(1), multiple);
  MainCommander::DeleteNoteByTime(n[1]);
  EXPECT_EQ(shown(1), single);
  EXPECT_EQ(shown(0), single) << "the last one left is single again";
  MainCommander::DeleteNoteByTime(n[0]);
  // The count comes before the index operator, which would itself create a missing entry and hide
  // a removed list.
  EXPECT_EQ(MainCommander::notesByTime.count(2.0f), 1u) << "an emptied list stays";
  EXPECT_TRUE(MainCommander::notesByTime[2.0f].empty());
}

TEST_F(EditingHooksTest, SeekingMovesTheMusicAndStartsFreshGlobalValues) {
  MakeConductor(false);
  MainCommander::Map = LoadChart("editor_chart.json", false);  // TimeOffset 0.25
  Frames(1);
  SourcePlayer::SourcePlayer::SetClip(Song(30));
  MainCommander::Global->GlobalOffset = 0.5f;
  const auto old = MainCommander::Global;
  // The chart's 0.25 comes off in the seek, 10 to 9.75, and again in the reading, 9.75 to 9.5. The
  // GlobalOffset of 0.5 set above has no part in it, since the object that held it was replaced.
  MainCommander::SetTimeWithOffset(10);
  EXPECT_NEAR(MainCommander::AudioTime(), 9.75f, 1e-3f);
  EXPECT_NE(MainCommander::Global, old);
  EXPECT_NEAR(MainCommander::TimeWithOffset(), 9.5f, 1e-3f);
}

class QvoTest : public NotesFixture {
protected:
  std::shared_ptr<Data::MapLoadSO> Record(const std::string& path) {
    auto so = std::make_shared<Data::MapLoadSO>();
    so->filePath = path;
    so->map = LoadChart("editor_chart.json", false);
    return so;
  }
  Data::QvoController* Loader(std::shared_ptr<Data::MapLoadSO> so) {
    qv::GameObject* o = qv::GameObject::Create("Loader");
    auto* loader = o->AddComponent<Data::QvoController>();
    // Set before the next frame runs, because that is when the loader reads the record; the record
    // may be null.
    loader->mapLoadSO = std::move(so);
    return loader;
  }
};

TEST_F(QvoTest, LoadsTheHandedOverChartAndSavesToTheLastPathOfACommaList) {
  MakeConductor(false);
  const std::string out = root + "/saved.json";
  // Only the text after the last comma becomes the save path, so the save goes to saved.json and
  // not to picked.json.
  auto so = Record(root + "/picked.json," + out);
  auto chart = so->map;
  Loader(so);
  Frames(1);
  EXPECT_EQ(MainCommander::Map, chart);
  EXPECT_EQ(MainCommander::QvoPath, out);
  ASSERT_EQ(MainCommander::tracks.size(), 2u);
  ASSERT_EQ(chart->TimingPoints.size(), 2u);
  EXPECT_FLOAT_EQ(chart->TimingPoints[0].Time, 0.0f) << "timing points sorted by time";
  Frames(1);

  // An edit in place goes out with the save.
  NoteController* tap = MainCommander::FindTrack(0)->noteQueue->noteList[1];
  tap->note->TrackValue = 12.5f;
  ASSERT_TRUE(Data::QvoController::SaveQvo());
  std::optional<std::string> text = qv::File::ReadAllText(out);
  ASSERT_TRUE(text);
  Map::ChartParseResult back = Map::QvTqv::ParseJson(*text);
  ASSERT_TRUE(back) << back.error->ToString();

  // What the editor holds, with each track's groups by time and their
  // followers: the runtime notes stand for master notes only, and a save
  // must not lose what they do not show.
  Map::QvTqv expected = *chart;
  // The save also put the live chart's groups in time order, so a copy taken after it must equal
  // the file.
  EXPECT_EQ(*back.map, expected);
  ASSERT_EQ(back.map->TrackQv.size(), 2u);
  const auto& groups = back.map->TrackQv[0].NoteList;
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_FLOAT_EQ(groups[0].MasterNote.JudgeTime, 1.0f);
  EXPECT_FLOAT_EQ(groups[0].MasterNote.TrackValue, 12.5f);
  EXPECT_FLOAT_EQ(groups[2].MasterNote.JudgeTime, 3.0f);
  ASSERT_EQ(groups[2].UnrealNotes.size(), 1u);
  EXPECT_FLOAT_EQ(groups[2].UnrealNotes[0].JudgeTime, 3.5f);
  EXPECT_EQ(groups[0].MasterNote.EventValue.at(Map::InteractiveEvent::GlobalValueChange), 30.0f);

  // The notes follow their records into the saved list: editing goes on.
  EXPECT_EQ(tap->note.get(), &chart->TrackQv[0].NoteList[0].MasterNote);
  tap->note->TrackValue = -1;
  ASSERT_TRUE(Data::QvoController::SaveQvo());
  Map::ChartParseResult again = Map::QvTqv::ParseJson(*qv::File::ReadAllText(out));
  EXPECT_FLOAT_EQ(again.map->TrackQv[0].NoteList[0].MasterNote.TrackValue, -1.0f);
}

// Notes know their records by their place in the chart. Saving replaces the
// chart's note lists and the editor's lists grow as notes are added: after
// either, every note must read its record where it now is (under the
// address sanitizer a note left reading the old lists fails at once), and the
// play goes on from those records.
TEST_F(QvoTest, AfterSavingEveryNoteReadsItsCurrentRecordAndPlaysOnFromIt) {
  MakeConductor(false);
  const std::string out = root + "/saved.json";
  auto so = Record(out);
  std::shared_ptr<Map::QvTqv> chart = so->map;
  Loader(so);
  Frames(2);
  auto expectEveryNoteReadsTheChart = [&](const char* when) {
    SCOPED_TRACE(when);
    int notes = 0;
    for (const auto& track : MainCommander::tracks) {
      for (const auto& ref : track->noteQueue->noteList) {
        const NoteController* n = ref;
        // A failed ASSERT leaves only the lambda, not the test; the range checks keep a bad id
        // from indexing past the lists.
        ASSERT_TRUE(n && n->note.bound());
        const Main::ChartNoteId id = n->note.id();
        ASSERT_LT(static_cast<std::size_t>(id.track), chart->TrackQv.size());
        ASSERT_LT(static_cast<std::size_t>(id.note), chart->TrackQv[id.track].NoteList.size());
        EXPECT_EQ(n->note.get(), &chart->TrackQv[id.track].NoteList[id.note].MasterNote);
        EXPECT_EQ(chart->TrackQv[id.track].TrackKeyNum, track->trackKeyNum);
        ++notes;
      }
    }
    // The count stops an empty track list from passing unseen. It stays at five after the lists
    // grow, as the added records get no runtime note.
    EXPECT_EQ(notes, 5);
  };
  expectEveryNoteReadsTheChart("as loaded");

  // The tap at 1 s, third in its track's file order, first once saved by time.
  NoteController* tap = MainCommander::FindTrack(0)->noteQueue->noteList[1];
  ASSERT_FLOAT_EQ(tap->note->JudgeTime, 1.0f);
  tap->note->TrackValue = 7;
  ASSERT_TRUE(Data::QvoController::SaveQvo());
  expectEveryNoteReadsTheChart("after a save");
  EXPECT_FLOAT_EQ(tap->note->TrackValue, 7.0f);
  EXPECT_FLOAT_EQ(tap->note->JudgeTime, 1.0f);

  // Lists that grow move their records; the notes follow.
  for (Map::TrackController_QV& track : chart->TrackQv)
    for (int i = 0; i < 64; ++i) track.NoteList.emplace_back();
  expectEveryNoteReadsTheChart("after the lists grew");

  // A change made in the chart itself is what the note plays on with: the
  // tap's value change runs when the preview passes it.
  Map::Note_QV& record = *tap->note;
  // The reference is taken after the lists grew, since growth can move the records and leave an
  // earlier one dangling.
  record.EventValue[Map::InteractiveEvent::GlobalValueChange] = 45;
  MainCommander::PlayingMode = true;
  // At 0.5 s the tap at 1 s is still ahead, so its event has not run and the value is 0; at 1.2 s
  // it has been passed and the value is 45.
  SetChartTime(0.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(MainCommander::Global->GlobalTrackValue(), 0.0f);
  SetChartTime(1.2f);
  Frames(2);
  EXPECT_FLOAT_EQ(MainCommander::Global->GlobalTrackValue(), 45.0f);

  ASSERT_TRUE(Data::QvoController::SaveQvo());
  expectEveryNoteReadsTheChart("after a second save");
  Map::ChartParseResult back = Map::QvTqv::ParseJson(*qv::File::ReadAllText(out));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back.map, *chart);
}

TEST_F(QvoTest, APathWithoutCommasIsKeptWholeAndTheRecordIsEmptiedWhenTheLoaderGoes) {
  MakeConductor(false);
  auto so = Record(root + "/one.json");
  Data::QvoController* loader = Loader(so);
  Frames(1);
  EXPECT_EQ(MainCommander::QvoPath, root + "/one.json");
  qv::Destroy(&loader->gameObject());
  // The loader's destruction takes effect by the end of this frame; the test's own pointer keeps
  // the record alive so that its emptied fields can be read.
  Frames(1);
  EXPECT_TRUE(so->filePath.empty());
  EXPECT_EQ(so->map, nullptr);
  EXPECT_NE(MainCommander::Map, nullptr) << "the conductor keeps the chart";
}

TEST_F(QvoTest, ASaveThatCannotBeWrittenFailsAndLeavesNothing) {
  MakeConductor(false);
  Loader(Record(root + "/x.json"));
  Frames(1);
  // Replaces the path after loading with one whose folders do not exist: the save must report an
  // error and must not create them.
  MainCommander::QvoPath = root + "/missing/folder/out.json";
  const qv::IoResult r = Data::QvoController::SaveQvo();
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(std::filesystem::exists(root + "/missing"));
}

TEST_F(QvoTest, NothingToLoadSendsTheEditorBackAndRemovesTheLoader) {
  MakeConductor(false);
  for (auto so : {std::shared_ptr<Data::MapLoadSO>(), std::make_shared<Data::MapLoadSO>()}) {
    // The Ref turns false once its component is destroyed, so it can be tested after the removal
    // without touching a freed object. The two records tried are a missing one and an empty one.
    qv::Ref<Data::QvoController> loader = Loader(so);
    Frames(2);
    EXPECT_FALSE(loader);
    EXPECT_TRUE(MainCommander::tracks.empty());
  }
  // A path without a chart is no better.
  auto so = std::make_shared<Data::MapLoadSO>();
  so->filePath = root + "/x.json";
  qv::Ref<Data::QvoController> loader = Loader(so);
  Frames(2);
  EXPECT_FALSE(loader);
}

}  // namespace
