// A level from the catalogue handed over as the level select hands it,
// played by itself through the gameplay scene, on to the result screen, with
// the new best in the records file; the result screen when it could not be.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/io/Application.h"
#include "engine/io/Path.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "engine/ui/Text.h"
#include "game/data/Catalogue.h"
#include "game/data/DataContainers.h"
#include "game/data/LevelDataHelper.h"
#include "game/menus/ChartSelectManager.h"
#include "game/menus/ResultManager.h"
#include "game/menus/SceneTable.h"
#include "game/menus/TransitionManager.h"
#include "game/play/MainElementController.h"
#include "tests/support/TempDir.h"

using QV::GameUI::Global::SceneTable;
using QV::GameUI::Result::ResultManager;
using QV::Global::DataContainers;

// A fresh data folder and the level the catalogue lists first, at its easiest tier.
class PlayEndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    // Preferences and data both go into the temporary folder, so a run neither reads nor changes
    // those of the player.
    qv::PlayerPrefs::SetPath(dir / "prefs.json");
    qv::AudioSettings::UseNullDevice(true);
    ASSERT_TRUE(qv::Application::Init({"--data-dir", dir / "data"}).ok);
    qv::Screen::SetResolution(1280, 720);
    const auto& chapters = QV::Data::Catalogue::Chapters();
    ASSERT_FALSE(chapters.empty());
    chapter = chapters.front()->CurrentData();
    ASSERT_FALSE(chapter.levelData.empty());
    level = chapter.levelData.front();
    // The level is shared, so the tier set here is the one StartGame receives and the one the
    // record is later looked up under.
    level->TargetDiff = QV::Data::LevelDataHelper::Min(level->levelDiffs);
  }
  void TearDown() override { qv::Engine::Reset(); }

  // Declared first and so destroyed last: the folder is still there while the loop goes away, and
  // TearDown has reset the engine before either.
  qv::testing::TempDir dir;
  qv::HeadlessRunLoop loop{1.0 / 60.0};
  QV::Data::ChapterData chapter;
  std::shared_ptr<QV::Data::LevelData> level;
};

TEST_F(PlayEndToEnd, AHandedOverLevelPlaysThroughToTheResultScreenAndItsBestIsStored) {
  // The handover comes before the scene load, so the level is already waiting when the gameplay
  // scene starts.
  QV::Gameplay::Managers::ChartSelectManager::StartGame(level, chapter);
  QV::Gameplay::Play::MainElementController::AutoPlay = true;

  ASSERT_TRUE(qv::SceneManager::LoadScene(SceneTable::GameplayScene));
  std::shared_ptr<qv::AudioClip> song = level->GetSongClip();
  ASSERT_NE(song, nullptr);
  // The song's length plus 15 s for lead-in, ending and fades, at 60 frames a second: a 120 s song
  // allows 8100 frames. A play that hangs thus fails instead of looping for good.
  const int limit = static_cast<int>((song->length() + 15) * 60);
  bool shown = false;
  for (int frame = 0; frame < limit && !shown; ++frame) {
    loop.RunFrame();
    auto* fade = QV::GameUI::Global::TransitionManager::Instance();
    // The active scene's name changes while the curtain is still up, so the fade must have ended
    // too before the screen counts as shown.
    shown = qv::SceneManager::GetActiveScene().name() == SceneTable::ResultScene && fade &&
            !fade->running();
  }
  ASSERT_TRUE(shown) << "the result screen never came";

  ResultManager* screen = ResultManager::Instance();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(ResultManager::ResultData);
  const auto& judged = ResultManager::ResultData->judgeList;
  ASSERT_FALSE(judged.empty());
  EXPECT_EQ(screen->nowScore->text(), "1000000");
  // Automatic play must hit everything, so the perfect count equals the number of judged entries
  // and the score is the full 1000000.
  EXPECT_EQ(screen->perfect->text(), std::to_string(judged.size()));
  EXPECT_EQ(screen->miss->text(), "0");
  EXPECT_EQ(screen->musicName->text(), level->songName);

  EXPECT_EQ(DataContainers::Get_RealScore(level->songName, level->TargetDiff), 1000000);
  std::ifstream in(DataContainers::FilePath());
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file is parsed afresh: the look-up above could be answered from memory, while this shows
  // that the record reached the disk.
  auto stored = DataContainers::FromJson(file);
  ASSERT_TRUE(stored) << DataContainers::FilePath();
  ASSERT_TRUE(stored->Charts.Contains(level->songName)) << file;
}

// The game's own result screen says when the new best could not be written,
// and says nothing when it was.
TEST_F(PlayEndToEnd, TheResultScreenSaysWhenTheNewBestCouldNotBeSaved) {
  const std::string file = DataContainers::DefaultFilePath();
  ASSERT_TRUE(DataContainers::LoadOrCreate(file));
  const std::string folder = qv::Path::GetDirectoryName(file);

  // The order matters: the writable pass needs the records folder intact, and the second pass
  // destroys it.
  for (bool writable : {true, false}) {
    if (!writable) {
      std::filesystem::remove_all(folder);
      // With a plain file at the folder's path nothing can be created beneath it, so the write
      // fails whatever permissions the user running the test has.
      std::ofstream(folder) << "a file where the records folder was";
    }
    QV::Data::ResultData r;
    r.Tally({0, 0, 100});
    // The second score is higher than the first, so it is again a new best and a save is
    // attempted: 990000 against the 900000 stored by the first pass.
    r.Score = writable ? 900000 : 990000;
    // The result is static state that the screen reads, so it is set before the scene is loaded.
    ResultManager::Init(r, level, r.Score, true);
    ASSERT_TRUE(qv::SceneManager::LoadScene(SceneTable::ResultScene));
    for (int frame = 0; frame < 3; ++frame) loop.RunFrame();
    ResultManager* screen = ResultManager::Instance();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->saveNotice) << "the result screen has no place for the notice";
    // Checked through the hierarchy, so a notice under a hidden parent counts as not shown.
    EXPECT_EQ(screen->saveNotice->gameObject().activeInHierarchy(), !writable);
    if (writable) {
      EXPECT_TRUE(screen->saveNotice->text().empty()) << screen->saveNotice->text();
    } else {
      EXPECT_NE(screen->saveNotice->text().find("could not be saved"), std::string::npos)
          << screen->saveNotice->text();
    }
  }
}
