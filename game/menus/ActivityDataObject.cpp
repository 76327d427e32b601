#include "game/menus/ActivityDataObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace QV::Gameplay::Activity {

namespace {
qv::Text* Caption(qv::GameObject* obj) {
  qv::Transform& t = obj->transform();
  return t.childCount() > 0 ? t.GetChild(0)->gameObject().GetComponent<qv::Text>() : nullptr;
}
}  // namespace

void ActivityDataObject::Init(qv::GameObject* obj) const {
  if (!obj) return;
  qv::Transform& t = obj->transform();
  t.SetLocalPosition(qv::Vector3(Pos.x, Pos.y, 0));
  t.SetLocalEulerAngles(Rotation);
  t.SetLocalScale(Size);
  if (auto* image = obj->GetComponent<qv::Image>()) {
    image->SetColor(color);
    if (sprite) {
      image->SetSprite(sprite);
    } else {
      // Without a picture the opacity curve would raise a dark box behind the
      // caption; the image stays out of the drawing altogether.
      image->SetColor(qv::Color(0, 0, 0, 0));
      image->SetEnabled(false);
    }
  }
  SubInit(Caption(obj));
}

void ActivityDataObject::SubInit(qv::Text* caption) const {
  if (!caption) return;
  caption->SetColor(color);
  caption->SetText(text);
}

void ActivityDataObject::UpdataObjA(qv::GameObject* obj, float value) {
  if (!obj) return;
  if (auto* image = obj->GetComponent<qv::Image>()) {
    qv::Color c = image->color();
    c.a = value;
    image->SetColor(c);
  }
  if (qv::Text* caption = Caption(obj)) {
    qv::Color c = caption->color();
    c.a = value;
    caption->SetColor(c);
  }
}

float ActivityDataObject::CurrentValue(float time) const {
  // A window of no length has no fraction; it shows its curve's end.
  if (EndTime == StartTime) return curve.Evaluate(time >= EndTime ? 1.0f : 0.0f);
  return curve.Evaluate((time - StartTime) / (EndTime - StartTime));
}

}  // namespace QV::Gameplay::Activity
