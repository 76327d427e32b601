#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace qv {

// Scales a canvas with the screen so layouts made for one resolution fit
// others: the scale is the geometric blend, by `matchWidthOrHeight`
// (0 = follow the width, 1 = follow the height), of the width and height ratios.
class CanvasScaler : public Behaviour {
public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
  const Vector2& referenceResolution() const { return reference_; }
  void SetReferenceResolution(const Vector2& value) { reference_ = value; }
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float value) { match_ = value; }
  float scaleFactor() const { return constantScale_; }
  void SetScaleFactor(float value) { constantScale_ = value; }

  // The scale for a screen of this size.
  float ScaleFor(int width, int height) const;

private:
  ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
  Vector2 reference_ = Vector2(800, 600);
  float match_ = 0;
  float constantScale_ = 1;
};

}  // namespace qv
