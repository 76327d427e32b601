/*
 * Turns the settings record into JSON text and back, and keeps that text under one preferences
 * key. Reading starts from a default record and lets Take copy each usable member over it, the
 * Read overload for the member's type deciding what is usable. The problems found on the way serve
 * both callers: CurrentSettings logs them, and SetCurrentSettings takes them as the sign to set
 * the old text aside before overwriting it. Member names stand once in ToJson and once in
 * FromJson, and must agree for a value to survive a save.
 */
#include "game/data/GlobalSettings.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/StoreJson.h"

namespace QV::Global {

using QV::Data::NeregolLevel;
using QV::Data::StoreJson;

namespace {

// Integers may arrive as 3 or 3.0 (hand-edited files, other writers); both
// mean the same, anything fractional or out of range does not.
template <typename Int>
bool ReadInt(const StoreJson& v, Int& out) {
  int64_t n = 0;
  if (v.is_number_integer() || v.is_number_unsigned()) {
    // Converting a larger unsigned value to int64_t would wrap: 18446744073709551615 would become
    // -1 and then pass the range check below as a valid int32_t.
    if (v.is_number_unsigned() &&
        v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return false;
    n = v.get<int64_t>();
  } else if (v.is_number_float()) {
    const double d = v.get<float>();
    if (!std::isfinite(d) || std::floor(d) != d) return false;
    // Casting a double outside the int64_t range is undefined, so the limits sit just inside 2^63,
    // about 9.22e18.
    if (d < -9.2e18 || d > 9.2e18) return false;
    n = static_cast<int64_t>(d);
  } else {
    return false;
  }
  // The check comes before the narrowing cast, so 300 for a uint8_t is refused instead of turning
  // into 44.
  if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max()) return false;
  out = static_cast<Int>(n);
  return true;
}

bool Read(const StoreJson& v, int32_t& out) { return ReadInt(v, out); }
bool Read(const StoreJson& v, uint8_t& out) { return ReadInt(v, out); }

// A number no float holds would be stored as an infinity, which the record
// cannot write back (JSON has none): such a value keeps the default.
bool Read(const StoreJson& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // Written as a negated comparison so that a NaN, which fails the <= test, is refused along with
  // values such as 1e39.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

bool Read(const StoreJson& v, bool& out) {
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}

bool Read(const StoreJson& v, std::string& out) {
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

// The tier is stored as its number; a name is read too so a hand-edited
// "Twist" is not thrown away.
bool Read(const StoreJson& v, NeregolLevel& out) {
  std::optional<NeregolLevel> tier;
  if (v.is_string()) {
    tier = QV::Data::ParseNeregolLevel(v.get<std::string>());
  } else {
    int32_t n = 0;
    // A number that is a set of tiers, such as 3 for Reality and Illusion, matches no single tier,
    // so tier stays empty and the default is kept.
    if (ReadInt(v, n)) tier = QV::Data::NeregolLevelFromValue(n);
  }
  if (!tier) return false;
  out = *tier;
  return true;
}

// T has to be named by the caller because it selects the Read overload. A missing key returns
// without a problem entry, so a record lacking some members still counts as readable; a present
// value that Read refuses adds an entry, and that makes SetCurrentSettings keep a copy of the old
// text.
template <typename T, typename Setter>
void Take(const StoreJson& obj, const char* key, Setter set, std::vector<std::string>* problems) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  T value{};
  if (Read(*it, value)) {
    set(value);
  } else if (problems) {
    problems->push_back(std::string("member \"") + key + "\" has an unusable value " + it->dump() +
                        "; the default is kept");
  }
}

}  // namespace

std::string GlobalSettings::ToJson() const {
  StoreJson j = StoreJson::object();
  j["NowWhichSettings"] = NowWhichSettings_;
  j["PlayerName"] = PlayerName_;
  j["MusicOffset"] = MusicOffset_;
  j["TouchOffset"] = TouchOffset_;
  j["MainVolume"] = MainVolume_;
  j["MusicVolume"] = MusicVolume_;
  j["HitSoundVolume"] = HitSoundVolume_;
  j["UISoundVolume"] = UISoundVolume_;
  j["ThreeDSound"] = ThreeDSound_;
  j["GlobalNoteSpeed"] = GlobalNoteSpeed_;
  j["HitFxSize"] = HitFxSize_;
  j["DSPBufferSize"] = DSPBufferSize_;
  j["Lighting"] = Lighting_;
  j["Mask"] = Mask_;
  j["FirstPlay"] = FirstPlay_;
  j["IsTest"] = static_cast<int32_t>(IsTest_);
  j["JudgeAngle"] = JudgeAngle_;
  j["JudgeLine"] = JudgeLine_;
  j["HistoryChapter"] = HistoryChapter_;
  j["HistoryChart"] = HistoryChart_;
  j["HistoryDiff"] = static_cast<int32_t>(HistoryDiff_);
  j["Partner"] = Partner_;
  // A player name is free text; replacing broken UTF-8 keeps the record
  // writable instead of throwing on save.
  return j.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

GlobalSettings GlobalSettings::FromJson(std::string_view text, std::vector<std::string>* problems) {
  GlobalSettings s;
  // With exceptions switched off, malformed text gives a discarded value instead of throwing, and
  // the check below turns that into one problem and a default record.
  StoreJson obj = StoreJson::parse(text.begin(), text.end(), nullptr, false);
  if (obj.is_discarded() || !obj.is_object()) {
    if (problems)
      problems->push_back("the stored settings are not a JSON object; defaults are used");
    return s;
  }
  Take<int32_t>(
      obj, "NowWhichSettings", [&](auto v) { s.NowWhichSettings_ = v; }, problems);
  Take<std::string>(
      obj, "PlayerName", [&](auto v) { s.PlayerName_ = v; }, problems);
  Take<float>(
      obj, "MusicOffset", [&](auto v) { s.MusicOffset_ = v; }, problems);
  Take<float>(
      obj, "TouchOffset", [&](auto v) { s.TouchOffset_ = v; }, problems);
  Take<float>(
      obj, "MainVolume", [&](auto v) { s.MainVolume_ = v; }, problems);
  Take<float>(
      obj, "MusicVolume", [&](auto v) { s.MusicVolume_ = v; }, problems);
  Take<float>(
      obj, "HitSoundVolume", [&](auto v) { s.HitSoundVolume_ = v; }, problems);
  Take<float>(
      obj, "UISoundVolume", [&](auto v) { s.UISoundVolume_ = v; }, problems);
  Take<bool>(
      obj, "ThreeDSound", [&](auto v) { s.ThreeDSound_ = v; }, problems);
  Take<float>(
      obj, "GlobalNoteSpeed", [&](auto v) { s.GlobalNoteSpeed_ = v; }, problems);
  Take<float>(
      obj, "HitFxSize", [&](auto v) { s.HitFxSize_ = v; }, problems);
  Take<int32_t>(
      obj, "DSPBufferSize", [&](auto v) { s.DSPBufferSize_ = v; }, problems);
  Take<float>(
      obj, "Lighting", [&](auto v) { s.Lighting_ = v; }, problems);
  Take<float>(
      obj, "Mask", [&](auto v) { s.Mask_ = v; }, problems);
  Take<bool>(
      obj, "FirstPlay", [&](auto v) { s.FirstPlay_ = v; }, problems);
  // Read as a uint8_t, so 0 to 255 are accepted and 256 leaves the default 0 with a problem entry.
  Take<uint8_t>(
      obj, "IsTest", [&](auto v) { s.IsTest_ = v; }, problems);
  Take<int32_t>(
      obj, "JudgeAngle", [&](auto v) { s.JudgeAngle_ = v; }, problems);
  Take<int32_t>(
      obj, "JudgeLine", [&](auto v) { s.JudgeLine_ = v; }, problems);
  Take<int32_t>(
      obj, "HistoryChapter", [&](auto v) { s.HistoryChapter_ = v; }, problems);
  Take<int32_t>(
      obj, "HistoryChart", [&](auto v) { s.HistoryChart_ = v; }, problems);
  Take<NeregolLevel>(
      obj, "HistoryDiff", [&](auto v) { s.HistoryDiff_ = v; }, problems);
  Take<int32_t>(
      obj, "Partner", [&](auto v) { s.Partner_ = v; }, problems);
  return s;
}

// Each call parses again and logs its problems again; the stored text itself is left alone until
// the next SetCurrentSettings.
GlobalSettings GlobalSettings::CurrentSettings() {
  if (!qv::PlayerPrefs::HasKey(PrefsKey)) return GlobalSettings();
  std::vector<std::string> problems;
  GlobalSettings settings = FromJson(qv::PlayerPrefs::GetString(PrefsKey), &problems);
  for (const std::string& p : problems) qv::Debug::LogWarning("Global_Settings: " + p);
  return settings;
}

qv::IoResult GlobalSettings::SetCurrentSettings(const GlobalSettings& settings) {
  // Text we could not read in full is kept under its own key rather than
  // silently replaced, so a player's hand edit can still be recovered.
  if (qv::PlayerPrefs::HasKey(PrefsKey)) {
    const std::string old = qv::PlayerPrefs::GetString(PrefsKey);
    std::vector<std::string> problems;
    (void)FromJson(old, &problems);
    // A single unusable member is enough, since the coming write would replace that value with
    // whatever the new record holds.
    if (!problems.empty()) {
      char stamp[32];
      const std::time_t now = std::time(nullptr);
      std::tm tm{};
      localtime_r(&now, &tm);
      // Eight digits, a dash and six digits take 15 characters plus the terminator, well within
      // the 32.
      std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
      const std::string aside = std::string(PrefsKey) + ".bad-" + stamp;
      (void)qv::PlayerPrefs::SetString(aside, old);
      qv::Debug::LogWarning("Global_Settings: the stored text was unreadable; kept as " + aside);
    }
  }
  qv::IoResult written = qv::PlayerPrefs::SetString(PrefsKey, settings.ToJson());
  if (!written) qv::Debug::LogError("Global_Settings: not saved: " + written.error);
  return written;
}

}  // namespace QV::Global
