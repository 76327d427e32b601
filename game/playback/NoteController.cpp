#include "game/playback/NoteController.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/chart/EasingFunction.h"
#include "game/playback/BondController.h"
#include "game/playback/NoteFlight.h"
#include "game/playback/NoteQueue.h"
#include "game/playback/NoteSpriteController.h"
#include "game/playback/SourcePlayer.h"
#include "game/playback/ThemeController.h"
#include "game/playback/TrackController.h"
#include "game/playback/Util.h"

namespace Note {

namespace {

using Rules = QV::Gameplay::PlayConstants;

Main::MainCommander* Conductor() { return Main::MainCommander::Main; }

// The record's time, following its time animation. Most notes have none, and
// then asking the animation would only cost a reading of the music clock.
float TimeOf(Map::Note_QV& n) {
  return n.TimeFloat.FlexibleFloats.empty() ? n.JudgeTime : n.NoteTime();
}

}  // namespace

namespace {
std::shared_ptr<Base::Carrier> Inside(Base::Carrier& c) {
  return std::shared_ptr<Base::Carrier>(std::shared_ptr<void>(), &c);
}
}  // namespace

NoteController::NoteController()
    : carrier(Inside(carriers_[0])),
      motionCarrier_(Inside(carriers_[1])),
      nextCarrier_(Inside(carriers_[2])),
      lateCarrier_(Inside(carriers_[3])),
      missCarrier_(Inside(carriers_[4])) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  constexpr std::size_t first = offsetof(NoteController, IsRealPlay);
  static_assert(offsetof(NoteController, isCatchNote) == first + 1 &&
                    offsetof(NoteController, _canPlay) == first + 2 &&
                    offsetof(NoteController, isVisible) == first + 3 &&
                    offsetof(NoteController, BondAlive) == first + 4 &&
                    offsetof(NoteController, InstantiateNextSeting) == first + 5 &&
                    offsetof(NoteController, playListed_) == first + 6 &&
                    offsetof(NoteController, motionListed_) == first + 7 && sizeof(bool) == 1,
                "FlagWord reads the eight flags side by side");
#pragma GCC diagnostic pop
}

qv::Vector3 NoteController::EndVec() const {
  const qv::Vector3 c = startTransform ? startTransform->position() : qv::Vector3(0, 0, 0);
  return EndVecAt(c, CircleNumber(c));
}

uint64_t NoteController::CircleNumber(const qv::Vector3& c) {
  // Compared by bits: never a number kept for a circle that a fresh
  // calculation would see differently.
  struct Circle {
    uint32_t radius, x, y, z;
    bool operator==(const Circle&) const = default;
  };
  static Circle last{};
  static uint64_t number = 0;
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  const Circle now{bits(radius), bits(c.x), bits(c.y), bits(c.z)};
  if (number == 0 || !(now == last)) {
    last = now;
    ++number;
  }
  return number;
}

void NoteController::TakeEndVec(uint32_t value, uint64_t circle, const qv::Vector3& c) const {
  endValue_ = value;
  endCircle_ = circle;
  endVec_ = Rules::PointOnCircle(c, radius, AngleRadians(noteValue));
}

Track::NoteQueue* NoteController::NoteQueue() const {
  Track::TrackController* track = parentTrack;
  return track ? static_cast<Track::NoteQueue*>(track->noteQueue) : nullptr;
}

void NoteController::SetWorldPosition(const qv::Vector3& p) {
  qv::Transform& tr = transform();
  if (PlacedInWorldSpace(tr))
    tr.SetLocalPosition(p);
  else
    tr.SetPosition(p);
}

void NoteController::Awake() {
  placed_ = &transform();
  Main::MainCommander* main = Conductor();
  if (!isCatchNote && main) main->NoteSum += 1;
  IsRealPlay = main && main->IsRealPlayer;
}

