#pragma once
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/playback/ShimmerRandom.h"
#include "game/playback/UnderlyingObject.h"

namespace UIController {

// Wraps the one picture on its object, an interface image or else a world
// sprite renderer: swaps it between the current and an alternative sprite,
// colours and sizes it, can shimmer its colour, and cross-fades to a new
// sprite over fixed steps.
class SpriteController : public Base::UnderlyingObject {
public:
  bool isEnd = false;               // the running cross-fade has swapped the sprite
  bool isRandomVariations = false;  // template setting: shimmer every frame
  bool isImage = true;
  // Template setting for pictures that come by the thousand (notes, bonds):
  // with no shimmer and no fade running they switch themselves off and take
  // no part in the frame; a fade switches them back on.
  bool sleepWhenIdle = false;
  qv::Ref<qv::Image> Icat;
  qv::Ref<qv::SpriteRenderer> SRcat;
  std::shared_ptr<qv::Sprite> Sprite_;      // the alternative sprite
  std::shared_ptr<qv::Sprite> LastSprite_;  // shown before the last swap

  void Awake() override;
  void UpdateObject() override;
  // The frame's work: the shimmer, from `random`, or else sleeping when idle.
  // Inline: thousands of flying notes run it for their pictures every frame.
  void RunFrame(Main::ShimmerRandom& random) {
    if (!isRandomVariations) {
      SleepIfIdle();
      return;
    }
    // The picture found once.
    if (qv::Image* image = isImage ? Icat.get() : nullptr)
      Jitter(*image, random);
    else if (qv::SpriteRenderer* renderer = isImage ? nullptr : SRcat.get())
      Jitter(*renderer, random);
    else
      random.Steps3();  // nothing to draw on: the draws are made, so the others shimmer the same
  }
  // The shimmer on an image or a sprite renderer: one draw per channel, red
  // first (the shimmer must not drift in hue), clamped to 0 to 1 as
  // std::clamp does it (a NaN stays); the three channels side by side.
  template <class Picture>
  static void Jitter(Picture& picture, Main::ShimmerRandom& random) {
    qv::Float4 c = qv::ClampUnit(qv::LoadFloat4(picture.color()) + random.Steps3Lanes() * 0.0003f);
    c[3] = 1.0f;
    picture.SetColor(qv::StoreFloat4<qv::Color>(c));
  }
  void fixedUpdate() override;

  // What the picture's frame does, taken down for a caller that runs it
  // frame after frame while the picture stays as it is: the shimmer on the
  // picture it found, the picture's own frame, or nothing while it is off.
  // The caller takes it down again whenever the picture is switched on or
  // off or goes; a picture on an inactive object hears of neither, so it is
  // asked each frame.
  struct FramePlan {
    enum class Step : uint8_t { Nothing, Shimmer, OwnFrame, AskEachFrame };
    SpriteController* sprite = nullptr;
    Step step = Step::Nothing;
    bool onImage = false;
    qv::Ref<qv::Behaviour> drawnOn;  // the image or the renderer
    static FramePlan Of(SpriteController* sprite);
    void Run(Main::ShimmerRandom& random) const {
      switch (step) {
        case Step::Nothing: return;
        case Step::Shimmer:
          if (qv::Behaviour* picture = drawnOn.get(); !picture)
            random.Steps3();
          else if (onImage)
            Jitter(*static_cast<qv::Image*>(picture), random);
          else
            Jitter(*static_cast<qv::SpriteRenderer*>(picture), random);
          return;
        case Step::AskEachFrame:
          if (!sprite->enabled()) return;
          [[fallthrough]];
        case Step::OwnFrame: sprite->RunFrame(random); return;
      }
    }
  };

  std::shared_ptr<qv::Sprite> GetNow() const;
  // Shows the sprite; LastSprite_ stays.
  void UpdateSprite(std::shared_ptr<qv::Sprite> sprite);
  // The swap: remembers what is shown, then shows Sprite_.
  void UpdateSprite();
  // The resource folder of the play's pictures: notes, bonds, backgrounds, the arc.
  static constexpr const char* ImageFolder = "PlayImage/";
  // Sprite_ becomes ImageFolder + name (none when missing), then the swap.
  void LoadFromResources(const std::string& name);

  qv::Color GetColor() const;
  void SetColor(float r, float g, float b, float a);
  void SetAColor(float a) { SetColor(1, 1, 1, a); }
  void SetSize(const qv::Vector3& size);
  void SetSize(float x, float y) { SetSize(qv::Vector3(x, y, 1)); }

  // Cross-fade to sprite over `time` fixed steps: through black (U) or
  // through transparency (UA), swapping half-way.
  void UpdateSprite2(std::shared_ptr<qv::Sprite> sprite, int32_t time);
  void UpdateSprite2A(std::shared_ptr<qv::Sprite> sprite, int32_t time);

  // The fade executors.
  void U(Base::Carrier& carrier);
  void UA(Base::Carrier& carrier);

private:
  void StartFade(std::shared_ptr<qv::Sprite> sprite, int32_t time,
                 void (SpriteController::*step)(Base::Carrier&));
  void SleepIfIdle();
  // Level of the fade at this step; swaps the sprite on the first step past half-way.
  float FadeStep(Base::Carrier& carrier);
};

}  // namespace UIController
