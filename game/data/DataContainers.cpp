#include "game/data/DataContainers.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/io/Application.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "game/data/GlobalSettings.h"
#include "game/data/StoreJson.h"
#include "game/play/FinalScore.h"

namespace QV::Global {

using QV::Data::NeregolLevelName;
using QV::Data::StoreJson;

DataContainers::Data DataContainers::GloablData;
DataContainers::RealScore DataContainers::GetRealScore = &QV::Gameplay::FinalScore::RealScoreUpdate;
std::function<void()> DataContainers::UIoutput;
qv::Ref<DataContainers> DataContainers::main;
std::string DataContainers::filePath_;
bool DataContainers::keepUnreadable_ = false;
bool DataContainers::unsaved_ = false;

namespace {

void Log(const std::string& line) { qv::Debug::Log(line); }
void LogError(const std::string& line) { qv::Debug::LogError(line); }

}  // namespace

namespace {

// The file names a tier by its name or number; a set of tiers (or nothing)
// has neither, and one such entry would make the whole file unreadable.
bool StorableTier(QV::Data::NeregolLevel level, const char* caller, const std::string& song) {
  if (QV::Data::NeregolLevelFromValue(static_cast<int32_t>(level))) return true;
  qv::Debug::LogError(std::string(caller) + ": " + std::to_string(static_cast<int32_t>(level)) +
                      " for " + song + " is not a single tier; nothing is stored");
  return false;
}

}  // namespace

std::vector<int32_t> DataContainers::GetData(const std::string& songname, NeregolLevel diff) {
  if (!StorableTier(diff, "GetData", songname)) return {};
  return GloablData.Charts.GetOrAdd(songname).GetOrAdd(diff);
}

void DataContainers::Updata(const std::string& songname, NeregolLevel level,
                            const std::vector<int32_t>& newJudges) {
  if (!StorableTier(level, "Updata", songname)) return;
  std::vector<int32_t>& stored = GloablData.Charts.GetOrAdd(songname).GetOrAdd(level);
  if (!newJudges.empty()) stored = newJudges;
}

int32_t DataContainers::Get_RealScore(const std::string& song, NeregolLevel level) {
  const std::vector<int32_t> judges = GetData(song, level);
  return GetRealScore ? GetRealScore(judges) : QV::Gameplay::FinalScore::RealScoreUpdate(judges);
}

void DataContainers::UpdataBest(const std::string& songname, NeregolLevel level, float ND) {
  // JSON has no form for these; storing one would make the records file
  // unreadable on the next start.
  if (!std::isfinite(ND)) {
    LogError("UpdataBest: rating " + std::to_string(ND) + " of " + songname +
             " is not a number; ignored");
    return;
  }
  if (!StorableTier(level, "UpdataBest", songname)) return;
  RatingMap& list = GloablData.Best20NDV;

  // The candidate is the lowest entry; ties keep the earlier one.
  float threshold = 10000.0f;
  std::string candidate;
  for (const auto& [song, entry] : list) {
    if (entry.second < threshold) {
      candidate = song;
      threshold = entry.second;
    }
  }

  if (list.size() < RatingSlots) {
    if (candidate == songname) {
      list.Set(songname, {level, ND});
    } else if (!list.Contains(songname)) {
      list.Set(songname, {level, ND});
    }
    return;
  }

  // No candidate means no entry was below the starting threshold; there is
  // nothing to give up for the new one.
  if (candidate.empty() || !(ND > threshold)) return;
  if (candidate != songname && list.Contains(songname)) {
    // The song already holds a slot that is not the lowest. Dropping the
    // lowest entry for a second entry of the same song would lose a song from
    // the list, so the list stays as it is, as it does below 20 entries.
    return;
  }
  list.Remove(candidate);
  list.Set(songname, {level, ND});
}

float DataContainers::GetNeregolDreamValue() {
  float total = 0.0f;
  for (const auto& [song, entry] : GloablData.Best20NDV) total += entry.second / 20.0f;
  return total;
}

qv::IoResult DataContainers::Save(const std::string& song, NeregolLevel level) {
  const std::string path = FilePath();
  if (keepUnreadable_) {
    std::string why =
        "records not saved: " + path + " could not be read or moved aside and is kept as it is";
    LogError(why);
    return qv::IoResult::Failure(why);
  }
  const std::string folder = qv::Path::GetDirectoryName(path);
  if (!folder.empty() && !qv::Directory::Exists(folder)) {
    if (qv::IoResult made = qv::Directory::CreateDirectory(folder); !made) {
      unsaved_ = true;
      LogError("Records not saved to " + path + ": " + made.error);
      return made;
    }
  }
  qv::IoResult written = qv::File::WriteAllText(path, ToJson(GloablData));
  if (!written) {
    // What was not written stays in memory; the next save writes it too.
    unsaved_ = true;
    LogError("Records not saved to " + path + ": " + written.error);
    return written;
  }
  unsaved_ = false;
  if (UIoutput) UIoutput();
  return written;
}

qv::IoResult DataContainers::TryCreateDirectroryAndFile(const std::string& filePath) {
  Log("CreateDirectrory " + filePath + "[folder_path],");
  if (filePath.empty()) return qv::IoResult::Success();
  const std::string folder = qv::Path::GetDirectoryName(filePath);
  if (folder.empty() || qv::Directory::Exists(folder)) {
    Log("Exists " + folder + "[dir_name],");
    return qv::IoResult::Success();
  }
  Log("No Exists " + folder + "[dir_name],");
  qv::IoResult made = qv::Directory::CreateDirectory(folder);
  if (!made) LogError("Could not create " + folder + ": " + made.error);
  return made;
}

int32_t DataContainers::GetHistoryChapter() {
  return GlobalSettings::CurrentSettings().HistoryChapter();
}
int32_t DataContainers::GetHistoryChart() {
  return GlobalSettings::CurrentSettings().HistoryChart();
}
QV::Data::NeregolLevel DataContainers::GetHistoryDiff() {
  return GlobalSettings::CurrentSettings().HistoryDiff();
}
int32_t DataContainers::GetPartner() { return GlobalSettings::CurrentSettings().Partner(); }

// SetCurrentSettings logs a failed write itself; the caller gets the reason.
qv::IoResult DataContainers::SetHistoryChapter(int32_t from) {
  // Both writes happen even when the first fails: the stored prefs keep the
  // values in memory, so the next write that succeeds carries them both.
  const qv::IoResult chart = SetHistoryChart(0);
  GlobalSettings s = GlobalSettings::CurrentSettings();
  s.SetHistoryChapter(from);
  qv::IoResult chapter = GlobalSettings::SetCurrentSettings(s);
  return chart ? chapter : chart;
}

qv::IoResult DataContainers::SetHistoryChart(int32_t from) {
  GlobalSettings s = GlobalSettings::CurrentSettings();
  s.SetHistoryChart(from);
  return GlobalSettings::SetCurrentSettings(s);
}

qv::IoResult DataContainers::SetHistoryDiff(NeregolLevel from) {
  GlobalSettings s = GlobalSettings::CurrentSettings();
  s.SetHistoryDiff(from);
  return GlobalSettings::SetCurrentSettings(s);
}

qv::IoResult DataContainers::SetPartner(int32_t charaData) {
  GlobalSettings s = GlobalSettings::CurrentSettings();
  s.SetPartner(charaData);
  return GlobalSettings::SetCurrentSettings(s);
}

std::string DataContainers::DefaultFilePath() {
  const std::string folder = qv::Application::isMobilePlatform()
                                 ? qv::Application::persistentDataPath()
                                 : qv::Application::streamingAssetsPath();
  return qv::Path::Combine(folder, FileName);
}

std::string DataContainers::FilePath() { return filePath_.empty() ? DefaultFilePath() : filePath_; }

namespace {

// "20261223-014502" in local time; a counter is added when that name is taken.
std::string AsideName(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string aside = path + ".bad-" + stamp;
  for (int n = 1; qv::File::Exists(aside) || qv::Directory::Exists(aside); ++n) {
    aside = path + ".bad-" + stamp + "-" + std::to_string(n);
  }
  return aside;
}

}  // namespace

qv::IoResult DataContainers::LoadOrCreate(const std::string& path) {
  if (unsaved_ && path == filePath_) {
    // A new component on the same file must not read back a file that lacks
    // the plays it failed to write: it tries to write them instead.
    return Save("", NeregolLevel::Reality);
  }
  filePath_ = path;
  keepUnreadable_ = false;
  if (!qv::File::Exists(path)) {
    GloablData = Data{};
    if (qv::IoResult made = TryCreateDirectroryAndFile(path); !made) return made;
    return Save("", NeregolLevel::Reality);
  }

  std::string why;
  std::optional<std::string> text = qv::File::ReadAllText(path);
  std::optional<Data> data;
  if (text) {
    data = FromJson(*text, &why);
  } else {
    why = "the file cannot be read";
  }
  if (data) {
    GloablData = std::move(*data);
    return qv::IoResult::Success();
  }

  // Never delete what may be the player's only copy of their records.
  const std::string aside = AsideName(path);
  qv::IoResult moved = qv::File::Move(path, aside);
  if (moved) {
    LogError("Records file " + path + " is unreadable (" + why + "); kept as " + aside +
             ", starting from empty records");
  } else {
    LogError("Records file " + path + " is unreadable (" + why +
             ") and could not be moved aside (" + moved.error +
             "); starting from empty records without overwriting it");
  }
  GloablData = Data{};
  if (!moved) {
    // Saving now would replace the only copy, so saves are refused for the
    // rest of the run.
    keepUnreadable_ = true;
    return moved;
  }
  return Save("", NeregolLevel::Reality);
}

std::string DataContainers::ToJson(const Data& data) {
  StoreJson charts = StoreJson::object();
  for (const auto& [song, tiers] : data.Charts) {
    StoreJson byTier = StoreJson::object();
    for (const auto& [tier, judges] : tiers) {
      StoreJson list = StoreJson::array();
      for (int32_t d : judges) list.push_back(d);
      byTier[std::string(NeregolLevelName(tier))] = std::move(list);
    }
    charts[song] = std::move(byTier);
  }
  StoreJson best = StoreJson::object();
  for (const auto& [song, entry] : data.Best20NDV) {
    StoreJson pair = StoreJson::object();
    pair["Item1"] = static_cast<int32_t>(entry.first);
    pair["Item2"] = entry.second;
    best[song] = std::move(pair);
  }
  StoreJson root = StoreJson::object();
  root["Charts"] = std::move(charts);
  root["Best20NDV"] = std::move(best);
  return root.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

namespace {

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

std::optional<QV::Data::NeregolLevel> TierFrom(const StoreJson& v) {
  if (v.is_string()) return QV::Data::ParseNeregolLevel(v.get<std::string>());
  if (v.is_number_integer() || v.is_number_unsigned())
    return QV::Data::NeregolLevelFromValue(v.get<int64_t>());
  return std::nullopt;
}

bool ReadCharts(const StoreJson& charts, DataContainers::ChartMap& out, std::string* error) {
  if (!charts.is_object()) return Fail(error, "\"Charts\" is not an object");
  for (const auto& [song, tiers] : charts.items()) {
    if (!tiers.is_object()) return Fail(error, "the tiers of \"" + song + "\" are not an object");
    DataContainers::TierLists& lists = out.GetOrAdd(song);
    for (const auto& [tierKey, judges] : tiers.items()) {
      auto tier = QV::Data::ParseNeregolLevel(tierKey);
      if (!tier) return Fail(error, "\"" + song + "\" has an unknown tier \"" + tierKey + "\"");
      if (!judges.is_array())
        return Fail(error, "\"" + song + "\"/" + tierKey + " is not an array");
      std::vector<int32_t> list;
      list.reserve(judges.size());
      for (const auto& d : judges) {
        const bool isInt = d.is_number_integer() || d.is_number_unsigned();
        if (!isInt ||
            (d.is_number_unsigned() && d.get<uint64_t>() > std::numeric_limits<int32_t>::max()) ||
            d.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            d.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
          return Fail(error, "\"" + song + "\"/" + tierKey + " holds " + d.dump() +
                                 ", not a 32-bit integer");
        }
        list.push_back(static_cast<int32_t>(d.get<int64_t>()));
      }
      lists.Set(*tier, std::move(list));
    }
  }
  return true;
}

bool ReadRatings(const StoreJson& best, DataContainers::RatingMap& out, std::string* error) {
  if (!best.is_object()) return Fail(error, "\"Best20NDV\" is not an object");
  for (const auto& [song, entry] : best.items()) {
    if (!entry.is_object()) return Fail(error, "the rating of \"" + song + "\" is not an object");
    auto item1 = entry.find("Item1");
    auto item2 = entry.find("Item2");
    if (item1 == entry.end() || item2 == entry.end())
      return Fail(error, "the rating of \"" + song + "\" lacks Item1 or Item2");
    auto tier = TierFrom(*item1);
    if (!tier)
      return Fail(error, "the rating of \"" + song + "\" has an unknown tier " + item1->dump());
    if (!item2->is_number()) return Fail(error, "the rating of \"" + song + "\" is not a number");
    const double rating = item2->get<double>();
    if (!(std::fabs(rating) <= std::numeric_limits<float>::max()))
      return Fail(error, "the rating of \"" + song + "\" is beyond the range of a rating");
    out.Set(song, {*tier, static_cast<float>(rating)});
  }
  return true;
}

}  // namespace

std::optional<DataContainers::Data> DataContainers::FromJson(std::string_view text,
                                                             std::string* error) {
  StoreJson root = StoreJson::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    Fail(error, "not valid JSON");
    return std::nullopt;
  }
  if (!root.is_object()) {
    Fail(error, "not a JSON object");
    return std::nullopt;
  }
  Data data;
  if (auto it = root.find("Charts"); it != root.end() && !ReadCharts(*it, data.Charts, error))
    return std::nullopt;
  if (auto it = root.find("Best20NDV");
      it != root.end() && !ReadRatings(*it, data.Best20NDV, error))
    return std::nullopt;
  return data;
}

void DataContainers::Start() {
  main = this;
  qv::DontDestroyOnLoad(&gameObject());
  // A failure is already in the log; the store stays usable in memory and
  // the next save reports again.
  (void)LoadOrCreate(DefaultFilePath());
}

}  // namespace QV::Global
