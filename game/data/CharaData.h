#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/math/Color.h"

namespace QV::Data {

// One playable character as the menus see it; a new record per conversion.
class CharaData {
public:
  CharaData() = default;
  CharaData(int32_t identifier, std::string sprite, std::string name, std::string introduction,
            qv::Color nameBoxColor)
      : identifier(identifier),
        _Sprite(std::move(sprite)),
        charaName(std::move(name)),
        charaIntroduction(std::move(introduction)),
        NameBoxColor(nameBoxColor) {}

  int32_t identifier = 0;
  std::string _Sprite;  // resource path of the full illustration
  std::string charaName;
  std::string charaIntroduction;
  qv::Color NameBoxColor = qv::Color::white();
};

}  // namespace QV::Data
