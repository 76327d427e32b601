/*
 * Moves each queued note from armed to judged or missed and books the result. TrackAll runs Track
 * on the notes of every queue; Track first offers a note to the touch controller, then gives it up
 * once its window has passed. Judged and Missed both clear _canPlay before doing anything else, so
 * only the first of them counts, and both end by taking the note out of its queue. Chart times are
 * in seconds, deviations in milliseconds.
 */
#include "game/judgement/NoteJudge.h"

#include <cmath>

#include "game/judgement/TouchController.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteQueue.h"

namespace Message {

// Bad is in seconds, so 1100 converts it to milliseconds and adds a tenth, which puts a miss
// outside the window: a Bad of 0.2 would give 220.
int32_t NoteJudge::MissDeviation() { return static_cast<int32_t>(Note::NoteController::Bad * 1100.0f); }

void NoteJudge::GetJudgeTimeOrMiss(Main::MainCommander& main, int32_t deviation) {
  if (!main.UIoutput) return;
  // Integer division drops the remainder: three notes give 333333 each, 999999 in all. An empty
  // chart divides by 1 instead of 0.
  const int32_t perNote = 1000000 / (main.NoteSum == 0 ? 1 : main.NoteSum);
  const float m = std::fabs(static_cast<float>(deviation));
  bool isWarning = false;
  bool isGoodWaring = false;
  if (m < Note::NoteController::Best * 1000.0f) {
    main.Score += perNote;
    main.Combo += 1;
  } else if (m < Note::NoteController::Good * 1000.0f) {
    main.Combo += 1;
    main.Score += static_cast<int32_t>((m - 80.0f) / 80.0f * static_cast<float>(perNote));
    isGoodWaring = true;
  } else {
    // Everything from the Good limit outwards, misses included, breaks the combo and adds no
    // score.
    main.Combo = 0;
    isWarning = true;
  }
  // The signed deviation is recorded, although the bands above look only at its size.
  Main::MainCommander::JudgedDeviation.push_back(deviation);
  main.UIoutput(deviation, isWarning, isGoodWaring, main.Combo, main.Score);
}

namespace {

void LeaveQueue(Note::NoteController& note) {
  if (!note.IsRealPlay) return;
  if (Track::NoteQueue* queue = note.NoteQueue()) queue->RealPlay_DynamicProcessManagement_End(&note);
}

}  // namespace

void NoteJudge::Judged(Note::NoteController& note, int32_t deviation) {
  if (!note._canPlay) return;
  note._canPlay = false;
  if (Main::MainCommander* main = Main::MainCommander::Main) GetJudgeTimeOrMiss(*main, deviation);
  // A hit at or beyond the Good limit is still counted above, but does not run the note's own
  // Judged.
  if (std::fabs(static_cast<float>(deviation)) < Note::NoteController::Good * 1000.0f) note.Judged(*note.carrier);
  LeaveQueue(note);
}

void NoteJudge::Missed(Note::NoteController& note) {
  if (!note._canPlay) return;
  note._canPlay = false;
  if (Main::MainCommander* main = Main::MainCommander::Main) GetJudgeTimeOrMiss(*main, MissDeviation());
  if (TouchController* touch = TouchController::MainTouch) touch->Miss(&note);
  LeaveQueue(note);
}

void NoteJudge::Track(Note::NoteController& note, float now) {
  // Unarmed or already judged: nothing can happen to it this frame.
  if (!note._canPlay || note.isCatchNote || !note.IsRealPlay) return;
  if (!note.IsAddJudge) {
    // A paused timing (another note's Deactivate) neither hands over nor misses.
    if (note.carrier->state != Base::State::Active) return;
    if (now >= note.note->JudgeTime - Note::NoteController::Bad) {
      // Set before the hand-over so it happens once; from the next frame on, only the miss check
      // below is reached.
      note.IsAddJudge = true;
      if (TouchController* touch = TouchController::MainTouch) touch->TryJudge(&note);
    }
    return;
  }
  if (now >= note.note->NoteTime() + Note::NoteController::Bad) Missed(note);
}

void NoteJudge::TrackAll() {
  Main::MainCommander* main = Main::MainCommander::Main;
  if (!main || !main->IsRealPlayer) return;
  const float now = Main::MainCommander::TimeWithOffset();
  for (const qv::Ref<Track::NoteQueue>& queueRef : Main::MainCommander::queues) {
    Track::NoteQueue* queue = queueRef;
    if (!queue) continue;
    // A miss takes the note out of this very list.
    for (std::size_t i = 0; i < queue->noteList.size();) {
      Note::NoteController* n = queue->noteList[i];
      if (n) Track(*n, now);
      // Steps on only if the slot still holds the same note. After a removal the next note has
      // slid into this index and would otherwise be skipped.
      if (i < queue->noteList.size() && queue->noteList[i].get() == n) ++i;
    }
  }
}

}  // namespace Message
