#pragma once

#include <string>
#include <utility>

namespace qv {

// Outcome of a file operation that can lose data when it fails: callers must be
// able to tell the player "your settings were not saved", so it carries a reason.
struct IoResult {
  bool ok = true;
  std::string error;

  static IoResult Success() { return {}; }
  static IoResult Failure(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace qv
