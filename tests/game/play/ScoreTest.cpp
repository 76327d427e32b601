/*
 * Checks the scoring arithmetic without a running game: signed timing deviations are sorted into
 * five judgement windows and turned into a score of up to 1,000,000, and that score into a rating
 * and a mark. The tables lean on values at the edges of windows and thresholds, where a changed
 * comparison would show first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/play/FinalScore.h"
#include "game/play/ResultData.h"
#include "game/play/ScoreManager.h"

using QV::Data::ResultData;
using QV::Gameplay::FinalScore;
using QV::Gameplay::Managers::ScoreManager;

TEST(ResultData, StartsEmpty) {
  ResultData r;
  EXPECT_EQ(r.Score, 0);
  EXPECT_EQ(r.ND, 0.0f);
  EXPECT_EQ(r.Reality + r.Illusion + r.Twist + r.Ruin + r.Neregol, 0);
  EXPECT_TRUE(r.judgeList.empty());
  r.Tally({});
  EXPECT_EQ(r.PerfectNum() + r.GreatNum() + r.BadNum() + r.MissNum(), 0);
}

TEST(ResultData, TallyUsesInclusiveWindowsAndTheSizeOfEachDeviation) {
  ResultData r;
  // The size of the deviation alone picks the window: up to 40 Neregol, 80 Ruin, 120 Twist, 140
  // Illusion, beyond that Reality. Perfect adds the first two, so 3 + 2 = 5.
  r.Tally({0, 40, 41, 80, 81, 120, 121, 140, 154, -30});
  EXPECT_EQ(r.Neregol, 3);
  EXPECT_EQ(r.Ruin, 2);
  EXPECT_EQ(r.Twist, 2);
  EXPECT_EQ(r.Illusion, 2);
  EXPECT_EQ(r.Reality, 1);
  EXPECT_EQ(r.PerfectNum(), 5);
  EXPECT_EQ(r.GreatNum(), 2);
  EXPECT_EQ(r.BadNum(), 2);
  EXPECT_EQ(r.MissNum(), 1);

  ResultData late;
  late.Tally({-40, -41, -80, -81, -120, -121, -140, -141});
  EXPECT_EQ(late.Neregol, 1);
  EXPECT_EQ(late.Ruin, 2);
  EXPECT_EQ(late.Twist, 2);
  EXPECT_EQ(late.Illusion, 2);
  EXPECT_EQ(late.Reality, 1);
}

TEST(ResultData, AutomaticJudgementsAreNeverBest) {
  ResultData r;
  r.Tally(std::vector<int32_t>(12, 41));
  EXPECT_EQ(r.Ruin, 12);
  EXPECT_EQ(r.Neregol, 0);
}

TEST(FinalScore, CasesOfTheScoringRule) {
  // Takes the list by value and returns it longer, so nested calls build a sequence from the
  // inside out.
  auto repeat = [](std::vector<int32_t> v, int n, int32_t d) {
    v.insert(v.end(), n, d);
    return v;
  };
  struct Case {
    const char* what;
    std::vector<int32_t> judges;
    int32_t score;
  };
  // Each note is worth a million divided by the count. With four notes, three clean ones give
  // 750,000 and a good of 100, halfway between 80 and 120, adds 20,833, a twelfth of a note. In 25
  // notes the same good adds 3,333 after a run of 19 but 8,148 after a run of 20.
  const std::vector<Case> cases = {
      {"empty play", {}, 0},
      {"one good after a short run", {10, 100, 10, 10}, 770833},
      {"clean play is the full score despite rounding", {10, 10, 10}, 1000000},
      {"exactly 80 is still full credit", {80, -80, 5}, 1000000},
      {"good after a run of 20", repeat(repeat(repeat({}, 20, 10), 1, 100), 4, 10), 968148},
      {"good after a run of 19", repeat(repeat(repeat({}, 19, 10), 1, 100), 5, 10), 963333},
      {"a miss earns nothing", {10, 154, 10, 10}, 750000},
      {"only misses", {154, 154, 154, 154}, 0},
      {"exactly 120 earns the partial credit of zero", {120, 10}, 500000},
      {"bad judgements earn nothing and break the run", {130, -130}, 0},
      {"late goods count by their size", {-100, 10, 10, 10}, 770833},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FinalScore::RealScoreUpdate(c.judges), c.score) << c.what;
  }
}

TEST(FinalScore, AMissResetsTheRunBeforeAGood) {
  // Twenty clean, a miss, then a good: the good follows a run of 0, not 20.
  std::vector<int32_t> judges(20, 10);
  judges.push_back(154);
  // Had the run of 20 survived the miss, this good would add 8,148.
  judges.push_back(100);
  judges.insert(judges.end(), 3, 10);
  // perNote 40,000: 20 clean + 3 clean + a linear half credit of 3,333.
  EXPECT_EQ(FinalScore::RealScoreUpdate(judges), 23 * 40000 + 3333);
}

TEST(FinalScore, RatingFromScoreAndLevel) {
  struct Case {
    int32_t score;
    float nd;
  };
  // Below 950,000 the rating is half the level times the score's share: 12 x 0.9 / 2 = 5.4. From
  // 950,000 it climbs from half the level to all of it, but not in a straight line, as 975,000
  // gives 7.5 and not 9.
  for (const Case& c : std::vector<Case>{{1000000, 12.0f},
                                         {975000, 7.5f},
                                         {950000, 6.0f},
                                         {949999, 5.699994f},
                                         {900000, 5.4f},
                                         {0, 0.0f}}) {
    EXPECT_FLOAT_EQ(FinalScore::NeregolDreamValue(c.score, 12.0f), c.nd) << c.score;
  }
  EXPECT_EQ(FinalScore::NeregolDreamValue(FinalScore::RealScoreUpdate({}), 15.0f), 0.0f);
}

TEST(ScoreManager, RecordConversionsAreNotAvailable) {
  ScoreManager::ScoreRecord record(3);
  EXPECT_EQ(record.Index(), 3);
  EXPECT_FALSE(record.IsPlayed());
  record.SetMiss(2);
  EXPECT_EQ(record.Miss(), 2);
  EXPECT_THROW(record.ToScore(), ScoreManager::NotImplementedError);
  EXPECT_THROW(record.ToResultLevel(), ScoreManager::NotImplementedError);
  EXPECT_THROW(record.ToAcc(), ScoreManager::NotImplementedError);
  EXPECT_THROW(record.ToFixedScore(), ScoreManager::NotImplementedError);
  EXPECT_THROW(record.ToCombo(true), ScoreManager::NotImplementedError);
}

TEST(FinalScore, ScoreMarks) {
  // The pairs straddle each threshold, and the bound itself belongs to the higher mark: 799,999
  // gives 0 and 800,000 gives 1.
  const std::vector<std::pair<int32_t, int32_t>> cases = {
      {0, 0},      {799999, 0}, {800000, 1}, {899999, 1}, {900000, 2}, {939999, 2},
      {940000, 3}, {959999, 3}, {960000, 4}, {989999, 4}, {990000, 5}, {1000000, 5}};
  for (const auto& [score, mark] : cases) EXPECT_EQ(FinalScore::ScoreMark(score), mark) << score;
}