void NoteController::OnEnable() {
  if (subscribedGlobal_ != Main::MainCommander::Global) {
    if (subscribedGlobal_)
      subscribedGlobal_->OnGlobalTrackValueChanged.Remove(this, &NoteController::UpdateNoteValue);
    subscribedGlobal_ = Main::MainCommander::Global;
    if (subscribedGlobal_)
      subscribedGlobal_->OnGlobalTrackValueChanged.Add(this, &NoteController::UpdateNoteValue);
  }
  if (!tickSubscribed_) {
    SourcePlayer::SourcePlayer::OnTimeTickChange.Add(this, &NoteController::ResetCarrierState);
    tickSubscribed_ = true;
  }
  // The global values may have been replaced while the note was switched off.
  UpdateNoteValue();
}

void NoteController::OnDisable() {
  LeaveFlight();
  // A note sleeping or done with in play is switched off on an object that
  // stays active: it keeps listening, so its value stays current and waking
  // it costs no search through thousands of listeners.
  if (!enabled() && gameObject().activeInHierarchy()) return;
  Unsubscribe();
}

void NoteController::Unsubscribe() {
  if (subscribedGlobal_)
    subscribedGlobal_->OnGlobalTrackValueChanged.Remove(this, &NoteController::UpdateNoteValue);
  subscribedGlobal_.reset();
  if (tickSubscribed_)
    SourcePlayer::SourcePlayer::OnTimeTickChange.Remove(this, &NoteController::ResetCarrierState);
  tickSubscribed_ = false;
}

void NoteController::Start() {
  if (qv::Transform* parent = transform().parent())
    parentTrack = parent->gameObject().GetComponent<Track::TrackController>();
  if (isCatchNote) size = qv::Vector3(5, 0.5f, 1);
  // Room for the one-shot added on the first flying frame and the miss check
  // added at hand-over, so adding them never grows the list mid-play.
  Executor.reserve(Executor.size() + 4);
  playListed_ = motionListed_ = true;
  AddF(this, &NoteController::LateTimeCountdown, lateCarrier_);
  UpdateNoteValue();
  UpdateClip(note->ClipNum);
  if (IsRealPlay) {
    SetWorldPosition(StartVec);
    if (NoteSpriteController* sprite = noteSpriteController) sprite->SetColor(1, 1, 1, 0);
  }
}

void NoteController::WakePictures() {
  if (NoteSpriteController* sprite = noteSpriteController) sprite->Wake();
  if (BondController* bond = bondBefore) bond->Wake();
  if (BondController* bond = bondAfter) bond->Wake();
}

void NoteController::OnDestroy() {
  LeaveFlight();
  Unsubscribe();
  // A sleeping bar would not notice that its note is gone.
  if (BondController* bond = bondBefore) bond->Wake();
  if (BondController* bond = bondAfter) bond->Wake();
}

void NoteController::UpdateNoteValue() {
  Track::TrackController* track = parentTrack;
  noteValue =
      note->TrackValue + (track ? track->trackValue : 0.0f) +
      (Main::MainCommander::Global ? Main::MainCommander::Global->GlobalTrackValue() : 0.0f);
}

void NoteController::UpdateClip(int32_t clipNum) {
  note->ClipNum = clipNum;
  Main::MainCommander::UpdateClip(audioSource, clipNum);
}

void NoteController::ResetCarrierState() {
  carrier->state = Base::State::Active;
  // A jump in time: whatever rests comes back to look at the new time.
  if (restingForCountdown_) {
    restingForCountdown_ = false;
    RestFrom(FramePass::Update, false);
  }
}

void NoteController::TakePictureFrame(NoteSpriteController* sprite) {
  pictureFrame_ = sprite;
  pictureChanged_ = true;
}

void NoteController::RunListed(void (NoteController::*step)(Base::Carrier&), Base::Carrier& c,
                               bool& listed) {
  if (c.state == Base::State::Active) (this->*step)(c);
  if (c.state == Base::State::Destroy) listed = false;
}

void NoteController::Update() {
  // Plain flight with nothing listed is the whole of the frame: no pass
  // over the executors around it, and from the next frame the flight loop's.
  if (Executor.empty()) {
    if (FlyingFrame()) {
      JoinFlight();
      return;
    }
    if (WaitingFrame()) {
      // Awake, it waits in the flight loop from the next frame; asleep, it
      // waits for the queue.
      if (enabled()) JoinFlight();
      return;
    }
  }
  UnderlyingObject::Update();
}

