#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/playback/SpriteController.h"
#include "game/playback/UnderlyingObject.h"

namespace Note {

class NoteController;
class TrackWorldSpace;

// The bar between two consecutive notes of a Hold or Drag chain. It follows
// both ends every frame and goes when either note is gone.
class BondController : public Base::UnderlyingObject {
public:
  qv::Ref<NoteController> bondHead;
  qv::Ref<NoteController> bondTail;
  // The distance at which the bar is 1 / 0.95 of its template length.
  float lengthT = 14.5f;
  qv::Ref<qv::Transform> Head;
  qv::Ref<qv::Transform> Tail;
  // The bar's picture; the template sets it (or it is found on the object).
  qv::Ref<UIController::SpriteController> spriteController;

  void Start() override;
  // A bar lists no work of its own: its frame is UpdateObject, without the
  // pass over an empty list around it (a burst has thousands of bars).
  void Update() override;
  void UpdateObject() override;

  void SetMultiple();
  void SetSingle();
  // Back into the frame after sleeping while hidden.
  void Wake();
  // Places the bar between its ends for two frames.
  void SetStart();
  void S(Base::Carrier& carrier);
  // The bar's turn in the world for the way from its head to its tail.
  static qv::Quaternion BarRotation(const qv::Vector3& along);

  // While both its notes are in the flight loop the bar rides with them: it
  // rests from frames of its own and the loop runs its frame right after its
  // tail's turn, when both notes have their place for the frame. It rides
  // from the frame after its own frame finds that so, until either note
  // leaves the loop.
  bool Riding() const { return riding_; }
  // The bar's frame, from the flight loop, told what the loop found of the
  // tracks; riding on only if it still may.
  void RideFrame(const TrackWorldSpace& worldSpace);
  // Back to frames of its own, from the next.
  void StopRiding();
  void OnDisable() override;
  void OnDestroy() override;

private:
  // The notes Head and Tail were found for: a re-link shows in the handles
  // alone, without reading the notes.
  qv::Ref<NoteController> headFound_;
  qv::Ref<NoteController> tailFound_;
  bool riding_ = false;
  // The notes it rides with; either stops the ride before it goes.
  NoteController* ridingHead_ = nullptr;
  NoteController* ridingTail_ = nullptr;
  // The bar's frame as the frame pass would run it.
  void OwnFrame();
  // UpdateObject once both notes are found, asking the tracks through
  // `worldSpace` (the flight loop's, on a ride).
  void PlaceBetween(NoteController* head, NoteController* tail,
                    const TrackWorldSpace& worldSpace);
  bool MayRide(const NoteController* head, const NoteController* tail) const;

private:
  void FindEnds();
  UIController::SpriteController* Sprite();
};

}  // namespace Note
