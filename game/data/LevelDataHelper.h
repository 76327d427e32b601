#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "game/data/NeregolLevel.h"

namespace QV::Data {

// Raised for a tier value that is not exactly one tier; carries the argument's
// name and value so the log says which call went wrong.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
  ArgumentOutOfRangeError(std::string paramName, int64_t actualValue, const std::string& message);
  const std::string& ParamName() const { return paramName_; }
  int64_t ActualValue() const { return actualValue_; }
  const std::string& Message() const { return message_; }

private:
  std::string paramName_;
  int64_t actualValue_;
  std::string message_;
};

class LevelDataHelper {
public:
  // 0..4 for Reality..Neregol; throws ArgumentOutOfRangeError otherwise.
  static int Index(NeregolLevel diffs);
  // "RL", "IS", "TT", "RU", "ND"; "??" for anything but a single tier.
  static std::string Abbr(NeregolLevel diffs);
  // Highest of Ruin, Twist, Illusion, Reality in the set; Neregol only when
  // none of those is present.
  static NeregolLevel Max(NeregolLevel diffs);
  // Lowest of Reality, Illusion, Twist, Ruin in the set; Neregol only when
  // none of those is present.
  static NeregolLevel Min(NeregolLevel diffs);
  // A difficulty constant as shown: -1 is "?", 0 is "Unfinished".
  static std::string GetDifficultyName(float difficulty);
};

}  // namespace QV::Data