bool NoteController::WaitAt(const Main::MainCommander& main, float judgeTime, float visibleLength,
                            const UIController::SpriteController::FramePlan* picture) {
  if (!ArmedAndListed() || isVisible) return false;
  // Memory-pool switching works on hidden notes: the long way for it.
  if (!main.IsRealPlayer || main.IsUseMemoryPoolMode) return false;
  const float clock = main.DoTimeClock;
  // Arming asks nothing yet this far from the window...
  if (!(clock < judgeTime - Bad - Rules::WakeMargin)) return false;
  // ...and the motion keeps the note hidden until its time to show.
  if (!(FlightAhead(judgeTime, clock, visibleLength) > 1)) return false;
  // The picture's frame, unless a plan says it is switched off.
  if (!picture || picture->step != UIController::SpriteController::FramePlan::Step::Nothing)
    PictureFrame();
  if (MaySleepWhileWaiting(main)) SleepUntilNear(main, judgeTime, visibleLength);
  return true;
}

bool NoteController::WaitingFrame() {
  const Main::MainCommander* main = Conductor();
  if (!main || !ArmedAndListed() || isVisible) return false;
  const Map::Note_QV& record = *note;
  if (!record.TimeFloat.FlexibleFloats.empty()) return false;
  return WaitAt(*main, record.JudgeTime, record.VisibleNoteLength, nullptr);
}

void NoteController::JoinFlight() {
  if (inFlight_) return;
  if (NoteFlight* flight = NoteFlight::Current(); flight && flight->Join(this))
    RestFrom(FramePass::Update, true);
}

void NoteController::LeaveFlight() {
  if (!inFlight_) return;
  HandBack();
  StopRidingBars();
}

void NoteController::HandBack() {
  if (!inFlight_) return;
  if (NoteFlight* flight = NoteFlight::Current()) flight->Leave(this);
  inFlight_ = false;
  RestFrom(FramePass::Update, false);
}

void NoteController::FlightEnded() {
  inFlight_ = false;
  RestFrom(FramePass::Update, false);
  StopRidingBars();
}

void NoteController::StopRidingBars() {
  if (BondController* bar = ridingBar_) bar->StopRiding();
  if (BondController* bar = bondAfter; bar && bar->Riding()) bar->StopRiding();
}

void NoteController::UpdateObject() {
  if (FlyingFrame()) return;
  PictureFrame();
  if (playListed_) RunListed(&NoteController::Play_, *carrier, playListed_);
  if (motionListed_) RunListed(&NoteController::Main_, *motionCarrier_, motionListed_);
}

void NoteController::PictureFrame() {
  // The picture's turn came just before the note's: its shimmer reads
  // whether the note showed in the last frame, and hidden it goes to sleep.
  if (NoteSpriteController* sprite = pictureFrame_; sprite && sprite->enabled())
    sprite->RunFrame(*this);
}

NoteController::FlightFrame NoteController::FlightFrame::Now() {
  FlightFrame frame;
  const Main::MainCommander* main = Conductor();
  if (!main || !main->IsRealPlayer) return frame;
  frame.main = main;
  frame.clock = main->DoTimeClock;
  frame.centre = startTransform ? startTransform->position() : qv::Vector3(0, 0, 0);
  frame.circle = CircleNumber(frame.centre);
  frame.frameCount = qv::Time::frameCount();
  frame.worldSpace = TrackWorldSpace(frame.frameCount);
  frame.shimmer = &Main::PlaySession::Current().shimmer;
  return frame;
}

// Flattened: the picture's shimmer and the turn are calls the
// compiler would keep out of line, and thousands of notes pay for each call
// every frame.
bool NoteController::Fly(const FlightFrame& frame) {
  if (!frame.main) return false;
  const Map::Note_QV& record = *note;
  if (!record.TimeFloat.FlexibleFloats.empty()) return false;
  return FlyAt(frame, record.JudgeTime, record.VisibleNoteLength);
}

void NoteController::TakePicture(UIController::SpriteController::FramePlan& plan) {
  pictureChanged_ = false;
  plan = UIController::SpriteController::FramePlan::Of(pictureFrame_.get());
}

