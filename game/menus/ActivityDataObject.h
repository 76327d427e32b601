#pragma once
#include <memory>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace qv {
class GameObject;
class Sprite;
class Text;
}  // namespace qv

namespace QV::Gameplay::Activity {

// One timed banner of a play: a picture with a caption, shown over a window
// of chart time with its opacity drawn along `curve` over that window.
class ActivityDataObject {
public:
  float StartTime = 0;
  float EndTime = 0;
  qv::Vector2 Pos;
  qv::Vector3 Size;
  qv::Vector3 Rotation;  // Euler angles in degrees
  std::string text;
  std::shared_ptr<qv::Sprite> sprite;  // none leaves only the caption
  qv::Color color = qv::Color(1, 1, 1, 1);
  qv::AnimationCurve curve;

  // Places the banner object (an image with its caption as first child).
  void Init(qv::GameObject* obj) const;
  void SubInit(qv::Text* caption) const;
  // Opacity of the picture and the caption, their colours kept.
  static void UpdataObjA(qv::GameObject* obj, float value);
  // The curve at this time's fraction of the window.
  float CurrentValue(float time) const;
  bool isActivity(float time) const { return StartTime <= time && time <= EndTime; }
  int Greater(const ActivityDataObject& right) const {
    return StartTime < right.StartTime ? -1 : (StartTime > right.StartTime ? 1 : 0);
  }
};

}  // namespace QV::Gameplay::Activity
