/*
 * Renders a set of stored records as readable text or as compact JSON. Both forms walk the charts
 * in stored order, skip tiers without judgements, and work out each score from the stored
 * deviations while printing. The overall rating comes from a store function that reads global
 * data, so the given records are put there for the length of that call.
 */
#include "game/data/RecordsReport.h"

#include <cstdio>

#include "game/data/StoreJson.h"
#include "game/play/FinalScore.h"

namespace QV::Global {

using QV::Data::NeregolLevelName;
using QV::Data::StoreJson;
using QV::Gameplay::FinalScore;

namespace {

// Uses the scoring rule installed in the store and falls back to FinalScore when none is, so a
// report does not depend on a scene having installed it.
int32_t Score(const std::vector<int32_t>& judges) {
  return DataContainers::GetRealScore ? DataContainers::GetRealScore(judges)
                                      : FinalScore::RealScoreUpdate(judges);
}

// The overall rating of `data` by the store's own rule.
float OverallRating(const DataContainers::Data& data) {
  // The rating function takes no argument, so the global store is replaced by `data` and then put
  // back. Nothing else may use the store in between. The saved full copy also keeps this right
  // when `data` is the global store itself.
  const DataContainers::Data saved = DataContainers::GloablData;
  DataContainers::GloablData = data;
  const float ndv = DataContainers::GetNeregolDreamValue();
  DataContainers::GloablData = saved;
  return ndv;
}

std::string Fixed2(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

}  // namespace

std::string RecordsReport::Text(const DataContainers::Data& data, const std::string& file) {
  std::string out = "records: " + file + "\n\nbests (song, tier, score, mark):\n";
  bool any = false;
  for (const auto& [song, tiers] : data.Charts) {
    for (const auto& [tier, judges] : tiers) {
      if (judges.empty()) continue;  // looked at but never played
      const int32_t score = Score(judges);
      out += "  " + song + "  " + std::string(NeregolLevelName(tier)) + "  " +
             std::to_string(score) + "  mark " + std::to_string(FinalScore::ScoreMark(score)) +
             "\n";
      any = true;
    }
  }
  if (!any) out += "  (none yet)\n";
  out += "\nrating list (" + std::to_string(data.Best20NDV.size()) + " of " +
         std::to_string(DataContainers::RatingSlots) + "), NDV " + Fixed2(OverallRating(data)) +
         ":\n";
  // Ranks are positions in the list's own iteration order, since nothing is sorted here.
  int rank = 0;
  for (const auto& [song, entry] : data.Best20NDV) {
    out += "  " + std::to_string(++rank) + ". " + song + "  " +
           std::string(NeregolLevelName(entry.first)) + "  " + Fixed2(entry.second) + "\n";
  }
  if (data.Best20NDV.empty()) out += "  (empty)\n";
  return out;
}

std::string RecordsReport::Json(const DataContainers::Data& data, const std::string& file) {
  StoreJson bests = StoreJson::array();
  for (const auto& [song, tiers] : data.Charts) {
    for (const auto& [tier, judges] : tiers) {
      if (judges.empty()) continue;
      const int32_t score = Score(judges);
      StoreJson best = StoreJson::object();
      best["song"] = song;
      best["tier"] = std::string(NeregolLevelName(tier));
      best["score"] = score;
      best["mark"] = FinalScore::ScoreMark(score);
      // Counts the stored judgements, one per judged note, not anything read from the chart.
      best["notes"] = judges.size();
      bests.push_back(std::move(best));
    }
  }
  StoreJson list = StoreJson::array();
  for (const auto& [song, entry] : data.Best20NDV) {
    StoreJson e = StoreJson::object();
    e["song"] = song;
    e["tier"] = std::string(NeregolLevelName(entry.first));
    e["rating"] = entry.second;
    list.push_back(std::move(e));
  }
  StoreJson root = StoreJson::object();
  root["file"] = file;
  root["bests"] = std::move(bests);
  root["ratingList"] = std::move(list);
  root["NDV"] = OverallRating(data);
  // An indent of -1 keeps the output on one line. The replace handler turns invalid UTF-8 in a
  // song or file name into U+FFFD, where the default handler would throw.
  return root.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

}  // namespace QV::Global