// Flattened: the picture's shimmer is a call the compiler would keep out of
// line, and every note on its own frames pays for it each frame.
[[gnu::flatten]] bool NoteController::FlyAt(
    const FlightFrame& frame, float judgeTime, float visibleLength,
    const UIController::SpriteController::FramePlan* picture) {
  return FlyWith(frame, judgeTime, visibleLength, [&] {
    if (picture)
      picture->Run(*frame.shimmer);
    else if (NoteSpriteController* sprite = pictureFrame_; sprite && sprite->enabled())
      sprite->RunFrame(*frame.shimmer);
  });
}

Map::IntegralNote_QV NoteController::MakeNoteQV(
    const std::vector<Map::Note_QV>* unrealNotes) const {
  Map::IntegralNote_QV group;
  group.MasterNote = *note;
  if (unrealNotes) group.UnrealNotes = *unrealNotes;
  return group;
}

bool NoteController::CountDownStep() {
  LateTimeCountdown(*lateCarrier_);
  countingInFlight_ = lateCarrier_->state != Base::State::Destroy;
  return countingInFlight_;
}

void NoteController::CountDownOnItsOwn() {
  countingInFlight_ = false;
  if (lateCarrier_->state == Base::State::Active)
    AddF(this, &NoteController::LateTimeCountdown, lateCarrier_);
}

void NoteController::LateTimeCountdown(Base::Carrier& c) {
  if (LateTime >= 0) LateTime -= 1;
  // Run down, it leaves the fixed step (and the note can rest from it); a hit puts it back.
  if (LateTime < 0) {
    c.state = Base::State::Destroy;
    // Back in this very frame (the fixed step runs before it), to be done with.
    if (restingForCountdown_) {
      restingForCountdown_ = false;
      RestFrom(FramePass::Update, false);
    }
  }
}

bool NoteController::CanRestUntilCountedDown(const Main::MainCommander& main) const {
  // Everything but the countdown says the note is done with; a hidden and
  // disarmed note's frame changes nothing whatever the time, unless it is
  // the head of a chain that may still slide after its tail. Resting, it
  // sees no clock until its countdown is over: its tail must be further past
  // than the music can wind back meanwhile.
  return IsRealPlay && !_canPlay && !isVisible && carrier->state == Base::State::Destroy &&
         LateTime >= 0 && !(IsChained() && bondAfter && !SlidingOver(main)) &&
         !main.IsUseMemoryPoolMode && Executor.empty() && !playListed_;
}

bool NoteController::SlidingOver(const Main::MainCommander& main) const {
  const BondController* bond = bondAfter;
  const NoteController* tail = bond ? static_cast<NoteController*>(bond->bondTail) : nullptr;
  return !tail || TailLongPast(main, *tail, Rules::RewindWhileResting);
}

bool NoteController::TailLongPast(const Main::MainCommander& main, const NoteController& tail,
                                  float by) const {
  const float tailTime = TimeOf(*tail.note);
  return tailTime > TimeOf(*note) && main.DoTimeClock > tailTime + by &&
         !(IsRealPlay && tail._canPlay);
}

// Arming and the fade-in as the window nears. Handing the note to the touch
// controller, and missing it, belong to the judgement.
void NoteController::Play_(Base::Carrier& c) {
  if (isCatchNote) return;
  Main::MainCommander* main = Conductor();
  if (!main) return;
  const float judgeTime = note->JudgeTime;
  if (!main->IsRealPlayer) {
    // The editor's preview: hit events once as the chart time passes the
    // note, armed again when the editor seeks back before it.
    const float now = Main::MainCommander::TimeWithOffset();
    if (now >= judgeTime) {
      if (_canPlay) {
        _canPlay = false;
        Judged(c);
      }
    } else {
      _canPlay = true;
    }
    return;
  }
  // An armed note more than a second from its window has nothing to do this
  // frame; the frame's clock sample says so without asking the music again.
  if (_canPlay && main->DoTimeClock < judgeTime - Bad - Rules::WakeMargin) return;
  const float now = Main::MainCommander::TimeWithOffset();
  if (_canPlay && now >= judgeTime - Bad && !IsAddJudge) {
    TryJudge(c);
    IsAddJudge = true;
    return;
  }
  // Only a note that reaches its window unarmed gets here that close: it
  // still fades in, though it can no longer be hit.
  if (c.state == Base::State::Active && now >= judgeTime - Good && !IsSetGood) {
    if (NoteSpriteController* sprite = noteSpriteController) sprite->SetColor(1, 1, 1, 0.85f);
    IsSetGood = true;
  }
  if (c.state == Base::State::Active && now >= judgeTime - Best && !IsSetBest) {
    if (NoteSpriteController* sprite = noteSpriteController) sprite->SetColor(1, 1, 1, 1);
    IsSetBest = true;
  }
  if (now < judgeTime - Bad && !_canPlay) _canPlay = true;
}

