#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "game/chart/IntegralNote_QV.h"
#include "game/playback/UnderlyingObject.h"

namespace Note {
class NoteController;
}

namespace Track {

// Owns the runtime notes of one track. The conductor builds tracks through
// these operations; the queue that places notes, chains bonds and switches
// notes on ahead of time implements them.
class NoteQueue : public Base::UnderlyingObject {
 public:
  // Master notes created per exact JudgeTime, across every queue; cleared
  // when a conductor starts in play mode.
  inline static std::map<float, int32_t> TimeD;

  // Registers the queue for the conductor's game-start pass.
  void Start() override;

  // Places every group of the list in order. The groups stay owned by the
  // chart: the notes made from them refer to them.
  static void AddNotes(std::vector<Map::IntegralNote_QV>* noteList, NoteQueue& queue);

  // One group becomes one runtime note, or none when it is not placed.
  virtual Note::NoteController* AddNote(Map::IntegralNote_QV& note) = 0;
  // Right after the queue is filled.
  virtual void FirstSetReadyToActivate() = 0;
  // Memory-pool mode: switches on the first notes; none for an empty queue.
  virtual Note::NoteController* RealPlay_DynamicProcessManagement() = 0;
  // Notes that share their time with another note show it.
  virtual void TrySetMultiple() = 0;
};

}  // namespace Track
