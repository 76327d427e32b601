/*
 * Checks the text and JSON reports against one small set of records, which Fixture parses from a
 * string and returns as a copy, so the live store lends only its score function.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/RecordsReport.h"
#include "game/play/FinalScore.h"

using QV::Global::DataContainers;
using QV::Global::RecordsReport;

namespace {

DataContainers::Data Fixture() {
  // Scores come from the store's score function; pin it to the game's rule.
  DataContainers::GetRealScore = &QV::Gameplay::FinalScore::RealScoreUpdate;
  // This empties the live store, so a test that adds its own live entry has to call Fixture first.
  DataContainers::GloablData = {};
  auto data = DataContainers::FromJson(
      R"({"Charts":{"Inkfall":{"Ruin":[10,100,10,10],"Twist":[]},"Paper Lantern":{"Reality":[1,2,3]}},)"
      R"("Best20NDV":{"Inkfall":{"Item1":8,"Item2":9.5},"Paper Lantern":{"Item1":1,"Item2":2.0}}})");
  return *data;
}

}  // namespace

TEST(RecordsReport, TextListsPlayedBestsWithScoresMarksAndTheRating) {
  EXPECT_EQ(RecordsReport::Text(Fixture(), "/x/data.json"),
            "records: /x/data.json\n\n"
            "bests (song, tier, score, mark):\n"
            "  Inkfall  Ruin  770833  mark 0\n"
            "  Paper Lantern  Reality  1000000  mark 5\n"
            "\nrating list (2 of 20), NDV 0.57:\n"
            "  1. Inkfall  Ruin  9.50\n"
            "  2. Paper Lantern  Reality  2.00\n");
  EXPECT_NE(RecordsReport::Text({}, "f").find("(none yet)"), std::string::npos);
}

TEST(RecordsReport, JsonCarriesTheSameFigures) {
  EXPECT_EQ(
      RecordsReport::Json(Fixture(), "/x/data.json"),
      R"({"file":"/x/data.json","bests":[{"song":"Inkfall","tier":"Ruin","score":770833,"mark":0,"notes":4},)"
      R"({"song":"Paper Lantern","tier":"Reality","score":1000000,"mark":5,"notes":3}],)"
      R"("ratingList":[{"song":"Inkfall","tier":"Ruin","rating":9.5},)"
      R"({"song":"Paper Lantern","tier":"Reality","rating":2.0}],"NDV":0.575})");
  // Reporting never disturbs the live store.
  const DataContainers::Data other = Fixture();
  // Fixture has just cleared the live store, so this is its one entry. Had the report loaded its
  // argument into the store, Inkfall would turn up there.
  DataContainers::Updata("live", QV::Data::NeregolLevel::Ruin, {1});
  (void)RecordsReport::Json(other, "f");
  EXPECT_TRUE(DataContainers::Charts().Contains("live"));
  EXPECT_FALSE(DataContainers::Charts().Contains("Inkfall"));
}
