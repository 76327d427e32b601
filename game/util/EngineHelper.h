#pragma once
#include "engine/math/Color.h"

namespace QV::Utils {

class EngineHelper {
public:
  // The colour with only its alpha replaced; fades keep their tint.
  static qv::Color SetAlpha(qv::Color color, float alpha) {
    color.a = alpha;
    return color;
  }
};

}  // namespace QV::Utils
