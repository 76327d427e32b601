/*
 * Builds tweens from a getter, a setter, a target value and a duration, giving back an empty
 * handle when there is nothing to animate. The component versions also pass the component as the
 * tween's owner, which ties the tween to its lifetime. The callbacks capture plain pointers and do
 * not keep their objects alive.
 */
#include "game/util/TweenHelper.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace QV::Utils {

using qv::TweenHandle;

TweenHandle TweenHelper::DoColor(qv::Graphic* graphic, qv::Color color, float duration) {
  if (!graphic) return {};
  return qv::Tween::To<qv::Color>(
      graphic, [graphic] { return graphic->color(); },
      [graphic](qv::Color c) { graphic->SetColor(c); }, color, duration);
}

TweenHandle TweenHelper::DoColor(qv::Material* material, qv::Color color, float duration) {
  if (!material) return {};
  // A material is not a component, so there is no owner to pass and nothing here ends the tween if
  // the material goes away.
  return qv::Tween::To<qv::Color>(
      nullptr, [material] { return material->GetColor(MainColorProperty); },
      [material](qv::Color c) { material->SetColor(MainColorProperty, c); }, color, duration);
}

TweenHandle TweenHelper::DoFade(qv::Graphic* graphic, float alpha, float duration) {
  if (!graphic) return {};
  // The tween drives all four channels, so a colour set on the graphic during the fade is
  // overwritten by the next step.
  qv::Color target = graphic->color();
  target.a = alpha;
  return DoColor(graphic, target, duration);
}

TweenHandle TweenHelper::DoFade(qv::CanvasGroup* group, float alpha, float duration) {
  if (!group) return {};
  return qv::Tween::To<float>(
      group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha,
      duration);
}

TweenHandle TweenHelper::DoVolume(qv::AudioSource* source, float volume, float duration) {
  if (!source) return {};
  return qv::Tween::To<float>(
      source, [source] { return source->volume(); }, [source](float v) { source->SetVolume(v); },
      volume, duration);
}

TweenHandle TweenHelper::DoFill(qv::Image* image, float fill, float duration) {
  if (!image) return {};
  return qv::Tween::To<float>(
      image, [image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); },
      fill, duration);
}

TweenHandle TweenHelper::DoSize(qv::Image* image, qv::Vector2 size, float duration) {
  // An image outside any interface layout has no rect to size.
  qv::RectTransform* rect = image ? image->rectTransform() : nullptr;
  if (!rect) return {};
  // The callbacks use the rectangle, but the image is the owner that ends the tween.
  return qv::Tween::To<qv::Vector2>(
      image, [rect] { return rect->sizeDelta(); }, [rect](qv::Vector2 s) { rect->SetSizeDelta(s); },
      size, duration);
}

}  // namespace QV::Utils
