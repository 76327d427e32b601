#pragma once

#include <string>

#include "engine/io/IoResult.h"

namespace qv {

// Strings and integers by key, kept in one JSON object file. Every change is
// written through at once (atomically), so a crash loses at most the change
// being made. Values of other JSON types found in the file are kept as they
// are and written back untouched.
class PlayerPrefs {
public:
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static int GetInt(const std::string& key, int defaultValue = 0);
  // Set* keep the new value in memory even when the file cannot be written;
  // the failure is logged and returned.
  static IoResult SetString(const std::string& key, const std::string& value);
  static IoResult SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static IoResult DeleteKey(const std::string& key);
  static IoResult DeleteAll();
  static IoResult Save();

  // File in use: SetPath's, else Application::configPath()/prefs.json.
  static std::string path();
  // Points at another file and forgets what was loaded (tests, tools).
  static void SetPath(const std::string& file);
  // Drops the loaded values; the next access reads the file again.
  static void Reload();
};

}  // namespace qv
