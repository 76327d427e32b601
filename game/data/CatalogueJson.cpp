/*
 * Reads typed members out of a parsed JSON object for the chapter and character loaders. Each
 * reader looks up its key, checks the JSON type, and only then converts, because converting a
 * value of the wrong type would throw. Problems come back as false plus a sentence in the caller's
 * error string, so calls can be chained with && and stop at the first bad member.
 */
#include "game/data/CatalogueJson.h"

#include <cmath>
#include <limits>

namespace QV::Data {

// The constant false lets a reader report and leave in one return statement. A null error pointer
// just drops the text.
bool CatalogueJson::Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

bool CatalogueJson::String(const StoreJson& obj, const char* key, std::string& out, bool required,
                           std::string* error) {
  auto it = obj.find(key);
  // Only an absent key counts as missing. A key that is present with a JSON null goes on to the
  // type check and fails, even when the member is optional.
  if (it == obj.end()) return required ? Fail(error, std::string(key) + " is missing") : true;
  if (!it->is_string()) return Fail(error, std::string(key) + " must be a string");
  out = it->get<std::string>();
  return true;
}

bool CatalogueJson::Int(const StoreJson& obj, const char* key, int32_t& out, bool required,
                        std::string* error) {
  auto it = obj.find(key);
  if (it == obj.end()) return required ? Fail(error, std::string(key) + " is missing") : true;
  // The type test comes first so that get is not reached for a string or an object. A number
  // written as 3.0 is parsed as floating point and is refused too.
  if (!(it->is_number_integer() || it->is_number_unsigned()) ||
      it->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
      it->get<int64_t>() > std::numeric_limits<int32_t>::max())
    return Fail(error, std::string(key) + " must be a 32-bit integer");
  out = static_cast<int32_t>(it->get<int64_t>());
  return true;
}

bool CatalogueJson::Floats(const StoreJson& obj, const char* key, std::vector<float>& out,
                           size_t maxCount, std::string* error) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_array()) return Fail(error, std::string(key) + " must be an array of numbers");
  if (it->size() > maxCount)
    return Fail(error,
                std::string(key) + " holds more than " + std::to_string(maxCount) + " entries");
  // The old contents go only once the type and count have passed. A bad entry later on leaves a
  // partial list: [1, "x"] fails with out holding just 1, so callers must not use out after a
  // false.
  out.clear();
  for (const auto& v : *it) {
    if (!v.is_number()) return Fail(error, std::string(key) + " must hold numbers only");
    out.push_back(v.get<float>());
  }
  return true;
}

bool CatalogueJson::Strings(const StoreJson& obj, const char* key, std::vector<std::string>& out,
                            size_t maxCount, std::string* error) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_array()) return Fail(error, std::string(key) + " must be an array of strings");
  if (it->size() > maxCount)
    return Fail(error,
                std::string(key) + " holds more than " + std::to_string(maxCount) + " entries");
  out.clear();
  for (const auto& v : *it) {
    if (!v.is_string()) return Fail(error, std::string(key) + " must hold strings only");
    out.push_back(v.get<std::string>());
  }
  return true;
}

bool CatalogueJson::Tiers(const StoreJson& obj, const char* key, NeregolLevel& out,
                          std::string* error) {
  auto it = obj.find(key);
  if (it == obj.end()) return Fail(error, std::string(key) + " is missing");
  int32_t bits = 0;
  if (it->is_number_integer() || it->is_number_unsigned()) {
    const int64_t v = it->get<int64_t>();
    if (v <= 0 || v > 31) return Fail(error, std::string(key) + " must be a tier set from 1 to 31");
    bits = static_cast<int32_t>(v);
  } else if (it->is_array()) {
    for (const auto& t : *it) {
      // Stays empty for an entry that is neither text nor a whole number, such as true, so that
      // entry ends in the same error as an unknown name.
      std::optional<NeregolLevel> tier;
      if (t.is_string()) tier = ParseNeregolLevel(t.get<std::string>());
      if (t.is_number_integer() || t.is_number_unsigned())
        tier = NeregolLevelFromValue(t.get<int64_t>());
      if (!tier)
        return Fail(error, std::string(key) + " holds " + t.dump() +
                               ", not one of Reality, Illusion, Twist, Ruin, Neregol");
      // Entries merge by bit, so order and repeats do not matter: values 1 and 4 give 5, and a
      // second 4 changes nothing.
      bits |= static_cast<int32_t>(*tier);
    }
    if (bits == 0) return Fail(error, std::string(key) + " names no tier");
  } else {
    return Fail(error, std::string(key) + " must be an array of tier names");
  }
  // Written only here, so a failed read leaves the caller's tiers untouched.
  out = static_cast<NeregolLevel>(bits);
  return true;
}

}  // namespace QV::Data
