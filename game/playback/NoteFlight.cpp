#include "game/playback/NoteFlight.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/playback/NoteController.h"
#include "game/playback/PlaySession.h"

namespace Note {

NoteFlight* NoteFlight::Current() { return Main::PlaySession::Current().flight; }

void NoteFlight::Awake() { Main::PlaySession::Current().flight = this; }

void NoteFlight::Reserve(std::size_t notes) {
  flyers_.reserve(notes + 16);
  joining_.reserve(notes + 16);
  merged_.reserve(notes + 16);
}

bool NoteFlight::Join(NoteController* note) {
  if (!note || note->inFlight_) return false;
  if (flyers_.size() + joining_.size() >= flyers_.capacity() ||
      joining_.size() == joining_.capacity())
    return false;
  joining_.push_back(Flyer{note, note->madeOrder_, qv::Time::frameCount()});
  note->inFlight_ = true;
  ++live_;
  return true;
}

NoteFlight::Flyer* NoteFlight::Find(const NoteController* note) {
  for (Flyer& f : joining_)
    if (f.note == note) return &f;
  auto it = std::lower_bound(flyers_.begin(), flyers_.end(), note->madeOrder_,
                             [](const Flyer& f, uint64_t order) { return f.order < order; });
  return it != flyers_.end() && it->note == note ? &*it : nullptr;
}

void NoteFlight::Leave(NoteController* note) {
  if (!note || !note->inFlight_) return;
  note->inFlight_ = false;
  if (Flyer* f = Find(note)) {
    f->note = nullptr;
    holes_ = true;
    --live_;
  }
}

void NoteFlight::OnDestroy() {
  // The notes still here go back to frames of their own.
  for (std::vector<Flyer>* list : {&flyers_, &joining_})
    for (Flyer& f : *list)
      if (NoteController* note = f.note) note->FlightEnded();
  flyers_.clear();
  joining_.clear();
  live_ = 0;
  if (Main::PlaySession::Current().flight.get() == this)
    Main::PlaySession::Current().flight = nullptr;
}

void NoteFlight::MergeJoining() {
  if (joining_.empty() && !holes_) return;
  std::sort(joining_.begin(), joining_.end(),
            [](const Flyer& a, const Flyer& b) { return a.order < b.order; });
  merged_.clear();
  auto a = flyers_.begin(), b = joining_.begin();
  while (a != flyers_.end() || b != joining_.end()) {
    const bool fromA = b == joining_.end() || (a != flyers_.end() && a->order < b->order);
    const Flyer& f = fromA ? *a++ : *b++;
    if (f.note) merged_.push_back(f);
  }
  flyers_.swap(merged_);
  joining_.clear();
  holes_ = false;
}

void NoteFlight::Update() {
  MergeJoining();
  const int frame = qv::Time::frameCount();
  // What every flying note reads and none of them changes, asked once.
  const NoteController::FlightFrame shared = NoteController::FlightFrame::Now();
  for (const Flyer& f : flyers_) {
    NoteController* note = f.note;
    if (!note || f.joinedFrame == frame) continue;
    if (note->FlyInFlight(shared)) continue;
    // Not flying plainly any more: this frame the long way, and from the
    // next its own frame calls again.
    note->LeaveFlight();
    note->Update();
  }
}

}  // namespace Note
