/*
 * Feeds deviations straight to a conductor and checks the score, combo, flags and rating that come
 * out, with no notes or touches involved. The conductor scores and records only while UIoutput is
 * set, so the fixture installs a listener that keeps what it is told. NoteSum has to be set before
 * judging, since it decides what one note is worth. The last test runs a single frame to see the
 * final score rule installed in the records store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessRunLoop.h"
#include "game/data/DataContainers.h"
#include "game/judgement/RealScore.h"
#include "game/playback/MainCommander.h"

namespace {

struct Told {
  int32_t deviation;
  bool isWarning;
  bool isGoodWaring;
  int32_t combo;
  int32_t score;
};

class LiveScore : public ::testing::Test {
protected:
  void SetUp() override {
    qv::GameObject* o = qv::GameObject::Create("Conductor");
    o->SetActive(false);  // no frames run: only its score is wanted
    main = o->AddComponent<Main::MainCommander>();
    main->UIoutput = [this](int32_t d, bool w, bool g, int32_t c, int32_t s) {
      told.push_back({d, w, g, c, s});
    };
  }
  void TearDown() override { qv::Engine::Reset(); }

  Main::MainCommander* main = nullptr;
  std::vector<Told> told;
};

TEST_F(LiveScore, EachDeviationMovesScoreComboAndFlagsByStrictBounds) {
  main->NoteSum = 400;  // 2500 a note
  struct Step {
    int32_t deviation;
    int32_t gained;
    int32_t combo;
    bool isWarning;
    bool isGoodWaring;
  };
  // The full 2500 ends at 80 and the combo breaks at 120. In between, the gains fit 2500 * (|d| -
  // 80) / 80 cut to a whole number: 0 at 80, 625 at -100, and 1218 (from 1218.75) at 119.
  const std::vector<Step> steps = {
      {30, 2500, 1, false, false}, {-79, 2500, 2, false, false}, {80, 0, 3, false, true},
      {-100, 625, 4, false, true}, {119, 1218, 5, false, true},  {120, 0, 0, true, false},
      {10, 2500, 1, false, false}, {154, 0, 0, true, false},
  };
  int32_t score = 0;
  for (const Step& s : steps) {
    main->GetJudgeTimeOrMiss(s.deviation);
    score += s.gained;
    SCOPED_TRACE("deviation " + std::to_string(s.deviation));
    EXPECT_EQ(main->Score, score);
    EXPECT_EQ(main->Combo, s.combo);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().deviation, s.deviation);
    EXPECT_EQ(told.back().isWarning, s.isWarning);
    EXPECT_EQ(told.back().isGoodWaring, s.isGoodWaring);
    EXPECT_EQ(told.back().combo, s.combo);
    EXPECT_EQ(told.back().score, score);
  }
  EXPECT_EQ(Main::MainCommander::JudgedDeviation,
            (std::vector<int32_t>{30, -79, 80, -100, 119, 120, 10, 154}));
}

TEST_F(LiveScore, ThreeNotesLiveScoreIs999999AndTheFinalScoreIsFull) {
  main->NoteSum = 3;
  // Each note is worth 1000000 / 3 cut to 333333, so the running sum stops at 999999. The final
  // score is worked out apart from that sum and does not lose the remainder.
  for (int i = 0; i < 3; ++i) main->GetJudgeTimeOrMiss(10);
  EXPECT_EQ(main->Score, 999999);
  EXPECT_EQ(Main::MainCommander::RealScoreUpdate(), 1000000);
}

TEST_F(LiveScore, NoNotesCountsAsOne) {
  main->NoteSum = 0;
  main->GetJudgeTimeOrMiss(0);
  EXPECT_EQ(main->Score, 1000000);
}

TEST_F(LiveScore, WithoutAPlayScreenNothingIsScoredOrRecorded) {
  main->UIoutput = {};
  main->NoteSum = 4;
  main->GetJudgeTimeOrMiss(10);
  EXPECT_EQ(main->Score, 0);
  EXPECT_EQ(main->Combo, 0);
  EXPECT_TRUE(Main::MainCommander::JudgedDeviation.empty());
}

TEST_F(LiveScore, RatingIsCachedOnlyOnceItIsNotZero) {
  Main::MainCommander::Map = std::make_shared<Map::QvTqv>(Map::QvTqv::MakeNew("", "song.ogg"));
  Main::MainCommander::Map->MainQv.NeregolDreamLevel = 12;
  EXPECT_EQ(main->NeregolDreamValue(), 0.0f) << "an empty play rates 0";
  Main::MainCommander::JudgedDeviation = {10, 10, 10};
  EXPECT_EQ(main->NeregolDreamValue(), 12.0f) << "0 was not cached";
  // The added miss pulls ND, which follows the list as it now stands, below 12, while the
  // conductor keeps returning its cached rating.
  Main::MainCommander::JudgedDeviation.push_back(154);
  EXPECT_EQ(main->NeregolDreamValue(), 12.0f) << "a rating once taken stays";
  EXPECT_LT(Main::MainCommander::ND(), 12.0f);
}

TEST(RealScoreComponent, InstallsTheFinalScoreRuleInTheRecordsStoreAndLeaves) {
  qv::HeadlessRunLoop loop;
  // A marker rule: -1 cannot be mistaken for 770833, so the check proves the component replaced
  // it, whatever earlier tests left in this static function.
  QV::Global::DataContainers::GetRealScore = [](const std::vector<int32_t>&) { return -1; };
  qv::GameObject* o = qv::GameObject::Create("Score");
  o->AddComponent<QV::Gameplay::RealScore>();
  loop.RunFrame();
  ASSERT_TRUE(QV::Global::DataContainers::GetRealScore);
  EXPECT_EQ(QV::Global::DataContainers::GetRealScore({10, 100, 10, 10}), 770833);
  EXPECT_EQ(o->GetComponent<QV::Gameplay::RealScore>(), nullptr);
  qv::Engine::Reset();
}

}  // namespace
