#include <gtest/gtest.h>

#include "game/judgement/TouchController.h"

#include "content/scenes/PlaybackStage.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/io/Application.h"
#include "engine/render/Texture.h"
#include "game/menus/ChartSelectManager.h"
#include "game/playback/MapLoadSO.h"
#include "game/playback/QvoController.h"
#include "tests/game/playback/NotesFixture.h"

using Main::MainCommander;
using playback_test::NotesFixture;

namespace {

// The scenes bring their own objects; the fixture's are not in them.
class PlaybackSceneTest : public NotesFixture {
protected:
  void SetUp() override {
    NotesFixture::SetUp();
    qv::Screen::SetResolution(1920, 1080);
  }
};

TEST_F(PlaybackSceneTest, TheGameplaySceneFliesAChartsNotesOntoTheScreen) {
  // A level is handed over, as the menus do, but its chart is this test's own.
  auto level = std::make_shared<QV::Data::LevelData>();
  level->songName = "not in the resources";
  QV::Gameplay::Managers::ChartSelectManager::StartGame(level, std::nullopt);
  const long decodedBefore = qv::Texture::filesDecoded();
  ASSERT_TRUE(qv::SceneManager::LoadScene("Scenes/GameplayScene"));
  Frames(2);
  MainCommander* c = MainCommander::Main;
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->IsRealPlayer);
  MainCommander::Map = LoadChart("three_tracks.json");
  SetChartTime(16.0f);
  Frames(3);
  ASSERT_EQ(MainCommander::tracks.size(), 3u);
  EXPECT_EQ(MainCommander::tracks[0]->transform().parent(), &c->mainElementObj->transform());
  // The background and the notes have their pictures, sized, but a run with
  // nothing to draw on has decoded none of them.
  ASSERT_TRUE(Shown(c->background));
  EXPECT_GT(Shown(c->background)->texture()->width(), 0);
  EXPECT_EQ(qv::Texture::filesDecoded(), decodedBefore);
  qv::Camera* camera = c->MainCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->transform().position(), MainCommander::TPpos);
  // Notes hand themselves to the scene's touch controller, which rides on the camera.
  ASSERT_TRUE(Message::TouchController::MainTouch);
  EXPECT_EQ(&Message::TouchController::MainTouch->gameObject(), &camera->gameObject());

  // Both taps at 20 s are in the air, on screen, and land below the centre.
  for (int key : {0, 1}) {
    Note::NoteController* n = NoteOf(key, 0);
    ASSERT_TRUE(n->isVisible) << key;
    const qv::Vector3 seen = camera->WorldToScreenPoint(n->transform().position());
    EXPECT_GT(seen.x, 0);
    EXPECT_LT(seen.x, 1920);
    EXPECT_GT(seen.y, 0);
    EXPECT_LT(seen.y, 1080);
    const qv::Vector3 landing = camera->WorldToScreenPoint(n->EndVec());
    EXPECT_LT(landing.y, camera->WorldToScreenPoint(c->startVec->transform().position()).y);
    EXPECT_GT(landing.y, 0);
  }
  // The start point hides behind the circle's centre as the camera sees it.
  const qv::Vector3 start = camera->WorldToScreenPoint(Note::NoteController::StartVec);
  const qv::Vector3 centre = camera->WorldToScreenPoint(c->startVec->transform().position());
  EXPECT_NEAR(start.x, centre.x, 0.5f);
  EXPECT_NEAR(start.y, centre.y, 0.5f);
}

// Loading the gameplay scene again is a new play: nothing of the last one
// (its chart, judgements, score, clock values, registries) is still there.
TEST_F(PlaybackSceneTest, LoadingTheGameplaySceneAgainStartsAFreshPlay) {
  auto level = std::make_shared<QV::Data::LevelData>();
  level->songName = "not in the resources";
  QV::Gameplay::Managers::ChartSelectManager::StartGame(level, std::nullopt);
  ASSERT_TRUE(qv::SceneManager::LoadScene("Scenes/GameplayScene"));
  Frames(2);
  std::shared_ptr<Map::QvTqv> first = LoadChart("three_tracks.json");
  MainCommander::Map = first;
  SetChartTime(16.0f);
  Frames(3);
  ASSERT_EQ(MainCommander::tracks.size(), 3u);
  ASSERT_FALSE(Track::NoteQueue::TimeD.empty());
  MainCommander::Main->Score = 500000;
  MainCommander::Main->Combo = 3;
  MainCommander::JudgedDeviation.push_back(154);
  const auto oldGlobal = MainCommander::Global;
  oldGlobal->SetGlobalTrackValue(30);
  MainCommander::notesByTime[1.0f];

  QV::Gameplay::Managers::ChartSelectManager::StartGame(level, std::nullopt);
  ASSERT_TRUE(qv::SceneManager::LoadScene("Scenes/GameplayScene"));
  Frames(1);
  MainCommander* after = MainCommander::Main;
  ASSERT_NE(after, nullptr);
  EXPECT_NE(MainCommander::Map, first);
  EXPECT_TRUE(MainCommander::JudgedDeviation.empty());
  EXPECT_EQ(after->Score, 0);
  EXPECT_EQ(after->Combo, 0);
  EXPECT_NE(MainCommander::Global, oldGlobal);
  EXPECT_EQ(MainCommander::Global->GlobalTrackValue(), 0.0f);
  EXPECT_TRUE(MainCommander::tracks.empty());
  EXPECT_TRUE(Track::NoteQueue::TimeD.empty());
  EXPECT_TRUE(MainCommander::notesByTime.empty());
  ASSERT_TRUE(Message::TouchController::MainTouch);
  EXPECT_TRUE(Message::TouchController::MainTouch->TryJudgeLine.empty());
}

TEST_F(PlaybackSceneTest, TheEditorSceneLoadsTheHandedOverChart) {
  // The editor keeps its view in the player's folder: a test's own.
  ASSERT_TRUE(qv::Application::Init({"--data-dir", root + "/data"}));
  auto so = Data::MapLoadSO::Shared();
  so->filePath = root + "/chart.json";
  so->map = LoadChart("editor_chart.json", false);
  ASSERT_TRUE(qv::SceneManager::LoadScene("Scenes/EditorScene"));
  Frames(3);
  ASSERT_NE(MainCommander::Main.get(), nullptr);
  EXPECT_FALSE(MainCommander::Main->IsRealPlayer);
  EXPECT_EQ(MainCommander::tracks.size(), 2u);
  EXPECT_EQ(MainCommander::QvoPath, root + "/chart.json");
}

}  // namespace
