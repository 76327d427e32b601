#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/playback/UnderlyingObject.h"

namespace UIController {

// Wraps the one picture on its object, an interface image or else a world
// sprite renderer, and swaps it between the current and an alternative
// sprite. Colour effects and cross-fades come with the note visuals.
class SpriteController : public Base::UnderlyingObject {
 public:
  bool isImage = true;
  qv::Ref<qv::Image> Icat;
  qv::Ref<qv::SpriteRenderer> SRcat;
  std::shared_ptr<qv::Sprite> Sprite_;      // the alternative sprite
  std::shared_ptr<qv::Sprite> LastSprite_;  // shown before the last swap

  void Awake() override;

  std::shared_ptr<qv::Sprite> GetNow() const;
  // Shows the sprite; LastSprite_ stays.
  void UpdateSprite(std::shared_ptr<qv::Sprite> sprite);
  // The swap: remembers what is shown, then shows Sprite_.
  void UpdateSprite();
  // Sprite_ becomes "SpectrumImage/" + name (none when missing), then the swap.
  void LoadFromResources(const std::string& name);
  void SetSize(const qv::Vector3& size);
  void SetSize(float x, float y) { SetSize(qv::Vector3(x, y, 1)); }
};

}  // namespace UIController
