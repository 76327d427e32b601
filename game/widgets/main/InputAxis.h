#pragma once
#include <string>

namespace Main::Control {

// The engine axes the view controller reads: arrows or WASD, mouse movement
// and the wheel. A scene may point one at another axis (or at none).
class InputAxis {
public:
  inline static std::string Horizonta = "Horizontal";
  inline static std::string Vertical = "Vertical";
  inline static std::string X = "Mouse X";
  inline static std::string Y = "Mouse Y";
  inline static std::string S = "Mouse ScrollWheel";
};

}  // namespace Main::Control
