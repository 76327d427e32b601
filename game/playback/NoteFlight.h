#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/playback/SpriteController.h"

namespace Note {

class NoteController;

// The notes of a play in the plain middle of their flight, moved by one
// loop instead of one frame call each, and the armed ones waiting hidden
// in their last second before they show. Thousands of notes on screen spend
// nearly every frame there; one loop asks once per frame what is the same
// for all of them (the clock, the circle, the start point). A note joins
// when its own frame finds it flying plainly with nothing else to do; the
// first frame it is not, the loop runs that frame the long way and hands the
// note back to frames of its own. The loop runs where the first note's frame
// came: after the judge, before the bars that read where notes are.
class NoteFlight : public qv::Behaviour {
public:
  // The play's flight, none outside a play.
  static NoteFlight* Current();

  // Room for the next `notes` notes made, before the play builds them, so
  // that joining never allocates mid-play. A note made later keeps its own
  // frame calls.
  void Reserve(std::size_t notes);
  // False when there is no room: the note keeps its own frame calls.
  bool Join(NoteController* note);
  void Leave(NoteController* note);
  // Notes in the loop, flying or waiting hidden to show.
  std::size_t notes() const { return held_; }

  // Counts a hit note's fixed steps down with the others' in one loop each
  // step, instead of a fixed step of its own: a dense play has a thousand
  // hit notes counting. False when there is no room: it counts on its own.
  bool CountDown(NoteController* note);

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Update() override;

private:
  struct Place {
    NoteController* note = nullptr;
    int joinedFrame = 0;  // a note that joined this frame has had its frame
    // The record's, kept here: finding the record each frame read lines of
    // the chart that nothing else of the frame reads.
    float judgeTime = 0;
    float visibleLength = 0;
    // What the note's picture does in a frame, taken down again when the
    // note says its picture changed: the picture's own lines stay unread.
    UIController::SpriteController::FramePlan picture;
  };
  // One place per note, in the order notes were made: the order they lie in
  // memory, which the loop walks. A bit per place says who is in the loop.
  std::vector<Place> places_;
  std::vector<uint64_t> heldBits_;
  // In the order they were hit, which the fixed steps keep.
  std::vector<qv::Ref<NoteController>> counting_;
  uint64_t firstMade_ = 0;
  std::size_t held_ = 0;
};

}  // namespace Note
