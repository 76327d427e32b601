#include "game/playback/NoteSpriteController.h"

#include "engine/core/GameObject.h"
#include "game/playback/BondController.h"
#include "game/playback/NoteController.h"

namespace Note {

void NoteSpriteController::Start() {
  // In play the note runs this picture's frame: thousands of flying notes
  // would otherwise cost two visits each.
  if (NoteController* note = Controller(); note && note->IsRealPlay) {
    note->TakePictureFrame(this);
    RestFrom(FramePass::Update, true);
  }
}

void NoteSpriteController::OnEnable() {
  SpriteController::OnEnable();
  TellNote();
}

void NoteSpriteController::OnDisable() {
  SpriteController::OnDisable();
  TellNote();
}

void NoteSpriteController::OnDestroy() {
  SpriteController::OnDestroy();
  TellNote();
}

void NoteSpriteController::TellNote() {
  // Only the note that took over this picture's frame keeps a plan of it.
  if (NoteController* note = controller) note->PictureChanged();
}

void NoteSpriteController::UpdateObject() {
  if (NoteController* note = Controller())
    RunFrame(*note);
  else
    SpriteController::UpdateObject();
}

void NoteSpriteController::RunFrame(const NoteController& note) {
  if (!note.isVisible) {
    // Asleep while hidden, unless a fade is running; the note wakes it when
    // it shows again.
    if (Executor.empty() && FixedExecutor.empty()) SetEnabled(false);
    return;
  }
  SpriteController::UpdateObject();
}

void NoteSpriteController::Wake() {
  if (!enabled()) SetEnabled(true);
}

NoteController* NoteSpriteController::Controller() {
  // The multiple form can be asked for before this component's first frame
  // (the conductor marks notes right after building them), so look it up then.
  if (!controller) {
    controller = GetComponent<NoteController>();
    if (!controller) controller = GetComponentInParent<NoteController>();
  }
  return controller;
}

void NoteSpriteController::SetMultiple() {
  UpdateSprite();
  if (NoteController* note = Controller(); note && note->bondAfter) note->bondAfter->SetMultiple();
}

void NoteSpriteController::SetSingle() {
  UpdateSprite(LastSprite_);
  if (NoteController* note = Controller(); note && note->bondAfter) note->bondAfter->SetSingle();
}

}  // namespace Note
