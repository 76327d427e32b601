#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/playback/UnderlyingObject.h"

namespace qv {
class Animator;
class Text;
}  // namespace qv

namespace QV::Gameplay::Play {

// The rating board shown when a play has ended. Its animator brings it in
// while "IsInit" is on.
class NDVBroad : public Base::UnderlyingObject {
public:
  static constexpr const char* IsInitParameter = "IsInit";
  qv::Ref<qv::Text> NDVnum;
  qv::Ref<qv::Animator> animator;  // the one on this object when unset

  void Awake() override;
  void Init();
  void EndInit();
  // A rating as the board prints it: at most two decimals, no trailing zeros ("7.5", "12").
  static std::string RatingText(float value);
};

}  // namespace QV::Gameplay::Play
