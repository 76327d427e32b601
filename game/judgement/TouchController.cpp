/*
 * Matches touches to waiting notes by angle and decides when each is judged. TryJudge keeps
 * TryJudgeLine ascending by JudgeTime, and each touch collects the notes inside its window from
 * it. A tap or hold head is hit at once through NeedHit, while contact notes and swiped flicks
 * move through DontHit to WillJudgeLine. Once all touches are matched, JudgeQueued judges the
 * queued notes whose time has come. In InTest, notes go straight to WillJudgeLine and so are
 * judged without any touch.
 */
#include "game/judgement/TouchController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/TouchTimePreference.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"

namespace Message {

namespace {

using Rules = QV::Gameplay::PlayConstants;

bool IsHoldBody(const Note::NoteController& n) { return n.note->IsHoldBody; }

// Taken by contact alone, whatever the finger is doing.
bool IsPassive(const Note::NoteController& n) {
  switch (n.note->Type) {
    case Map::NoteType::Slick:
    case Map::NoteType::Drag: return true;
    case Map::NoteType::Hold: return IsHoldBody(n);
    default: return false;
  }
}

// Tells whether the earliest candidate lifts the shielding done by passive notes. Flicks count
// here beside taps and hold heads, although they need a swipe and not a landing.
bool IsTapLike(const Note::NoteController& n) {
  switch (n.note->Type) {
    case Map::NoteType::Tap:
    case Map::NoteType::Flick: return true;
    case Map::NoteType::Hold: return !IsHoldBody(n);
    default: return false;
  }
}

// The play's own clock when a commander exists, otherwise the static time, so that callers need no
// null check.
float ChartTime() {
  Main::MainCommander* main = Main::MainCommander::Main;
  return main ? main->DoTimeClock : Main::MainCommander::TimeWithOffset();
}

}  // namespace

float TouchController::TouchChartTime(const qv::Touch& touch) {
  // Never later than the frame (its chart time is all this frame knows) and
  // never further back than an event is trusted.
  const double age =
      std::clamp(qv::Input::frameStartTime() - touch.time, 0.0, qv::Input::MaxEventAge);
  // The age is in real seconds and is scaled to chart seconds: an event 0.02 s old at a clock rate
  // of 1.5 turns a frame time of 10.0 into 9.97, provided the cap does not shorten the age.
  return static_cast<float>(static_cast<double>(ChartTime()) -
                            age * static_cast<double>(Main::MainCommander::ClockRate()));
}

void TouchController::Awake() {
  JudgeAtTouchTime = QV::Global::TouchTimePreference::Load();
  MainTouch = this;
  Current = this;
  // Enough for every note a crowded frame can put in a window.
  candidates_.reserve(64);
  TryJudgeLine.reserve(64);
  WillJudgeLine.reserve(64);
}

void TouchController::OnDestroy() {
  // Clears each registration only if it is still this object, since another controller's Awake may
  // have replaced it already.
  if (MainTouch.get() == this) MainTouch = nullptr;
  if (Current == this) Current = nullptr;
}

void TouchController::UpdateObject() {
  switch (TS) {
    case TouchState::Default: break;
    case TouchState::InChart:
    case TouchState::InTest: InChart_(); break;
    case TouchState::InChoose: InChoose_(); break;
    case TouchState::InSelect: InSelect_(); break;
  }
}

void TouchController::TryJudge(Note::NoteController* from) {
  if (!from) return;
  if (TS == TouchState::InTest) {
    WillJudgeLine.emplace_back(from);
    return;
  }
  // Inserted in order rather than sorted after: a sort's scratch buffer would
  // be an allocation on every hand-over.
  const float time = from->note->JudgeTime;
  // Finds the first strictly later note, so equal times keep their hand-over order: a new 5.0
  // joining 4.0, 5.0, 6.0 goes just before 6.0. Emptied references are passed over.
  auto at = std::find_if(
      TryJudgeLine.begin(), TryJudgeLine.end(),
      [time](const qv::Ref<Note::NoteController>& n) { return n && n->note->JudgeTime > time; });
  TryJudgeLine.insert(at, qv::Ref<Note::NoteController>(from));
}

void TouchController::NeedHit(Note::NoteController* cat) { NeedHit(cat, ChartTime()); }

void TouchController::NeedHit(Note::NoteController* cat, float at) {
  if (!cat) return;
  // Positive means early: a JudgeTime of 10.0 hit at 9.95 gives about 50 ms. The cast drops the
  // fraction towards zero.
  const auto deviation = static_cast<int32_t>((cat->note->JudgeTime - at) * 1000.0f);
  // Taken off the waiting list before judging, so no later touch of the frame can match it again.
  Erase(TryJudgeLine, cat);
  cat->Judged(deviation);
}

// Moves a touched note from the waiting list to the one judged at its own time. The search for
// duplicates keeps a note that is passed in twice from being queued twice.
void TouchController::DontHit(Note::NoteController* cat) {
  if (!cat) return;
  const bool queued =
      std::any_of(WillJudgeLine.begin(), WillJudgeLine.end(),
                  [cat](const qv::Ref<Note::NoteController>& n) { return n.get() == cat; });
  if (queued) return;
  WillJudgeLine.emplace_back(cat);
  Erase(TryJudgeLine, cat);
}

void TouchController::Miss(Note::NoteController* from) { Erase(TryJudgeLine, from); }

void TouchController::Clear() {
  TryJudgeLine.clear();
  WillJudgeLine.clear();
}

qv::Vector3 TouchController::TouchWorldPoint(float screenX, float screenY) {
  // Looked up on first use and kept; while no camera is found, each call tries again.
  if (!camera_) camera_ = GetComponent<qv::Camera>();
  qv::Camera* camera = camera_;
  const qv::Vector3 screen(screenX, screenY, TouchDepth);
  return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

// Touches go first, so a note touched in this frame whose time has already come is judged in the
// same frame.
void TouchController::InChart_() {
  const int count = qv::Input::touchCount();
  for (int i = 0; i < count; ++i) MatchTouch(qv::Input::GetTouch(i));
  JudgeQueued();
}

void TouchController::MatchTouch(const qv::Touch& touch) {
  const qv::Vector3 w = TouchWorldPoint(touch.position.x, touch.position.y);
  Main::MainCommander* main = Main::MainCommander::Main;
  qv::GameObject* centreObject = main ? static_cast<qv::GameObject*>(main->startVec) : nullptr;
  // Without a centre object the circle is taken to sit at the world origin.
  const qv::Vector3 c = centreObject ? centreObject->transform().position() : qv::Vector3(0, 0, 0);
  const float dy = w.y - c.y;
  if (dy < MaxHeightAboveCentre) {
    const float r = Rules::AngleAround(c, w);
    // JudgeAngle is the full width, so 60 allows 30 degrees to each side. Integer division makes
    // 45 allow 22.
    const int32_t half = JudgeAngle / 2;

    candidates_.clear();
    // Walking the ordered list keeps the candidates ordered too, so the first match further down
    // is the earliest note.
    for (const qv::Ref<Note::NoteController>& ref : TryJudgeLine) {
      Note::NoteController* n = ref;
      if (!n) continue;
      const float distance =
          std::fabs(Note::NoteController::AngleRadians(n->noteValue) - r) * Rules::RadiansToDegrees;
      if (distance >= 0 && distance <= static_cast<float>(half)) candidates_.push_back(n);
    }

    if (!candidates_.empty()) {
      // Read before the passive notes are removed, as the front may be one of them. With a drag at
      // 1.0 and a tap at 1.1, the drag is queued and the tap is shielded; with the times swapped,
      // both are taken.
      const bool firstTapLike = IsTapLike(*candidates_.front());
      bool passive = false;
      // Queuing takes notes out of TryJudgeLine, not out of the scratch list.
      for (Note::NoteController* n : candidates_) {
        // Every passive note in the window is queued, whatever the touch phase, so a resting
        // finger is enough.
        if (!IsPassive(*n)) continue;
        DontHit(n);
        passive = true;
      }
      std::erase_if(candidates_, [](Note::NoteController* n) { return IsPassive(*n); });

      // A passive note ahead of every tap in the window shields the taps.
      if (!passive || firstTapLike) {
        // One touch takes at most one of these. A landing passes over flicks to the first tap or
        // hold head, a move passes over those to the first flick, and any other phase takes
        // nothing.
        for (Note::NoteController* n : candidates_) {
          const Map::NoteType type = n->note->Type;
          if (touch.phase == qv::TouchPhase::Began) {
            if (type == Map::NoteType::Tap || (type == Map::NoteType::Hold && !IsHoldBody(*n))) {
              NeedHit(n, JudgeAtTouchTime ? TouchChartTime(touch) : ChartTime());
              break;
            }
          } else if (touch.phase == qv::TouchPhase::Moved) {
            if (type == Map::NoteType::Flick) {
              DontHit(n);
              break;
            }
          } else {
            break;
          }
        }
      }
    }
  }
  if (IsDebug) PutMarker(w, touch);
}

void TouchController::JudgeQueued() {
  const float clock = ChartTime();
  // Judging can end the play or free a note's slot; walk by index and
  // re-read the size, since nothing else may append meanwhile but a judged
  // note's hit events may.
  for (std::size_t i = 0; i < WillJudgeLine.size();) {
    Note::NoteController* n = WillJudgeLine[i];
    if (!n) {
      WillJudgeLine.erase(WillJudgeLine.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (n->note->JudgeTime <= clock) {
      // Removed before Judged runs, because a judgement can change this list and leave the index
      // pointing at another note.
      WillJudgeLine.erase(WillJudgeLine.begin() + static_cast<std::ptrdiff_t>(i));
      // The deviation is a fixed constant, so how early the contact came makes no difference.
      n->Judged(Rules::AutoDeviation);
      continue;
    }
    ++i;
  }
}

void TouchController::PutMarker(const qv::Vector3& at, const qv::Touch& touch) {
  if (!TestPrefab) return;
  qv::GameObject* marker = qv::Instantiate(TestPrefab);
  if (!marker) return;
  marker->transform().SetPosition(at);
  qv::SpriteRenderer* sprite = marker->GetComponent<qv::SpriteRenderer>();
  if (!sprite) sprite = marker->GetComponentInChildren<qv::SpriteRenderer>();
  if (!sprite) return;
  // Red marks a landed or resting finger and green a moving one; in other phases the marker keeps
  // its prefab colour.
  if (touch.phase == qv::TouchPhase::Began || touch.phase == qv::TouchPhase::Stationary)
    sprite->SetColor(qv::Color(1, 0, 0, 1));
  else if (touch.phase == qv::TouchPhase::Moved)
    sprite->SetColor(qv::Color(0, 1, 0, 1));
}

void TouchController::Erase(std::vector<qv::Ref<Note::NoteController>>& list,
                            const Note::NoteController* note) {
  // Removes the first match only, and a note that is not listed changes nothing.
  auto found =
      std::find_if(list.begin(), list.end(),
                   [note](const qv::Ref<Note::NoteController>& n) { return n.get() == note; });
  if (found != list.end()) list.erase(found);
}

void TouchController::InChoose_() {
  // Cleared each frame so the last scroll step does not repeat once the finger stops or lifts.
  UpdatePos = qv::Vector2(0, 0);
  if (qv::Input::touchCount() < 1) return;
  const qv::Touch touch = qv::Input::GetTouch(0);
  qv::RectTransform* screen = Screen_;
  // Only moves in the right half scroll: with a width of 2000, x must be at least 1000. Without a
  // Screen_ the limit is 0, so the whole width counts.
  const float halfWidth = screen ? screen->rect().width * 0.5f : 0.0f;
  if (touch.position.x >= halfWidth && touch.phase == qv::TouchPhase::Moved)
    UpdatePos = touch.deltaPosition * 0.1f;
}

void TouchController::InSelect_() {
  UpdatePos = qv::Vector2(0, 0);
  if (qv::Input::touchCount() < 1) return;
  // Unlike InChoose_, this takes the first touch anywhere and in any phase; a 30 unit move scrolls
  // by 3.
  UpdatePos = qv::Input::GetTouch(0).deltaPosition * 0.1f;
}

}  // namespace Message
