#pragma once
#include "engine/math/Vector3.h"
#include "engine/ui/PointerEventData.h"
#include "game/widgets/item/Item.h"
#include "game/widgets/item/ItemEvent.h"

namespace Item::Control {

// A drag handle: reports where a drag starts, how far it has gone and where
// it ends, in world units on its own plane, and follows the pointer unless
// told to stay.
class IMovement : public ::Item::Item,
                  public qv::IBeginDragHandler,
                  public qv::IDragHandler,
                  public qv::IEndDragHandler {
public:
  ::Item::ItemEvent<qv::Vector3> OnStart;
  ::Item::ItemEvent<qv::Vector3> OnEnd;
  ::Item::ItemEvent<qv::Vector3> OnMove;
  bool IsCanMove = true;

  void OnBeginDrag(qv::PointerEventData& data) override;
  void OnDrag(qv::PointerEventData& data) override;
  void OnEndDrag(qv::PointerEventData& data) override;

  void TestStart(qv::Vector3 vec);
  void TestEnd(qv::Vector3 vec);

  // Takes a Movement_Map of this kit; other records are ignored.
  void Init(const ::Item::Item_Map& map) override;
  bool IsIgnore() override { return false; }

private:
  qv::Vector3 pos;
  qv::Vector3 mousePos;
};

}  // namespace Item::Control
