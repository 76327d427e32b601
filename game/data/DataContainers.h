#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/IoResult.h"
#include "game/data/NeregolLevel.h"
#include "game/data/OrderedMap.h"

namespace QV::Global {

// The player's records: for every level and tier the judge list of the best
// play, and the rating list of at most 20 entries behind the overall rating.
// All of it lives in "data.json"; all state is process-wide so every screen
// sees the same store. The component only loads the file when it starts and
// then stays across scene loads.
class DataContainers : public qv::Behaviour {
public:
  using NeregolLevel = QV::Data::NeregolLevel;
  using TierLists = QV::Data::OrderedMap<NeregolLevel, std::vector<int32_t>>;
  using RatingEntry = std::pair<NeregolLevel, float>;  // (tier, rating) of the play that entered
  using ChartMap = QV::Data::OrderedMap<std::string, TierLists>;
  using RatingMap = QV::Data::OrderedMap<std::string, RatingEntry>;

  class Data {
  public:
    ChartMap Charts;
    RatingMap Best20NDV;
    bool operator==(const Data&) const = default;
  };

  // Scores a judge list; the records never store scores, only the lists.
  using RealScore = std::function<int32_t(const std::vector<int32_t>& judges)>;

  static constexpr const char* FileName = "data.json";
  static constexpr size_t RatingSlots = 20;

  static Data GloablData;
  // Starts as the game's own final-score rule so a score is never read as 0
  // (which would let any play overwrite a better best) before the scoring
  // component installs itself.
  static RealScore GetRealScore;
  static std::function<void()> UIoutput;  // run after every successful save
  static qv::Ref<DataContainers> main;    // the live component

  static const ChartMap& Charts() { return GloablData.Charts; }
  static void SetCharts(ChartMap charts) { GloablData.Charts = std::move(charts); }
  static const RatingMap& Best20NDV() { return GloablData.Best20NDV; }
  static void SetBest20NDV(RatingMap list) { GloablData.Best20NDV = std::move(list); }

  // The stored judge list of a level and tier. A query adds empty entries for
  // what is missing; they are written with the next save.
  static std::vector<int32_t> GetData(const std::string& songname, NeregolLevel diff);
  // Replaces the stored list unless newJudges is empty.
  static void Updata(const std::string& songname, NeregolLevel level,
                     const std::vector<int32_t>& newJudges);
  // The score of the best play of a level and tier.
  static int32_t Get_RealScore(const std::string& song, NeregolLevel level);
  // Offers a play's rating to the rating list.
  static void UpdataBest(const std::string& songname, NeregolLevel level, float ND);
  // The overall rating: the mean over 20 slots, empty slots counting 0.
  static float GetNeregolDreamValue();

  // Writes the whole store (the arguments do not narrow it). On failure the
  // store in memory is untouched, the error says why and HasUnsaved() holds
  // until a save succeeds: the next save (or start on the same file) writes
  // what this one could not.
  [[nodiscard]] static qv::IoResult Save(const std::string& song, NeregolLevel level);
  static bool HasUnsaved() { return unsaved_; }

  // Makes sure the folder of filePath exists; does not create the file. A
  // folder that cannot be made is logged and reported.
  [[nodiscard]] static qv::IoResult TryCreateDirectroryAndFile(const std::string& filePath);

  // The menu history and partner live in the global settings; each setter is
  // one read-modify-write of the stored record. A write that fails is logged
  // and reported; the value still reads back for the rest of the run.
  static int32_t GetHistoryChapter();
  static int32_t GetHistoryChart();
  static NeregolLevel GetHistoryDiff();
  static int32_t GetPartner();
  // Entering a chapter always sends the level history back to the first level.
  [[nodiscard]] static qv::IoResult SetHistoryChapter(int32_t from);
  [[nodiscard]] static qv::IoResult SetHistoryChart(int32_t from);
  [[nodiscard]] static qv::IoResult SetHistoryDiff(NeregolLevel from);
  [[nodiscard]] static qv::IoResult SetPartner(int32_t charaData);

  // Where the records live: the persistent data folder on phones, the
  // streaming-assets folder everywhere else.
  static std::string DefaultFilePath();
  // The file Save writes; DefaultFilePath() until LoadOrCreate names another.
  static std::string FilePath();

  // Start-up: reads the records at path, or creates the file with an empty
  // store. A file that cannot be read as records is moved aside as
  // "<path>.bad-<time>" and the game starts from an empty store. The result
  // reports a failure to write the new file; the store is usable either way.
  static qv::IoResult LoadOrCreate(const std::string& path);

  // The file form: compact, "Charts" then "Best20NDV", map orders kept.
  static std::string ToJson(const Data& data);
  // Reads either member order, a missing member as empty, tier keys by name
  // or number. Anything else malformed is an error (with the reason).
  static std::optional<Data> FromJson(std::string_view text, std::string* error = nullptr);

  // Registers itself, survives scene loads and loads (or creates) the
  // records file at DefaultFilePath().
  void Start() override;

private:
  static std::string filePath_;
  static bool keepUnreadable_;
  static bool unsaved_;
};

}  // namespace QV::Global
