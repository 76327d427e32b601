#pragma once
#include <string>

#include "engine/core/Tween.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace qv {
class AudioSource;
class CanvasGroup;
class Graphic;
class Image;
class Material;
}  // namespace qv

namespace QV::Utils {

// One-line tweens of the interface properties the menus animate. Each starts
// from the property's value when the tween begins and returns the handle, so
// the caller adds the ease, a delay or a completion. Tweens of components end
// quietly when the component's object is destroyed.
class TweenHelper {
public:
  // The material property a material's "main colour" is kept under.
  static constexpr const char* MainColorProperty = "u_Color";

  static qv::TweenHandle DoColor(qv::Graphic* graphic, qv::Color color, float duration);
  // The material is shared and outlives scenes, so the caller keeps it alive
  // for the tween's length.
  static qv::TweenHandle DoColor(qv::Material* graphic, qv::Color color, float duration);
  // Fades towards the graphic's colour as it is now (read once) with `alpha`.
  static qv::TweenHandle DoFade(qv::Graphic* graphic, float alpha, float duration);
  static qv::TweenHandle DoFade(qv::CanvasGroup* group, float alpha, float duration);
  static qv::TweenHandle DoVolume(qv::AudioSource* source, float volume, float duration);
  static qv::TweenHandle DoFill(qv::Image* image, float fill, float duration);
  static qv::TweenHandle DoSize(qv::Image* image, qv::Vector2 size, float duration);
};

}  // namespace QV::Utils
