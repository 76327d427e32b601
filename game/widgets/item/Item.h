#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/playback/UnderlyingObject.h"
#include "game/widgets/item/Item_Map.h"

namespace Item {

// The base of the kit's widgets: a value, a place in the registry of every
// item made in the run, and a record it can be rebuilt from.
class Item : public Base::UnderlyingObject {
public:
  float ItemValue = 0;
  // Items are made from records with the template of the first item made.
  inline static qv::Template TargetItem;
  qv::Template TargetItemPrefab;

  // The creation hook: derived items run this first.
  void Awake() override;

  virtual void Init(const Item_Map& from) = 0;
  virtual float GetValue() { return ItemValue; }
  virtual void SetValue(float from) { ItemValue = from; }
  // Whether bulk treatment of items (saving them all, say) leaves it out.
  virtual bool IsIgnore() = 0;

  // Null when the item does not sit on a rectangle transform.
  qv::RectTransform* rectTransform();

  // Builds an item from the shared template and hands it the record.
  template <class T>
  static void Init_(const Item_Map& from) {
    if (!TargetItem) return;
    qv::GameObject* made = qv::Instantiate(TargetItem);
    if (!made) return;
    if (T* item = made->GetComponent<T>()) item->Init(from);
  }

private:
  qv::Ref<qv::RectTransform> rectTransform_;
  bool rectLookedUp_ = false;
};

}  // namespace Item
