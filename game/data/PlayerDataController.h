#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace qv {
class AudioSource;
class Text;
}  // namespace qv

namespace QV::Global {

// The player card on the menus: the player's name, their overall rating and
// the card's sound at the menu volume.
class PlayerDataController : public qv::Behaviour {
public:
  qv::Ref<qv::Text> Name;
  qv::Ref<qv::Text> Lv;
  qv::Ref<qv::AudioSource> ad;

  // Whether the result screen holds a partner character; the rating is shown
  // only then. The result screen installs the test (it sits above this layer).
  static std::function<bool()> PartnerIsSet;

  void Start() override;
};

}  // namespace QV::Global
