#include "game/playback/BondController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/TrackWorldSpace.h"

namespace Note {

void BondController::Start() { FindEnds(); }

void BondController::FindEnds() {
  if (NoteController* head = bondHead) {
    Head = &head->transform();
    headFound_ = bondHead;
  }
  if (NoteController* tail = bondTail) {
    Tail = &tail->transform();
    tailFound_ = bondTail;
  }
}

UIController::SpriteController* BondController::Sprite() {
  if (!spriteController)
    spriteController = GetComponentInChildren<UIController::SpriteController>(true);
  return spriteController;
}

qv::Quaternion BondController::BarRotation(const qv::Vector3& along) {
  const qv::Quaternion look = qv::Quaternion::LookRotation(along);
  // The bar lies along its notes' way: the look rotation tipped forward a
  // quarter turn about its own x axis. Taken apart into Euler angles, given
  // 90 more degrees of x and put back together, it is the same turn (a look
  // rotation has no roll) at the price of an arc sine, two arc tangents and
  // six sines a bar a frame. Only straight up or down, where the Euler angles
  // fold yaw and roll together, is the long way kept.
  const float lengthSquared = along.sqrMagnitude();
  if (along.y * along.y < 0.9998f * lengthSquared) {
    constexpr float kHalf = 0.70710678f;  // sin and cos of 45 degrees
    return look * qv::Quaternion(kHalf, 0, 0, kHalf);
  }
  qv::Vector3 e = look.eulerAngles();
  e.x += 90.0f;
  return qv::Quaternion::Euler(e);
}

void BondController::Update() {
  OwnFrame();
  if (riding_ || !enabled()) return;
  NoteController* head = bondHead;
  NoteController* tail = bondTail;
  if (!MayRide(head, tail)) return;
  riding_ = true;
  ridingHead_ = head;
  ridingTail_ = tail;
  tail->ridingBar_ = this;
  RestFrom(FramePass::Update, true);
}

void BondController::OwnFrame() {
  if (Executor.empty())
    UpdateObject();
  else
    UnderlyingObject::Update();
}

void BondController::RideFrame(const TrackWorldSpace& worldSpace) {
  // While it rides its frame is UpdateObject alone and both notes are alive
  // (either stops the ride before it goes): with the handles still the ones
  // its ends were found for, the notes need no finding.
  if (riding_ && Executor.empty() && headFound_.SameHandle(bondHead) &&
      tailFound_.SameHandle(bondTail))
    PlaceBetween(ridingHead_, ridingTail_, worldSpace);
  else
    OwnFrame();
  // What the ride started from, asked again without the table: the same
  // notes, both still in the loop, and a frame that is UpdateObject alone.
  // Either note stops the ride before it goes.
  if (riding_ && !(enabled() && Executor.empty() && headFound_.SameHandle(bondHead) &&
                   tailFound_.SameHandle(bondTail) && ridingHead_->InFlightLoop() &&
                   ridingTail_->InFlightLoop()))
    StopRiding();
}

bool BondController::MayRide(const NoteController* head, const NoteController* tail) const {
  // Its frame is UpdateObject and nothing else, both notes are in the loop
  // and know the bar as theirs, and the head's turn there comes first. In
  // memory-pool mode the queue may link notes anew in the middle of a frame.
  const Main::MainCommander* main = Main::MainCommander::Main;
  return enabled() && Executor.empty() && head && tail && headFound_.SameHandle(bondHead) &&
         tailFound_.SameHandle(bondTail) && head->InFlightLoop() && tail->InFlightLoop() &&
         head->MadeBefore(*tail) && main && main->IsRealPlayer && !main->IsUseMemoryPoolMode &&
         head->bondAfter == this && tail->bondBefore == this &&
         (!tail->ridingBar_ || tail->ridingBar_ == this);
}

void BondController::StopRiding() {
  if (!riding_) return;
  riding_ = false;
  if (ridingTail_ && ridingTail_->ridingBar_ == this) ridingTail_->ridingBar_ = nullptr;
  ridingHead_ = ridingTail_ = nullptr;
  RestFrom(FramePass::Update, false);
}

void BondController::OnDisable() { StopRiding(); }

void BondController::OnDestroy() { StopRiding(); }

void BondController::UpdateObject() {
  NoteController* head = bondHead;
  NoteController* tail = bondTail;
  if (!head || !tail) {
    qv::Destroy(&gameObject());
    return;
  }
  // The queue may re-link a bond after it started (a note inserted into the chain).
  if (!headFound_.SameHandle(bondHead) || !tailFound_.SameHandle(bondTail)) FindEnds();
  PlaceBetween(head, tail, TrackWorldSpace(qv::Time::frameCount()));
}

void BondController::PlaceBetween(NoteController* head, NoteController* tail,
                                  const TrackWorldSpace& worldSpace) {
  qv::Transform& t = transform();
  const qv::Vector3 from =
      tail->BondAlive ? head->WorldPosition(worldSpace) : qv::Vector3(0, 0, 0);
  const qv::Vector3 to = tail->BondAlive ? tail->WorldPosition(worldSpace) : qv::Vector3(0, 0, 0);
  const qv::Vector3 along = to - from;
  const float d = along.magnitude();
  if (!tail->BondAlive || d <= 1) {
    t.SetLocalScale(qv::Vector3(0, 0, 0));
    // Hidden bars sleep. Either note wakes its bars when it starts to show
    // and when it goes (so the bar can go too); until then nothing here moves.
    if (!head->isVisible && !tail->isVisible && Executor.empty() && FixedExecutor.empty())
      SetEnabled(false);
    return;
  }
  {
    t.SetPosition((from + to) * 0.5f);
    // A bar at the root (as the queue makes them) turns in its own frame.
    if (t.parent())
      t.SetRotation(BarRotation(along));
    else
      t.SetLocalUnitRotation(BarRotation(along));
    t.SetLocalScale(qv::Vector3(0.15f, d / lengthT * 0.95f, 1));
  }
}

void BondController::Wake() {
  if (!enabled()) SetEnabled(true);
}

void BondController::SetMultiple() {
  if (UIController::SpriteController* s = Sprite()) s->UpdateSprite();
}

void BondController::SetSingle() {
  if (UIController::SpriteController* s = Sprite()) s->UpdateSprite(s->LastSprite_);
}

void BondController::SetStart() {
  Wake();
  auto carrier = std::make_shared<Base::Carrier>();
  carrier->Rank = 1;
  Add(this, &BondController::S, std::move(carrier));
}

void BondController::S(Base::Carrier& carrier) {
  FindEnds();
  if (Head && Tail) transform().SetPosition((Head->position() + Tail->position()) * 0.5f);
  if (carrier.Rank <= 0)
    carrier.state = Base::State::Destroy;
  else
    carrier.Rank -= 1;
}

}  // namespace Note