void NoteController::Main_(Base::Carrier& c) {
  Main::MainCommander* main = Conductor();
  if (!main) return;
  if (main->IsRealPlayer || (Main::MainCommander::PlayingMode && !isCatchNote)) {
    Playing();
    // A note done with in play (timing over, disarmed, hidden, its LateTime
    // run down, nothing to slide after and nothing left to switch off) can
    // never move again: it stops taking part in the frame.
    if (IsRealPlay && !_canPlay && !isVisible && carrier->state == Base::State::Destroy &&
        LateTime < 0 && !(IsChained() && bondAfter && !ChainOver(*main)) &&
        (!main->IsUseMemoryPoolMode || !InstantiateSeting)) {
      c.state = Base::State::Destroy;
      SetEnabled(false);
    } else if (CanRestUntilCountedDown(*main)) {
      restingForCountdown_ = true;
      RestFrom(FramePass::Update, true);
    } else {
      SleepWhileWaiting(*main);
    }
  } else if (!EditorUpdateImplementation.empty()) {
    EditorUpdateImplementation.Invoke(*this);
  }
}

bool NoteController::ChainOver(const Main::MainCommander& main) const {
  const BondController* bond = bondAfter;
  const NoteController* tail = bond ? static_cast<NoteController*>(bond->bondTail) : nullptr;
  // Nothing left to slide towards: the tail is gone, or done with and long past.
  return !tail || (!tail->_canPlay && main.DoTimeClock > TimeOf(*tail->note) + Rules::WakeMargin);
}

void NoteController::SleepWhileWaiting(const Main::MainCommander& main) {
  if (!MaySleepWhileWaiting(main)) return;
  const Map::Note_QV& record = *note;
  if (!record.TimeFloat.FlexibleFloats.empty()) return;
  SleepUntilNear(main, record.JudgeTime, record.VisibleNoteLength);
}

bool NoteController::MaySleepWhileWaiting(const Main::MainCommander& main) const {
  // Only an armed note that waits hidden, on a plain clock: a time animation,
  // memory-pool switching or a hit still counting down keep it in the frame.
  return IsRealPlay && !isVisible && _canPlay && !isCatchNote && LateTime < 0 &&
         !main.IsUseMemoryPoolMode && carrier->state == Base::State::Active;
}

void NoteController::SleepUntilNear(const Main::MainCommander& main, float judgeTime,
                                    float visibleLength) {
  if (!(visibleLength > 0) || !(Speed > 0)) return;
  const float appears = judgeTime - visibleLength / (Speed * Rules::FlightRate);
  // A second before it could show or its window could open; the queue wakes
  // it on the frame that time comes and it runs from the next.
  const float wakeAt = std::min(appears, judgeTime - Bad - Rules::WakeMargin) - Rules::WakeMargin;
  if (!(main.DoTimeClock < wakeAt - Rules::WakeMargin)) return;
  if (Track::NoteQueue* queue = NoteQueue()) queue->Sleep(this, wakeAt);
}

