#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Scrollbar.h"
#include "game/widgets/item/Item.h"

namespace Item::UI {

// A scrollbar that writes its position into an item's value.
class ADSC : public qv::Behaviour {
public:
  qv::Ref<qv::Scrollbar> scrollbar;
  qv::Ref<::Item::Item> TargetItem;

  float value_() const { return scrollbar ? scrollbar->value() : 0; }
  void SetValue_(float v) {
    if (scrollbar) scrollbar->SetValue(v);
  }

  void Start() override;
  // Later changes go to the new item; the bar stays where it is.
  void SetTarget(::Item::Item* item);
  void AddListener(std::function<void(float)> f);

private:
  void WriteTarget(float v);
  bool bound_ = false;
  void Bind();
};

}  // namespace Item::UI
