#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace qv {

class Camera;
class SpriteRenderer;

// What a pointer at a screen point touches among the sprites a camera draws.
struct SpritePick {
  SpriteRenderer* renderer = nullptr;
  Vector3 point;       // where the line of sight meets the sprite
  float distance = 0;  // along that line from the near plane
};

// Picks the sprite drawn on top under a screen point: the same order the
// renderer draws in (sorting order, then nearest, then latest made), so what
// the player sees on top is what takes the click.
class SpritePicker {
public:
  static bool Pick(const Camera& camera, const Vector2& screen, SpritePick* out);
};

}  // namespace qv
