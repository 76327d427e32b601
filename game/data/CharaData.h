#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace QV::Data {

// One playable character as the menus see it; a new record per conversion.
class CharaData {
 public:
  using Rgba = std::array<float, 4>;

  CharaData() = default;
  CharaData(int32_t identifier, std::string sprite, std::string name, std::string introduction, Rgba nameBoxColor)
      : identifier(identifier),
        _Sprite(std::move(sprite)),
        charaName(std::move(name)),
        charaIntroduction(std::move(introduction)),
        NameBoxColor(nameBoxColor) {}

  int32_t identifier = 0;
  std::string _Sprite;  // resource path of the full illustration
  std::string charaName;
  std::string charaIntroduction;
  Rgba NameBoxColor{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace QV::Data
