#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Note {

class NoteController;

// The notes of a play in the plain middle of their flight, moved by one
// loop instead of one frame call each. Thousands of notes on screen spend
// nearly every frame there; one loop asks once per frame what is the same
// for all of them (the clock, the circle, the start point) and walks them in
// the order they were made, which is the order they lie in memory. A note
// joins when its own frame finds it flying plainly with nothing else to do;
// the first frame it is not, the loop runs that frame the long way and hands
// the note back to frames of its own. The loop runs where the first note's
// frame came: after the judge, before the bars that read where notes are.
class NoteFlight : public qv::Behaviour {
public:
  // The play's flight, none outside a play.
  static NoteFlight* Current();

  // Room for this many notes at once, made before the play starts so that
  // joining never allocates mid-play.
  void Reserve(std::size_t notes);
  // False when there is no room: the note keeps its own frame calls.
  bool Join(NoteController* note);
  void Leave(NoteController* note);
  std::size_t flying() const { return live_; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

private:
  struct Flyer {
    NoteController* note;  // none once it left
    uint64_t order;        // the note's place in the order notes were made
    int joinedFrame;       // a note that joined this frame has had its frame
  };
  // The notes that joined since the last loop go in among the others, by order.
  void MergeJoining();
  Flyer* Find(const NoteController* note);

  std::vector<Flyer> flyers_;   // by order
  std::vector<Flyer> joining_;  // since the last loop, in the order they came
  std::vector<Flyer> merged_;   // the merge's, kept so a frame allocates nothing
  std::size_t live_ = 0;  // notes in the loop
  bool holes_ = false;
};

}  // namespace Note
