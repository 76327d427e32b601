/*
 * Draws a selection band from the events of the drag handle on the same object and reports its
 * corners to the targets. The start event stores the first corner, each move event resizes the
 * band, and the end event collapses it and notifies the targets.
 */
#include "game/widgets/control/ISelect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/widgets/control/IMovement.h"

namespace Item::Control {

void ISelect::Awake() {
  ::Item::Item::Awake();
  if (IMovement* handle = GetComponent<IMovement>()) {
    handle->OnStart.Add(this, &ISelect::OnStart);
    handle->OnEnd.Add(this, &ISelect::OnEnd);
    handle->OnMove.Add(this, &ISelect::OnMove);
  } else {
    qv::Debug::LogError("a selection needs a drag handle on " + gameObject().name());
  }
  selects.push_back(qv::Ref<ISelect>(this));
}

qv::GameObject* ISelect::panel() {
  if (!panel_ && Panel) panel_ = qv::Ref<qv::GameObject>(qv::Instantiate(Panel, &transform()));
  return panel_.get();
}

void ISelect::OnStart(qv::Vector3 p) { Start_ = p; }

void ISelect::OnMove(qv::Vector3 d) {
  MoveRoad_ = d;
  char line[96];
  std::snprintf(line, sizeof line, "(%.2f, %.2f, %.2f)", d.x, d.y, d.z);
  qv::Debug::Log(line);
  UpdatePanel();
}

void ISelect::UpdatePanel() {
  qv::GameObject* band = panel();
  qv::Vector3 size(0, 0, 0);
  if (qv::Input::GetKey(qv::KeyCode::LeftControl)) {
    // The band is placed by its centre: from (1, 1) with an offset of (4, -2) it sits at (3, 0)
    // and measures 4 by 2. Absolute values keep the size positive for drags to the left or down.
    if (band) band->transform().SetPosition(Start_ + MoveRoad_ * 0.5f);
    size = qv::Vector3(std::fabs(MoveRoad_.x), std::fabs(MoveRoad_.y), 0);
  } else {
    Start_ = End_ = MoveRoad_ = qv::Vector3(0, 0, 0);
  }
  if (!band) return;
  // An interface band is sized by its rectangle; a world band is a unit
  // sprite stretched by its scale.
  if (auto* rect = dynamic_cast<qv::RectTransform*>(&band->transform()))
    rect->SetSizeDelta(qv::Vector2(size.x, size.y));
  else
    band->transform().SetLocalScale(qv::Vector3(size.x, size.y, 1));
}

void ISelect::OnEnd(qv::Vector3 p) {
  End_ = p;
  // A zero offset shrinks the band to nothing. End_ must be set before the update, which clears
  // both corners when Control is up.
  MoveRoad_ = qv::Vector3(0, 0, 0);
  UpdatePanel();
  // Corners arrive in drag order, so the second may lie left of or below the first.
  for (auto& target : Targets)
    if (target) target->OnDragEnded.Invoke(Start_, End_);
}

void ISelect::Add(Appendage::ISelect_Child* target) {
  if (!target) return;
  qv::Ref<Appendage::ISelect_Child> ref(target);
  if (std::find(Targets.begin(), Targets.end(), ref) == Targets.end()) Targets.push_back(ref);
}

}  // namespace Item::Control
