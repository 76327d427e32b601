/*
 * Holds the preferences as one JSON object shared by the whole process. Each read or change first
 * calls EnsureLoaded, which reads the file once, and changes then go through WriteOut, which
 * writes the complete object. SetPath and Reload only reset the state, leaving the reading to the
 * next access. The state has no lock, so callers must not use it from several threads at once.
 */
#include "engine/io/PlayerPrefs.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/io/Application.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"

namespace qv {

namespace {

struct PrefsState {
  std::string pathOverride;
  bool loaded = false;
  // Must stay a JSON object, since the key lookups and inserts depend on it. The ordered variant
  // keeps keys in the order of the file when it is rewritten.
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

PrefsState& P() {
  static PrefsState s;
  return s;
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Never deletes: the player may want that file back, so it goes beside the
// original under a name no later start will pick up.
void MoveAside(const std::string& file, const std::string& why) {
  std::string base = file + ".bad-" + TimeStamp();
  std::string target = base;
  // Two broken files within the same second would get the same stamp, so "-1", "-2" and so on are
  // tried until a name is free.
  for (int n = 1; File::Exists(target) || Directory::Exists(target); ++n)
    target = base + "-" + std::to_string(n);
  if (auto r = File::Move(file, target); r)
    Debug::LogWarning("Preferences " + file + " " + why + "; kept as " + target +
                      ", using defaults");
  else
    Debug::LogError("Preferences " + file + " " + why + " and could not be moved aside (" +
                    r.error + "); using defaults");
}

void EnsureLoaded() {
  PrefsState& s = P();
  if (s.loaded) return;
  // Set before reading, so a file that fails is reported and moved once, not on every access.
  s.loaded = true;
  s.values = nlohmann::ordered_json::object();
  std::string file = PlayerPrefs::path();
  // A missing file is the normal first start and is not logged.
  if (!File::Exists(file)) {
    if (Directory::Exists(file))
      Debug::LogError("Preferences path " + file + " is a folder; using defaults");
    return;
  }
  auto text = File::ReadAllText(file);
  if (!text) {
    MoveAside(file, "could not be read");
    return;
  }
  // The false turns off exceptions, so malformed text comes back as a discarded value. Valid JSON
  // such as "[1]" is rejected as well, because it has no keys.
  auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    MoveAside(file, "is not a JSON object");
    return;
  }
  s.values = std::move(parsed);
}

IoResult WriteOut() {
  std::string file = PlayerPrefs::path();
  std::string folder = Path::GetDirectoryName(file);
  // A bare file name has no folder part and needs none created. Otherwise the folder must exist
  // before WriteAllText runs.
  if (!folder.empty()) {
    if (auto r = Directory::CreateDirectory(folder); !r) {
      Debug::LogError("Preferences not saved: " + r.error);
      return r;
    }
  }
  auto r = File::WriteAllText(file, P().values.dump(2) + "\n");
  if (!r) Debug::LogError("Preferences not saved: " + r.error);
  return r;
}

}  // namespace

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  EnsureLoaded();
  auto& v = P().values;
  auto it = v.find(key);
  // A value of another type yields the default and stays stored.
  return it != v.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  EnsureLoaded();
  auto& v = P().values;
  auto it = v.find(key);
  if (it == v.end() || !it->is_number_integer()) return defaultValue;
  // A hand-edited value beyond int's range is not ours; the default is safer
  // than a wrapped number.
  if (it->is_number_unsigned()) {
    // The parser stores non-negative numbers as unsigned. 3000000000 is above 2147483647, so it
    // gives the default.
    auto u = it->get<uint64_t>();
    return u <= static_cast<uint64_t>(INT32_MAX) ? static_cast<int>(u) : defaultValue;
  }
  auto i = it->get<int64_t>();
  return i >= INT32_MIN && i <= INT32_MAX ? static_cast<int>(i) : defaultValue;
}

IoResult PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  EnsureLoaded();
  P().values[key] = value;
  return WriteOut();
}

IoResult PlayerPrefs::SetInt(const std::string& key, int value) {
  EnsureLoaded();
  P().values[key] = value;
  return WriteOut();
}

bool PlayerPrefs::HasKey(const std::string& key) {
  EnsureLoaded();
  return P().values.contains(key);
}

IoResult PlayerPrefs::DeleteKey(const std::string& key) {
  EnsureLoaded();
  // Deleting an absent key succeeds without touching the file.
  if (P().values.erase(key) == 0) return IoResult::Success();
  return WriteOut();
}

IoResult PlayerPrefs::DeleteAll() {
  EnsureLoaded();
  P().values = nlohmann::ordered_json::object();
  return WriteOut();
}

IoResult PlayerPrefs::Save() {
  EnsureLoaded();
  return WriteOut();
}

std::string PlayerPrefs::path() {
  if (!P().pathOverride.empty()) return P().pathOverride;
  return Path::Combine(Application::configPath(), "prefs.json");
}

void PlayerPrefs::SetPath(const std::string& file) {
  // An empty string brings back the default location.
  P().pathOverride = file;
  Reload();
}

void PlayerPrefs::Reload() {
  // Changes that a failed write left only in memory are lost here.
  P().loaded = false;
  P().values = nlohmann::ordered_json::object();
}

}  // namespace qv