void NoteController::Playing() {
  Main::MainCommander* main = Conductor();
  const float clock = main ? main->DoTimeClock : 0.0f;
  Map::Note_QV& record = *note;
  const float t = FlightAhead(TimeOf(record), clock, record.VisibleNoteLength);
  if (IsRealPlay) {
    if (t > 1)
      NotActivatedProcess();
    else if (t <= 1 && _canPlay)
      ActiveProcess(t);
    else
      InactiveProcess();  // unarmed, or a time that is not a number
    return;
  }
  if (t < 0)
    InactiveProcess();
  else if (t >= 0 && t <= 1) {
    if (_canPlay) ActiveProcess(t);
  } else if (t > 1) {
    NotActivatedProcess();
  }
}

void NoteController::ActiveProcess(float t) {
  if (!isVisible || !BondAlive) WakePictures();
  isVisible = true;
  BondAlive = true;
  // Past its time the note drifts on outwards, at a tenth of the rate.
  const qv::Vector3 p =
      t >= 0 ? Main::EasingFunction::Curve(EndVec(), StartVec, t, Map::EasingType::OutQuart)
             : Main::EasingFunction::Curve(EndVec(), StartVec, t * 0.1f, Map::EasingType::Linear);
  SetWorldPosition(p);
  rotation_(p);
  transform().SetLocalScale(
      Main::EasingFunction::Curve(NoteScale, qv::Vector3(0, 0, 0), t, Map::EasingType::Linear));
  if (IsRealPlay && InstantiateNextSeting) {
    nextCarrier_->state = Base::State::Active;
    Add(this, &NoteController::InstantiateNext, nextCarrier_);
  }
}

void NoteController::InstantiateNext(Base::Carrier& c) {
  if (Track::NoteQueue* queue = NoteQueue()) queue->RealPlay_DynamicProcessManagement(this);
  InstantiateNextSeting = false;
  c.state = Base::State::Destroy;
}

void NoteController::rotation_() { rotation_(WorldPosition()); }

void NoteController::rotation_(const qv::Vector3& p) { Turn(Placed(), p); }

void NoteController::InactiveProcess() {
  BondAlive = false;
  if (IsChained() && bondAfter) {
    BondController* bond = bondAfter;
    NoteController* tail = bond->bondTail;
    Main::MainCommander* main = Conductor();
    // A chain whose tail is past (by the frame's clock sample) cannot slide
    // any more: no need to ask the music for the time again. Later in the
    // frame the music is never further back than a rewind covers in a frame.
    if (tail && !(main && TailLongPast(*main, *tail, Rules::RewindInAFrame))) {
      const float tailTime = TimeOf(*tail->note);
      const float ownTime = TimeOf(*note);
      const float u = (tailTime - Main::MainCommander::TimeWithOffset()) / (tailTime - ownTime) *
                      Speed * Rules::FlightRate;
      if (u >= 0 || (IsRealPlay && tail->_canPlay)) {
        if (!isVisible) WakePictures();
        isVisible = true;
        const float a = AngleRadians(tail->noteValue + u * (noteValue - tail->noteValue));
        const qv::Vector3 c = startTransform ? startTransform->position() : qv::Vector3(0, 0, 0);
        const qv::Vector3 target = Rules::PointOnCircle(c, radius, a);
        // Half-way each frame: the head slides along the arc after the tail.
        const qv::Vector3 p =
            Main::EasingFunction::Curve(WorldPosition(), target, 0.5f, Map::EasingType::Linear);
        SetWorldPosition(p);
        rotation_(p);
        return;
      }
    }
  }
  BondAlive = false;
  NotActivatedProcess();
}

void NoteController::NotActivatedProcess() {
  Main::MainCommander* main = Conductor();
  const bool poolOff =
      IsRealPlay && InstantiateSeting && LateTime <= 0 && main && main->IsUseMemoryPoolMode;
  if (isVisible) {
    transform().SetLocalScale(qv::Vector3(0, 0, 0));
    if (InstantiateSeting && IsChained()) SetWorldPosition(StartVec);
  }
  // Checked while hidden too: a note that was hit hides at once but has to
  // wait for LateTime to run down before its object may go.
  if (poolOff) {
    if (!IsChained()) gameObject().SetActive(false);
    InstantiateSeting = false;
  }
  isVisible = false;
}

