#include "game/playback/NoteFlight.h"

#include <bit>

#include "engine/core/Time.h"
#include "game/playback/BondController.h"
#include "game/playback/NoteController.h"
#include "game/playback/PlaySession.h"

namespace Note {

NoteFlight* NoteFlight::Current() { return Main::PlaySession::Current().flight; }

void NoteFlight::Awake() { Main::PlaySession::Current().flight = this; }

void NoteFlight::Reserve(std::size_t notes) {
  firstMade_ = NoteController::NextMadeOrder();
  places_.assign(notes, Place{});
  heldBits_.assign((notes + 63) / 64, 0);
  counting_.clear();
  counting_.reserve(notes);
}

bool NoteFlight::CountDown(NoteController* note) {
  if (!note || counting_.size() >= counting_.capacity()) return false;
  counting_.emplace_back(note);
  return true;
}

void NoteFlight::FixedUpdate() {
  // Each note's step as its own fixed step would take it; kept in order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < counting_.size(); ++i) {
    NoteController* note = counting_[i];
    if (!note) continue;  // gone
    // A switched-off note's fixed steps do not run: its countdown waits.
    if (note->enableDelivered() && !note->CountDownStep()) continue;
    counting_[kept++] = counting_[i];
  }
  counting_.resize(kept);
}

bool NoteFlight::Join(NoteController* note) {
  if (!note || note->inFlight_ || note->madeOrder_ < firstMade_) return false;
  const uint64_t i = note->madeOrder_ - firstMade_;
  if (i >= places_.size()) return false;
  const Map::Note_QV& record = *note->note;
  // Only a note on the plain clock flies.
  if (!record.TimeFloat.FlexibleFloats.empty()) return false;
  places_[i] = Place{note, qv::Time::frameCount(), record.JudgeTime, record.VisibleNoteLength, {}};
  note->TakePicture(places_[i].picture);
  heldBits_[i / 64] |= uint64_t{1} << (i % 64);
  note->inFlight_ = true;
  ++held_;
  return true;
}

void NoteFlight::Leave(NoteController* note) {
  if (!note || !note->inFlight_) return;
  note->inFlight_ = false;
  const uint64_t i = note->madeOrder_ - firstMade_;
  if (note->madeOrder_ < firstMade_ || i >= places_.size() || places_[i].note != note) return;
  places_[i].note = nullptr;
  heldBits_[i / 64] &= ~(uint64_t{1} << (i % 64));
  --held_;
}

void NoteFlight::OnDestroy() {
  // The notes still here go back to frames of their own.
  for (Place& p : places_)
    if (NoteController* note = p.note) note->FlightEnded();
  places_.clear();
  heldBits_.clear();
  for (const qv::Ref<NoteController>& ref : counting_)
    if (NoteController* note = ref) note->CountDownOnItsOwn();
  counting_.clear();
  held_ = 0;
  if (Main::PlaySession::Current().flight.get() == this)
    Main::PlaySession::Current().flight = nullptr;
}

// Flattened: each flying note's turn, its picture's shimmer and its pose
// inline in the loop, none of them a call of its own.
[[gnu::flatten]] void NoteFlight::Update() {
  const int frame = qv::Time::frameCount();
  // What every flying note reads and none of them changes, asked once.
  const NoteController::FlightFrame shared = NoteController::FlightFrame::Now();
  for (std::size_t word = 0; word < heldBits_.size(); ++word) {
    for (uint64_t bits = heldBits_[word]; bits != 0; bits &= bits - 1) {
      // Read afresh: a note the loop hands back may take another out with it.
      Place& place = places_[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
      NoteController* note = place.note;
      if (!note || place.joinedFrame == frame) continue;
      note->TakePictureChange(place.picture);
      if (!note->FlyInFlight(shared, place.judgeTime, place.visibleLength, place.picture) &&
          !note->WaitInFlight(shared, place.judgeTime, place.visibleLength, place.picture)) {
        // Not flying plainly any more: this frame the long way, and from the
        // next its own frame calls again.
        note->HandBack();
        note->Update();
      }
      // Both its notes have their place for the frame: the bar that ends here.
      if (BondController* bar = note->ridingBar_) bar->RideFrame(shared.worldSpace);
    }
  }
}

}  // namespace Note
