#pragma once
#include "engine/math/Vector3.h"
#include "engine/ui/PointerEventData.h"
#include "game/widgets/item/Item.h"
#include "game/widgets/item/ItemEvent.h"

namespace Item::Control {

// A board that reports where on itself it was clicked, in world units.
class IClickBroad : public ::Item::Item, public qv::IPointerClickHandler {
public:
  ::Item::ItemEvent<qv::Vector3> OnClickEvent;

  void OnPointerClick(qv::PointerEventData& data) override;
  void Init(const ::Item::Item_Map&) override {}
  bool IsIgnore() override { return true; }
};

}  // namespace Item::Control
