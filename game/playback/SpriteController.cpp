#include "game/playback/SpriteController.h"

#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"

namespace UIController {

void SpriteController::Awake() {
  if (qv::Image* image = GetComponent<qv::Image>()) {
    Icat = image;
    isImage = true;
  } else if (qv::SpriteRenderer* renderer = GetComponent<qv::SpriteRenderer>()) {
    SRcat = renderer;
    isImage = false;
  } else {
    // Nothing to draw on: calls on this controller would have no picture.
    qv::Destroy(this);
    return;
  }
  LastSprite_ = GetNow();
}

std::shared_ptr<qv::Sprite> SpriteController::GetNow() const {
  if (isImage) return Icat ? Icat->sprite() : nullptr;
  return SRcat ? SRcat->sprite() : nullptr;
}

void SpriteController::UpdateSprite(std::shared_ptr<qv::Sprite> sprite) {
  if (isImage) {
    if (Icat) Icat->SetSprite(std::move(sprite));
  } else if (SRcat) {
    SRcat->SetSprite(std::move(sprite));
  }
}

void SpriteController::UpdateSprite() {
  LastSprite_ = GetNow();
  UpdateSprite(Sprite_);
}

void SpriteController::LoadFromResources(const std::string& name) {
  Sprite_ = qv::Resources::Load<qv::Sprite>("SpectrumImage/" + name);
  UpdateSprite();
}

void SpriteController::SetSize(const qv::Vector3& size) { transform().SetLocalScale(size); }

}  // namespace UIController
