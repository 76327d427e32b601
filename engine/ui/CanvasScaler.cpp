#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace qv {

float CanvasScaler::ScaleFor(int width, int height) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_ > 0 ? constantScale_ : 1.0f;
  if (width <= 0 || height <= 0 || reference_.x <= 0 || reference_.y <= 0) return 1.0f;
  const float match = std::clamp(match_, 0.0f, 1.0f);
  // Blending the logarithms keeps 2x wider and 2x taller symmetric: a plain
  // average of the ratios would favour the larger one.
  const float logW = std::log2(width / reference_.x);
  const float logH = std::log2(height / reference_.y);
  return std::exp2(logW + (logH - logW) * match);
}

}  // namespace qv
