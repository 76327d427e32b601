/*
 * Follows a play from screen to screen: StartGame puts the level, chapter and banners into static
 * fields, EndGame leads on to the result scene or, for the tutorial, to the chapter select, and
 * RePlay and ReturnBack reuse what StartGame left. The HandOff fixture supplies a record file and
 * empty scenes, so outcomes are read from the active scene, the statics and the bytes on disk. The
 * remaining tests call the result screen's rules directly, or pass a play to Init and then
 * activate a hand-built ResultManager, in that order because activation fills the controls from
 * what Init stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataContainers.h"
#include "game/menus/ActivityDataObject.h"
#include "game/menus/ChartSelectManager.h"
#include "game/menus/LevelSelectManager.h"
#include "game/menus/ResultManager.h"
#include "game/menus/SceneTable.h"
#include "game/play/ResultData.h"
#include "tests/support/TempDir.h"

using QV::Data::ChapterData;
using QV::Data::LevelData;
using QV::Data::NeregolLevel;
using QV::Gameplay::Activity::ActivityDataObject;
using QV::Gameplay::Managers::ChartSelectManager;
using QV::GameUI::Global::SceneTable;
using QV::GameUI::Result::ResultManager;
using QV::Global::DataContainers;

namespace QV::GameUI::Settings {
// A declaration is enough, since the type is used here just as the argument of MonoSingleton,
// whose static SceneToDo is read without a settings object.
class SettingsManager;
}

namespace {

constexpr double kDt = 1.0 / 60.0;

// Binary mode leaves line endings as they are, so two reads can be compared byte for byte. A file
// that cannot be opened yields an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The same difficulty fills each slot of levelDifficulty, so the number a test expects does not
// depend on the tier it picks.
std::shared_ptr<LevelData> Level(const std::string& song, NeregolLevel tier, float difficulty) {
  auto level = std::make_shared<LevelData>();
  level->songName = song;
  level->songArtist = song + " composer";
  level->chapterID = "Chapter1";
  level->TargetDiff = tier;
  level->levelDifficulty.fill(difficulty);
  return level;
}

ChapterData Chapter(const std::string& id) {
  ChapterData c;
  c.identifier = id;
  return c;
}

// The scenes a play can end on, empty: only which one opens matters here.
class HandOff : public ::testing::Test {
protected:
  // Preferences and records both go under the test's temporary directory. If the record file
  // cannot be made, the fatal assertion keeps the test body from running.
  void SetUp() override {
    qv::PlayerPrefs::SetPath(dir_ / "prefs.json");
    for (const char* scene : {SceneTable::ResultScene, SceneTable::ChapterSelectScene,
                              SceneTable::LevelSelectionScene, SceneTable::GameplayScene})
      qv::SceneManager::Register(scene, [] {});
    ASSERT_TRUE(DataContainers::LoadOrCreate(Records()));
  }
  std::string Records() const { return dir_ / "data.json"; }
  // Runs one frame before reading the name, so a scene requested by the preceding call is the one
  // reported. Each call therefore also advances the engine.
  std::string ActiveScene() {
    qv::Engine::Step(kDt);
    return qv::SceneManager::GetActiveScene().name();
  }
  // A finished play of these deviations, its score from the game's own rule.
  static QV::Data::ResultData Played(const std::vector<int32_t>& judges) {
    QV::Data::ResultData r;
    r.Tally(judges);
    r.judgeList = judges;
    r.Score = DataContainers::GetRealScore(judges);
    r.ND = 11.5f;
    return r;
  }
  // Belongs to the fixture object, which gtest builds anew for each test, so one test's record
  // file is not the next one's.
  qv::testing::TempDir dir_;
};

}  // namespace

TEST_F(HandOff, ABetterScoreIsStoredAndAnEqualOneIsNot) {
  auto level = Level("Paper Lantern", NeregolLevel::Twist, 12.5f);
  ChartSelectManager::StartGame(level, Chapter("Chapter1"));
  // The tie further down uses the same three deviations in another order: the score stays equal
  // while the judge list differs, which shows whose play was kept.
  const QV::Data::ResultData first = Played({0, 10, 154});
  ChartSelectManager::EndGame(first, first.ND, first.Score);
  EXPECT_EQ(ActiveScene(), SceneTable::ResultScene);
  EXPECT_EQ(DataContainers::GetData("Paper Lantern", NeregolLevel::Twist), first.judgeList);
  EXPECT_EQ(DataContainers::Get_RealScore("Paper Lantern", NeregolLevel::Twist), first.Score);
  // Taken after the first EndGame, so it already holds the new best and serves as the baseline for
  // the tie.
  const std::string stored = ReadFile(Records());
  EXPECT_NE(stored.find("Paper Lantern"), std::string::npos);

  // The same score again: shown, not stored (the file keeps its bytes).
  const QV::Data::ResultData again = Played({10, 0, 154});
  // The checks below mean something just for a tie, so the test stops here if the two orders ever
  // score differently.
  ASSERT_EQ(again.Score, first.Score);
  ChartSelectManager::EndGame(again, again.ND, again.Score);
  EXPECT_EQ(ActiveScene(), SceneTable::ResultScene);
  EXPECT_EQ(ResultManager::ResultData->judgeList, again.judgeList);
  EXPECT_EQ(ResultManager::BestScore, again.Score);
  EXPECT_EQ(DataContainers::GetData("Paper Lantern", NeregolLevel::Twist), first.judgeList);
  EXPECT_EQ(ReadFile(Records()), stored);
  // Another tier of the same song is a record of its own.
  EXPECT_TRUE(DataContainers::GetData("Paper Lantern", NeregolLevel::Ruin).empty());
}

TEST_F(HandOff, TheTutorialEndsOnTheChapterSelectWithTheRecordsUntouched) {
  // SetUp has already created the record file, so this is its content before any play.
  const std::string before = ReadFile(Records());
  // The tutorial is handed over without a chapter, so the end of the play has none to return to.
  ChartSelectManager::StartGame(Level("新手教程", NeregolLevel::Reality, 1), std::nullopt);
  const QV::Data::ResultData r = Played({0, 0, 0});
  ChartSelectManager::EndGame(r, r.ND, r.Score);
  EXPECT_EQ(ActiveScene(), SceneTable::ChapterSelectScene);
  EXPECT_EQ(ReadFile(Records()), before);
  EXPECT_FALSE(ResultManager::ResultData);
}

TEST_F(HandOff, RePlayDropsTheBannersAndAStraightRestartKeepsThem) {
  auto level = Level("Inkfall", NeregolLevel::Ruin, 13);
  ChartSelectManager::StartGame(level, Chapter("Chapter1"),
                                {std::make_shared<ActivityDataObject>()});
  // Must hold before going on, because the size check below dereferences it.
  ASSERT_TRUE(ChartSelectManager::ActivityDataObjects);
  // The result screen's restart reopens the gameplay scene and touches no static.
  qv::SceneManager::LoadScene(SceneTable::GameplayScene);
  EXPECT_EQ(ActiveScene(), SceneTable::GameplayScene);
  EXPECT_EQ(ChartSelectManager::ActivityDataObjects->size(), 1u);
  ChartSelectManager::RePlay();
  EXPECT_EQ(ActiveScene(), SceneTable::GameplayScene);
  EXPECT_FALSE(ChartSelectManager::ActivityDataObjects);
  // Compares pointers: the replay keeps the very same level object, not an equal copy.
  EXPECT_EQ(ChartSelectManager::TargetData, level);
  EXPECT_EQ(ChartSelectManager::ChapterData->identifier, "Chapter1");
  // Cleared first, so a chapter found after ReturnBack must have been put there by that call.
  QV::GameUI::LevelSelect::LevelSelectManager::ChapterData.reset();
  ChartSelectManager::ReturnBack();
  EXPECT_EQ(ActiveScene(), SceneTable::LevelSelectionScene);
  // The level select reopens the chapter the play came from.
  ASSERT_TRUE(QV::GameUI::LevelSelect::LevelSelectManager::ChapterData);
  EXPECT_EQ(QV::GameUI::LevelSelect::LevelSelectManager::ChapterData->identifier, "Chapter1");
}

// Level and chapter are settled one by one. With isTest the component's own pair replaces what was
// handed over; without it the handed values win, and a missing one is taken from the component. In
// the last case the song is thus "Handed" while the chapter is "OwnChapter".
TEST_F(HandOff, TheScenesComponentWinsInTestModeAndOtherwiseOnlyFillsTheGaps) {
  auto handed = Level("Handed", NeregolLevel::Reality, 1);
  auto own = Level("Own", NeregolLevel::Reality, 1);
  struct Case {
    bool isTest;
    bool chapterHanded;
    const char* song;
    const char* chapter;
  } cases[] = {
      {true, true, "Own", "OwnChapter"},
      {false, true, "Handed", "HandedChapter"},
      {false, false, "Handed", "OwnChapter"},  // the first-play tutorial hands over no chapter
  };
  for (const Case& c : cases) {
    ChartSelectManager::StartGame(
        handed, c.chapterHanded ? std::optional(Chapter("HandedChapter")) : std::nullopt);
    qv::GameObject* go = qv::GameObject::Create("hand-off");
    // Kept inactive until the fields are set, because activation is the moment the component
    // compares them with the statics.
    go->SetActive(false);
    auto* m = go->AddComponent<ChartSelectManager>();
    m->isTest = c.isTest;
    m->TargetData__ = own;
    m->ChapterData__ = Chapter("OwnChapter");
    go->SetActive(true);
    EXPECT_EQ(ChartSelectManager::TargetData->songName, c.song) << c.isTest << c.chapterHanded;
    EXPECT_EQ(ChartSelectManager::ChapterData->identifier, c.chapter);
    // The outcome is written both ways: the component's fields must agree with the statics,
    // whichever side won.
    EXPECT_EQ(m->TargetData__->songName, c.song);
    EXPECT_EQ(m->ChapterData__->identifier, c.chapter);
    qv::Destroy(go);
    qv::Engine::Step(kDt);
  }
}

// Each threshold is tested on both sides, since the lower bound belongs to the higher mark: 939999
// gives 2 and 940000 gives 3.
TEST(ResultManagerRules, ScoreMarksStartAtTheirThresholds) {
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},      {799999, 0}, {800000, 1}, {899999, 1}, {900000, 2}, {939999, 2},
      {940000, 3}, {959999, 3}, {960000, 4}, {989999, 4}, {990000, 5}, {1000000, 5},
  };
  for (auto [score, mark] : cases) EXPECT_EQ(ResultManager::ScoreMark(score), mark) << score;
}

// The whole part is cut off, not rounded, so 12.99 reads "12+" and not "13".
TEST(ResultManagerRules, LevelTextAddsAPlusFromHalfWay) {
  const std::pair<double, const char*> cases[] = {
      {12.5, "12+"}, {12.4, "12"}, {13, "13"}, {12.99, "12+"}, {0, "0"}};
  for (auto [v, text] : cases) EXPECT_EQ(ResultManager::LevelText(v), text) << v;
}

TEST(ResultScreen, ShowsTheOutcomeAndKeepsThePartnerPictureWhenThereIsNone) {
  auto level = Level("Quiet Margin", NeregolLevel::Twist, 12.5f);
  QV::Data::ResultData r;
  // The six deviations must split into 2 perfect, 1 good, 1 bad and 2 miss, as checked below.
  r.Tally({0, 0, 100, 130, 154, 154});
  // Set by hand and not derived from the tally. It lies between 940000 and 960000, so the mark
  // expected below is results[3].
  r.Score = 950000;
  ResultManager::Init(r, level, r.Score, false);
  qv::GameObject* go = qv::GameObject::Create("result");
  go->SetActive(false);
  auto* m = go->AddComponent<ResultManager>();
  auto text = [&](const char* name) {
    auto* t = qv::GameObject::Create(name, &go->transform())->AddComponent<qv::Text>();
    return qv::Ref<qv::Text>(t);
  };
  m->musicName = text("musicName");
  m->composerName = text("composerName");
  m->diffNum = text("diffNum");
  m->difficulty = text("difficulty");
  m->perfect = text("perfect");
  m->good = text("good");
  m->bad = text("bad");
  m->miss = text("miss");
  m->nowScore = text("nowScore");
  auto* mark = qv::GameObject::Create("mark", &go->transform())->AddComponent<qv::Image>();
  m->ResultMark = mark;
  auto* partner = qv::GameObject::Create("partner", &go->transform())->AddComponent<qv::Image>();
  m->partner = partner;
  // Each slot gets a sprite object of its own, so comparing pointers tells which mark was chosen
  // even though they look the same.
  for (auto& s : m->results) s = qv::Sprite::Create(qv::Texture::White());
  go->SetActive(true);
  EXPECT_EQ(m->musicName->text(), "Quiet Margin");
  EXPECT_EQ(m->composerName->text(), "Quiet Margin composer");
  EXPECT_EQ(m->difficulty->text(), "TT");
  EXPECT_EQ(m->diffNum->text(), "12+");
  EXPECT_EQ(m->perfect->text(), "2");
  EXPECT_EQ(m->good->text(), "1");
  EXPECT_EQ(m->bad->text(), "1");
  EXPECT_EQ(m->miss->text(), "2");
  EXPECT_EQ(m->nowScore->text(), "950000");
  EXPECT_EQ(mark->sprite(), m->results[3]);
  EXPECT_EQ(partner->sprite(), nullptr);
  // The settings opened from here come back here.
  EXPECT_EQ(QV::Utils::Singleton::MonoSingleton<QV::GameUI::Settings::SettingsManager>::SceneToDo(),
            SceneTable::ResultScene);
}

// A new best that cannot be written is said on the result screen, and the
// next result's save writes it too.
TEST(ResultScreen, ABestThatCouldNotBeSavedIsShownAndSavedLater) {
  qv::testing::TempDir dir;
  const std::string folder = dir / "records";
  // Has to succeed while the folder can still be created; the failure is staged afterwards, so
  // that it hits the save and not the load.
  ASSERT_TRUE(DataContainers::LoadOrCreate(folder + "/data.json"));
  std::filesystem::remove_all(folder);
  // A plain file now has the folder's name, so nothing can be written below that path. The
  // temporary stream closes at the end of the statement, before Init tries to save.
  std::ofstream(folder) << "a file where the folder was";
  auto level = Level("Quiet Margin", NeregolLevel::Twist, 12.5f);
  QV::Data::ResultData r;
  r.Tally({0, 0, 100});
  r.Score = 990000;
  ResultManager::Init(r, level, r.Score, true);
  EXPECT_FALSE(ResultManager::SaveProblem.empty());
  // The play is not lost when writing fails: it stays in memory, marked as unsaved, for a later
  // save to pick up.
  EXPECT_TRUE(DataContainers::HasUnsaved());

  qv::GameObject* go = qv::GameObject::Create("result");
  go->SetActive(false);
  auto* m = go->AddComponent<ResultManager>();
  m->saveNotice = qv::GameObject::Create("notice", &go->transform())->AddComponent<qv::Text>();
  go->SetActive(true);
  EXPECT_TRUE(m->saveNotice->gameObject().activeSelf());
  EXPECT_NE(m->saveNotice->text().find("could not be saved"), std::string::npos)
      << m->saveNotice->text();

  // The folder is back: the next result writes both plays.
  std::filesystem::remove(folder);
  ResultManager::Init(r, Level("Inkfall", NeregolLevel::Ruin, 9), r.Score, true);
  EXPECT_TRUE(ResultManager::SaveProblem.empty());
  // Parses the file from disk, because the records in memory would hold both songs even if nothing
  // had been written.
  auto stored = DataContainers::FromJson(ReadFile(folder + "/data.json"));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->Charts.Contains("Quiet Margin"));
  EXPECT_TRUE(stored->Charts.Contains("Inkfall"));
}
