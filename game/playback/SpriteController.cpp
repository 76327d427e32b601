/*
 * Drives one picture, an image or a sprite renderer picked in Awake, through colour changes,
 * sprite swaps, shimmer and timed fades. Per-frame work draws on the shimmer generator of the
 * current play session, while fades run as fixed-step executors that count a carrier down and swap
 * the sprite part-way. FramePlan::Of condenses the same per-frame choice for a caller that runs
 * many pictures itself. Sprite_ has to hold the next sprite before a swap, since the swap shows
 * whatever is there.
 */
#include "game/playback/SpriteController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "game/chart/EasingFunction.h"
#include "game/playback/PlaySession.h"

namespace UIController {

namespace {

// One generator for every shimmering picture of the play, seeded afresh for
// each, so every play shimmers the same.
Main::ShimmerRandom& Shimmer() { return Main::PlaySession::Current().shimmer; }

}  // namespace

SpriteController::FramePlan SpriteController::FramePlan::Of(SpriteController* sprite) {
  FramePlan plan;
  if (!sprite) return plan;
  plan.sprite = sprite;
  // Tested before enabled(), because a plan for an inactive object has Run read enabled() afresh
  // each frame instead of fixing the answer here.
  if (!sprite->gameObject().activeInHierarchy())
    plan.step = Step::AskEachFrame;
  else if (!sprite->enabled())
    plan.step = Step::Nothing;
  else if (!sprite->isRandomVariations)
    plan.step = Step::OwnFrame;
  else {
    plan.step = Step::Shimmer;
    plan.onImage = sprite->isImage;
    // The reference may be empty; Run then still draws three steps, which keeps the sequence the
    // same for the other pictures.
    if (sprite->isImage)
      plan.drawnOn = sprite->Icat.get();
    else
      plan.drawnOn = sprite->SRcat.get();
  }
  return plan;
}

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
  // Needs isImage settled above, as GetNow reads the picture through it.
  LastSprite_ = GetNow();
}

void SpriteController::SleepIfIdle() {
  // Both lists must be empty, since per-frame executors and fades stop too once the picture is
  // off.
  if (sleepWhenIdle && !isRandomVariations && Executor.empty() && FixedExecutor.empty())
    SetEnabled(false);
}

void SpriteController::fixedUpdate() {
  // Only a picture that sleeps when idle has anything to do here without a fade.
  if (sleepWhenIdle)
    SleepIfIdle();
  else
    UnderlyingObject::fixedUpdate();
}

void SpriteController::UpdateObject() { RunFrame(Shimmer()); }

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
  // Taken before the swap, which overwrites the sprite being shown.
  LastSprite_ = GetNow();
  UpdateSprite(Sprite_);
}

void SpriteController::LoadFromResources(const std::string& name) {
  Sprite_ = qv::Resources::Load<qv::Sprite>(ImageFolder + name);
  UpdateSprite();
}

qv::Color SpriteController::GetColor() const {
  if (isImage) return Icat ? Icat->color() : qv::Color::white();
  return SRcat ? SRcat->color() : qv::Color::white();
}

void SpriteController::SetColor(float r, float g, float b, float a) {
  const qv::Color c(r, g, b, a);
  if (isImage) {
    if (Icat) Icat->SetColor(c);
  } else if (SRcat) {
    SRcat->SetColor(c);
  }
}

void SpriteController::SetSize(const qv::Vector3& size) { transform().SetLocalScale(size); }

void SpriteController::UpdateSprite2(std::shared_ptr<qv::Sprite> sprite, int32_t time) {
  StartFade(std::move(sprite), time, &SpriteController::U);
}

void SpriteController::UpdateSprite2A(std::shared_ptr<qv::Sprite> sprite, int32_t time) {
  StartFade(std::move(sprite), time, &SpriteController::UA);
}

// Both fades count `time` fixed steps down from a full carrier; they differ only in what each step
// draws.
void SpriteController::StartFade(std::shared_ptr<qv::Sprite> sprite, int32_t time,
                                 void (SpriteController::*step)(Base::Carrier&)) {
  Sprite_ = std::move(sprite);
  isEnd = false;
  auto carrier = std::make_shared<Base::Carrier>();
  carrier->Value = static_cast<float>(time);
  carrier->Rank = time;
  carrier->state = Base::State::Active;
  // A sleeping picture gets no fixed steps, so it is woken for the fade; once the finished entry
  // is removed, the next fixedUpdate can put it back to sleep.
  SetEnabled(true);
  AddF(this, step, std::move(carrier));
}

// Value keeps the full length while Rank counts down, so the level falls in the first half and
// rises in the second. With time 10, half is 5: rank 9 gives 0.8, rank 5 gives 0, rank 3 swaps the
// sprite and gives 0.4, and rank 0 gives 1 and ends the fade.
float SpriteController::FadeStep(Base::Carrier& carrier) {
  const float half = carrier.Value / 2;
  carrier.Rank -= 1;
  const float r = static_cast<float>(carrier.Rank);
  float level;
  if (half <= r + 1) {
    level = Main::EasingFunction::Curve(0.0f, 1.0f, (r - half) / half, Map::EasingType::Linear);
  } else {
    level = Main::EasingFunction::Curve(1.0f, 0.0f, r / half, Map::EasingType::Linear);
    // isEnd limits the swap to one per fade; a repeat would overwrite LastSprite_ with the new
    // sprite.
    if (!isEnd) {
      UpdateSprite();
      isEnd = true;
    }
  }
  // RunPass removes the entry after this call returns, so the last level is still drawn.
  if (carrier.Rank <= 0) carrier.state = Base::State::Destroy;
  return level;
}

void SpriteController::U(Base::Carrier& carrier) {
  const float level = FadeStep(carrier);
  SetColor(level, level, level, 1.0f);
}

void SpriteController::UA(Base::Carrier& carrier) {
  const float level = FadeStep(carrier);
  SetColor(1.0f, 1.0f, 1.0f, level);
}

}  // namespace UIController
