#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace qv {

class Graphic;
class SpriteBatch;
class Transform;

// A screen-space interface root: everything below it draws over the world, in
// hierarchy order (later siblings on top), after the full-screen passes.
class Canvas : public Behaviour {
public:
  // Enabled root canvases, lowest sorting order first.
  static const std::vector<Canvas*>& allRoots();

  // Pixels per canvas unit: the CanvasScaler's on the same object if there
  // is one, else the value set here (1 by default).
  float scaleFactor() const;
  void SetScaleFactor(float value) { scaleFactor_ = value; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int value);

  // Draws this canvas's tree with the given pixel size of the target.
  void Draw(SpriteBatch& batch, int width, int height);
  // The top-most raycast target under a screen point in this canvas, or null.
  Graphic* Raycast(const Vector2& screen) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void Sort();
  float scaleFactor_ = 1;
  int sortingOrder_ = 0;
  unsigned long long order_ = 0;
};

}  // namespace qv
