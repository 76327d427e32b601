#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/CharaData.h"

namespace QV::GameUI::CharaShow {

// One full page of the character show: the illustration twice (sharp in
// front, large and dim behind), the name and the introduction.
class CharaShower : public qv::Behaviour {
public:
  qv::Ref<qv::Image> illusion;
  qv::Ref<qv::Image> bgIllusion;
  qv::Ref<qv::Text> name;
  qv::Ref<qv::Text> intro;

  void Init_Shower(const QV::Data::CharaData& chara);

  // Introductions are written on one line in the catalogue: a backslash and
  // an n there start a new line, and spaces widen to ideographic spaces so
  // Latin and Chinese text share one rhythm on the page.
  static std::string IntroductionText(std::string_view raw);
};

}  // namespace QV::GameUI::CharaShow
