#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/data/NeregolLevel.h"
#include "game/data/StoreJson.h"

namespace QV::Data {

// Member readers for the catalogue files. Each one explains what is wrong
// in words an author can act on ("songName must be a string").
class CatalogueJson {
public:
  // A missing member leaves `out` as it is unless `required`.
  static bool String(const StoreJson& obj, const char* key, std::string& out, bool required,
                     std::string* error);
  static bool Int(const StoreJson& obj, const char* key, int32_t& out, bool required,
                  std::string* error);
  static bool Floats(const StoreJson& obj, const char* key, std::vector<float>& out,
                     size_t maxCount, std::string* error);
  static bool Strings(const StoreJson& obj, const char* key, std::vector<std::string>& out,
                      size_t maxCount, std::string* error);
  // A tier set: an array of tier names or numbers, or one number holding the
  // bits. Unknown names and empty sets are errors.
  static bool Tiers(const StoreJson& obj, const char* key, NeregolLevel& out, std::string* error);
  static bool Fail(std::string* error, std::string why);
};

}  // namespace QV::Data
