/*
 * Registers items as they wake and looks up their rectangle transform once.
 */
#include "game/widgets/item/Item.h"

#include "game/widgets/item/ItemManager.h"

namespace Item {

void Item::Awake() {
  ItemManager::items.push_back(qv::Ref<Item>(this));
  if (!TargetItem) TargetItem = TargetItemPrefab;
}

qv::RectTransform* Item::rectTransform() {
  // The separate flag remembers a null result too, so the cast is not repeated.
  if (!rectLookedUp_) {
    rectTransform_ = qv::Ref<qv::RectTransform>(dynamic_cast<qv::RectTransform*>(&transform()));
    rectLookedUp_ = true;
  }
  return rectTransform_.get();
}

}  // namespace Item