void NoteController::Judged(Base::Carrier& c) {
  LateTime += Rules::StepsAfterHit;
  lateCarrier_->state = Base::State::Active;
  const bool counting =
      countingInFlight_ ||
      std::any_of(FixedExecutor.begin(), FixedExecutor.end(), [this](const Base::ExecutorEntry& e) {
        return e.carrier.get() == lateCarrier_.get();
      });
  if (!counting) {
    // Counted down with the play's other hit notes when there is room.
    if (NoteFlight* flight = NoteFlight::Current(); flight && flight->CountDown(this))
      countingInFlight_ = true;
    else
      AddF(this, &NoteController::LateTimeCountdown, lateCarrier_);
  }
  Main::MainCommander* main = Conductor();
  Util::ForEachFlag(note->InteractiveEvents, [&](Map::InteractiveEvent flag) {
    switch (flag) {
      case Map::InteractiveEvent::PlaySoundEffect: PlaySoundEffect(); break;
      case Map::InteractiveEvent::PlayJudgement:
        if (Main::MainCommander::PlayingMode || (main && main->IsRealPlayer)) PlayJudgement();
        break;
      case Map::InteractiveEvent::GlobalValueChange: GlobalValueChange(); break;
      case Map::InteractiveEvent::GlobalTimeOffsetChange: GlobalTimeOffsetChange(); break;
      case Map::InteractiveEvent::Deactivate: Deactivate(c); break;
      case Map::InteractiveEvent::Activate: Activate(c); break;
      default: break;  // score flags are the judgement's
    }
  });
}

void NoteController::PlaySoundEffect() {
  qv::AudioSource* source = audioSource;
  if (!source) return;
  source->SetVolume(source->volume() * HitSoundVolume);
  if (source->clip()) source->Play();
}

void NoteController::PlayJudgement() {
  Main::MainCommander* main = Conductor();
  Main::ThemeController* themes =
      main ? static_cast<Main::ThemeController*>(main->themeController) : nullptr;
  if (!themes || !themes->currentJudgement) return;
  qv::GameObject* effect = qv::Instantiate(themes->currentJudgement);
  if (!effect) return;
  qv::Transform& t = effect->transform();
  t.SetLocalScale(t.localScale() * HitFxSize);
  t.SetPosition(EndVec());
}

void NoteController::GlobalValueChange() {
  auto it = note->EventValue.find(Map::InteractiveEvent::GlobalValueChange);
  if (it == note->EventValue.end() || !Main::MainCommander::Global) return;
  Main::MainCommander::Global->SetGlobalTrackValue(it->second);
}

void NoteController::GlobalTimeOffsetChange() {
  auto it = note->EventValue.find(Map::InteractiveEvent::GlobalTimeOffsetChange);
  if (it == note->EventValue.end() || !Main::MainCommander::Global) return;
  Main::MainCommander::Global->GlobalOffset = it->second;
}

void NoteController::SetTargetState(Map::InteractiveEvent event, Base::State state) {
  auto it = note->EventValue.find(event);
  if (it == note->EventValue.end()) return;
  Track::NoteQueue* queue = NoteQueue();
  if (!queue) return;
  const int32_t mine = queue->FindMine(this);
  if (mine < 0) return;
  const double target = static_cast<double>(mine) + std::trunc(static_cast<double>(it->second));
  if (target < 0 || target >= static_cast<double>(queue->noteList.size())) return;
  if (NoteController* other = queue->noteList[static_cast<std::size_t>(target)])
    other->carrier->state = state;
}

void NoteController::Deactivate(Base::Carrier&) {
  SetTargetState(Map::InteractiveEvent::Deactivate, Base::State::Ended);
}

void NoteController::Activate(Base::Carrier&) {
  SetTargetState(Map::InteractiveEvent::Activate, Base::State::Active);
}

void NoteController::OnMouseDrag() {
  Main::MainCommander* main = Conductor();
  if (main && !main->IsRealPlayer) MouseDragImplementation.Invoke(*this);
}

void NoteController::OnMouseOver() {
  Main::MainCommander* main = Conductor();
  if (main && !main->IsRealPlayer) MouseOverImplementation.Invoke(*this);
}

}  // namespace Note
