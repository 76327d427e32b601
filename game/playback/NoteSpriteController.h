#pragma once
#include "engine/core/Ref.h"
#include "game/playback/SpriteController.h"

namespace Note {

class NoteController;

// A note's picture: besides the plain swaps it shows the note, and the bond
// that follows it, in the multiple form when other notes share its time.
class NoteSpriteController : public UIController::SpriteController {
public:
  qv::Ref<NoteController> controller;

  void Start() override;
  // The note's flight takes down what this picture's frame does; switched
  // on or off or going, it tells the note to take it down again.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The shimmer runs only while the note is shown: a hidden note's colour
  // cannot be seen, and a chart holds thousands of waiting notes.
  void UpdateObject() override;
  // Called by the note when it shows.
  void Wake();
  // This picture's frame for its note, which runs it in play (the note it
  // found at its start).
  void RunFrame(const NoteController& note);
  using SpriteController::RunFrame;

  void SetMultiple();
  void SetSingle();

private:
  NoteController* Controller();
  void TellNote();
};

}  // namespace Note
