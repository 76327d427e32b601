#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/CharaData.h"

namespace QV::GameUI::Character {

// One card of the character select. Pressing it opens the character show
// on this card's character.
class CharaShowerControl : public qv::Behaviour {
public:
  qv::Ref<qv::Image> illusion;
  qv::Ref<qv::Image> nameBox;
  qv::Ref<qv::Text> name;
  qv::Ref<qv::Button> intoCharaShow;
  int32_t _index = 0;

  void Init(const QV::Data::CharaData& chara);

  void Awake() override;

private:
  void Open();
};

}  // namespace QV::GameUI::Character
