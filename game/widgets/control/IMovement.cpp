/*
 * Turns pointer drags into start, move and end events, and restores a saved position from a
 * record.
 */
#include "game/widgets/control/IMovement.h"

#include "engine/core/Debug.h"
#include "game/widgets/control/Movement_Map.h"
#include "game/widgets/control/PointerWorldPoint.h"

namespace Item::Control {

void IMovement::OnBeginDrag(qv::PointerEventData& data) {
  pos = transform().position();
  mousePos = PointerWorldPoint(transform(), data);
  OnStart.Invoke(mousePos);
}

void IMovement::OnDrag(qv::PointerEventData& data) {
  // The offset runs from the grab point, not the previous event: grabbed at x 2.5 and now at 4, a
  // handle that began at 2 goes to 3.5.
  const qv::Vector3 d = PointerWorldPoint(transform(), data) - mousePos;
  // Listeners hear the offset before the handle moves.
  OnMove.Invoke(d);
  if (IsCanMove) transform().SetPosition(qv::Vector3(pos.x + d.x, pos.y + d.y, 0));
}

void IMovement::OnEndDrag(qv::PointerEventData& data) {
  OnEnd.Invoke(PointerWorldPoint(transform(), data));
}

void IMovement::TestStart(qv::Vector3) { qv::Debug::Log("开始拖拽"); }
void IMovement::TestEnd(qv::Vector3) { qv::Debug::Log("结束拖拽"); }

void IMovement::Init(const ::Item::Item_Map& map) {
  if (const auto* m = dynamic_cast<const Movement_Map*>(&map))
    transform().SetPosition(qv::Vector3(m->x, m->y, 0));
}

}  // namespace Item::Control
