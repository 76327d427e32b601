#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerEventData.h"
#include "game/chart/EasingFunction.h"
#include "game/chart/IntegralNote_QV.h"
#include "game/chart/Note_QV.h"
#include "game/play/PlayConstants.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteRecord.h"
#include "game/playback/PlaySession.h"
#include "game/playback/SpriteController.h"
#include "game/playback/TrackController.h"
#include "game/playback/TrackWorldSpace.h"
#include "game/playback/UnderlyingObject.h"

namespace Track {
class NoteQueue;
}  // namespace Track

namespace Note {

class BondController;
class NoteSpriteController;

// One placed note in the scene. It reads its chart record in place, works
// out where on the judgement circle it lands, flies there from the start
// point as its time comes, turns to face the centre, hides when it is not in
// play and, when hit, runs its interactive events.
class NoteController : public Base::UnderlyingObject,
                       public qv::IMouseDragHandler,
                       public qv::IMouseOverHandler {
public:
  // What every frame of a flying note reads comes first and together, with
  // the executor list just before it and the two carriers it asks last:
  // spread over the object, the same reads touched half as many lines again,
  // and with thousands of notes in the air each line is a wait on memory.
  bool IsRealPlay = false;
  bool isCatchNote = false;  // template setting: not counted, timed or judged
  // Armed and not yet judged.
  bool _canPlay = false;
  bool isVisible = true;
  // The bond that ends at this note is drawn.
  bool BondAlive = true;
  // Has not yet asked its queue to switch on the next note.
  bool InstantiateNextSeting = true;

private:
  // Arming and motion are the first two pieces of work of every note frame.
  // Kept out of the executor list, a frame of thousands of notes does not
  // walk thousands of lists; the list holds only what comes and goes.
  bool playListed_ = false;
  bool motionListed_ = false;

public:
  float noteValue = 0;
  qv::Ref<Track::TrackController> parentTrack;

private:
  // The eight flags from IsRealPlay to motionListed_ lie side by side in that
  // order (the constructor checks it): a flying frame's checks of them are
  // one comparison of the word they make.
  uint64_t FlagWord() const {
    const auto* object = reinterpret_cast<const unsigned char*>(this);
    const std::ptrdiff_t at = reinterpret_cast<const unsigned char*>(&IsRealPlay) - object;
    uint64_t word;
    std::memcpy(&word, object + at, sizeof word);
    return word;
  }
  static constexpr uint64_t Flags(bool real, bool catchNote, bool armed, bool visible, bool bond,
                                  bool next, bool play, bool motion) {
    return std::bit_cast<uint64_t>(
        std::array<unsigned char, 8>{real, catchNote, armed, visible, bond, next, play, motion});
  }
  // Out of the frame while a hit note counts down: back when it has.
  bool restingForCountdown_ = false;
  // In the flight loop, not in frames of its own.
  bool inFlight_ = false;
  // The picture was switched on or off, or replaced, since the flight loop
  // last took down what its frame does.
  bool pictureChanged_ = true;
  // A hit note counting down in the flight's list rather than in a fixed
  // step of its own.
  bool countingInFlight_ = false;
  // The bar ending at this note while it rides in the flight loop: the loop
  // runs its frame right after this note's turn.
  BondController* ridingBar_ = nullptr;
  friend class BondController;
  // The bars riding with it ride no more.
  void StopRidingBars();
  // The object's transform, kept here from Awake on: the component's own
  // pointer to it sits on a line a flying frame would read for nothing else.
  qv::Transform* placed_ = nullptr;
  // EndVec for the value (by its bits) and the circle it was last worked out for.
  mutable uint64_t endCircle_ = 0;  // none yet: circles are numbered from 1
  mutable uint32_t endValue_ = 0;
  mutable qv::Vector3 endVec_;

  // The note's carriers live inside the note: every frame reads them, and as
  // separate allocations spread over the heap each read was a cache miss.
  // The handles to them own nothing; the lists holding them are the note's
  // own and go with it. Arming's and motion's first.
  Base::Carrier carriers_[5];

public:
  // Carrier of the timing executor; other notes pause and resume it through
  // this. The first of the note's own, for its whole life.
  const std::shared_ptr<Base::Carrier> carrier;
  // The chart's record, found by its place in the chart; the queue binds it.
  // The flight loop keeps what it reads of it.
  NoteRecord note;

private:
  const std::shared_ptr<Base::Carrier> motionCarrier_;
  qv::Ref<NoteSpriteController> pictureFrame_;
  // The order notes are made in, which the flight loop keeps.
  uint64_t madeOrder_ = nextMadeOrder_++;
  inline static uint64_t nextMadeOrder_ = 0;
  friend class NoteFlight;

public:
  int32_t JudgedTime = 0;
  // May be switched off when it hides in memory-pool mode.
  bool InstantiateSeting = true;
  bool IsAddJudge = false;
  // Fixed steps before a hit note may be switched off.
  int32_t LateTime = 0;
  bool IsSetGood = false;
  bool IsSetBest = false;
  bool IsOverMask = false;
  qv::Vector3 size = qv::Vector3(1, 1, 1);
  qv::Ref<BondController> bondBefore;
  qv::Ref<BondController> bondAfter;
  qv::Ref<NoteSpriteController> noteSpriteController;
  bool IsFirstPlacement = true;
  qv::Ref<qv::AudioSource> audioSource;

  // Shared by every note of the play: the session's flight geometry.
  inline static qv::Ref<qv::Transform>& startTransform =
      Main::PlaySession::Current().centre;  // centre of the judgement circle
  inline static float& radius = Main::PlaySession::Current().radius;
  inline static qv::Vector3& StartVec = Main::PlaySession::Current().startVec;
  // start point behind the centre, in camera distances
  static constexpr float deltaDistance = QV::Gameplay::PlayConstants::StartDistance;
  // degrees of arc per unit of position value
  static constexpr float maxN = QV::Gameplay::PlayConstants::DegreesPerValue;
  inline static const qv::Vector3 NoteScale =
      qv::Vector3(QV::Gameplay::PlayConstants::NoteScale, QV::Gameplay::PlayConstants::NoteScale,
                  QV::Gameplay::PlayConstants::NoteScale);
  // The player's settings, kept from play to play.
  inline static float HitFxSize = 1.0f;
  inline static float HitSoundVolume = 1.0f;
  inline static float Speed = 1.0f;
  static constexpr float Bad = QV::Gameplay::PlayConstants::Bad;
  static constexpr float Good = QV::Gameplay::PlayConstants::Good;
  static constexpr float Best = QV::Gameplay::PlayConstants::Best;
  static constexpr float Master = QV::Gameplay::PlayConstants::Master;
  // How much of its flight a note judged at `judgeTime` still has ahead at
  // `clock`: above 1 not yet shown, 1 to 0 flying in, below 0 past its time.
  static float FlightAhead(float judgeTime, float clock, float visibleLength) {
    return (judgeTime - clock) / visibleLength * Speed * QV::Gameplay::PlayConstants::FlightRate;
  }
  static constexpr float UpperActiveValue = 100.0f;
  // Editing hooks.
  inline static qv::Event<NoteController&> EditorUpdateImplementation;
  inline static qv::Event<NoteController&> MouseDragImplementation;
  inline static qv::Event<NoteController&> MouseOverImplementation;

  Track::NoteQueue* NoteQueue() const;
  float NoteValueRadians() const { return AngleRadians(noteValue); }
  qv::Vector3 EndVec() const;
  // The judgement circle (the radius, and the centre at c) as a number that
  // moves on whenever the circle does, so a landing point kept with its
  // number is the one worked out for the circle of that number.
  static uint64_t CircleNumber(const qv::Vector3& c);
  // EndVec for the circle of that number, centred at c. Asked every flying
  // frame, but the landing point changes only with the note's value or the
  // circle: the sine and cosine are taken then.
  qv::Vector3 EndVecAt(const qv::Vector3& c, uint64_t circle) const {
    const uint32_t value = std::bit_cast<uint32_t>(noteValue);
    if (endCircle_ != circle || endValue_ != value) TakeEndVec(value, circle, c);
    return endVec_;
  }

  static float AngleRadians(float value) {
    return QV::Gameplay::PlayConstants::NoteAngleRadians(value);
  }

  NoteController();

  void Awake() override;
  void Update() override;
  // The picture's frame, arming, then motion: first in every frame of the note.
  void UpdateObject() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  void UpdateNoteValue();
  void UpdateClip(int32_t clipNum);
  void ResetCarrierState();
  Map::IntegralNote_QV MakeNoteQV(const std::vector<Map::Note_QV>* unrealNotes = nullptr) const;

  // Executors.
  void Play_(Base::Carrier& carrier);
  void Main_(Base::Carrier& carrier);
  void Judged(Base::Carrier& carrier);

  // Judgement: hand-over to the judge line as the window opens, the miss
  // check once it has closed, and the two ways a note is settled (whichever
  // comes first wins; the other does nothing).
  void TryJudge(Base::Carrier& carrier);
  void TryMiss(Base::Carrier& carrier);
  void Missed();
  // deviation: note time minus hit time in ms, positive when early.
  void Judged(int32_t deviation);

  // Motion steps.
  void Playing();
  void NotActivatedProcess();
  void ActiveProcess(float t);
  void InactiveProcess();
  void rotation_();
  // The same turn for a position just set, without reading it back.
  void rotation_(const qv::Vector3& p);

  // Hit events.
  void PlaySoundEffect();
  void PlayJudgement();
  void GlobalValueChange();
  void GlobalTimeOffsetChange();
  void Deactivate(Base::Carrier& carrier);
  void Activate(Base::Carrier& carrier);

  // The pointer on the note's picture, editing only: the engine's picking of
  // world sprites calls these for a camera that takes pointer events.
  void OnMouseDrag() override;
  void OnMouseOver() override;

  // The note's transform, read through the line a flying frame reads
  // anyway: a bar asking for its notes' places reads no other line of them.
  qv::Transform& Placed() const { return placed_ ? *placed_ : transform(); }
  // Where the note is, and moving it, in world space. Inline: every bar
  // asks both its notes every frame.
  qv::Vector3 WorldPosition(int frame = qv::Time::frameCount()) const {
    return WorldPosition(TrackWorldSpace(frame));
  }
  // The same with the frame's loop asking of the tracks.
  qv::Vector3 WorldPosition(const TrackWorldSpace& worldSpace) const {
    const qv::Transform& tr = Placed();
    return worldSpace.Holds(parentTrack, tr) ? tr.localPosition() : tr.position();
  }
  void SetWorldPosition(const qv::Vector3& p);

  // What a flying note's frame reads that is the same for every note.
  struct FlightFrame {
    const Main::MainCommander* main = nullptr;  // none, or not a play: nothing flies
    float clock = 0;                            // the frame's sample of the music clock
    qv::Vector3 centre;                         // of the judgement circle
    uint64_t circle = 0;                        // its number (CircleNumber)
    int frameCount = 0;
    Main::ShimmerRandom* shimmer = nullptr;  // the pictures' generator
    TrackWorldSpace worldSpace{0};           // of the frame's number
    static FlightFrame Now();
    // The music's clock as arming reads it, read once for the frame's
    // notes in their last second: none of them moves it.
    float Heard() const {
      if (!heardRead_) {
        heard_ = Main::MainCommander::TimeWithOffset();
        heardRead_ = true;
      }
      return heard_;
    }

  private:
    mutable float heard_ = 0;
    mutable bool heardRead_ = false;
  };
  // The frame of nearly every note on screen: armed, shown, on a plain
  // clock, its window not yet open. Does what the picture's
  // frame, arming and motion would, without their questions; false (and
  // nothing done) for a note in any other state, which takes the long way.
  bool FlyingFrame() { return MayFly() && Fly(FlightFrame::Now()); }
  bool Fly(const FlightFrame& frame);
  // The same for the record's judge time and visible length, read already.
  // The picture's frame as `picture` has it taken down, or else found afresh.
  bool FlyAt(const FlightFrame& frame, float judgeTime, float visibleLength,
             const UIController::SpriteController::FramePlan* picture = nullptr);
  // The flight loop's turn of the note: the whole frame, which has
  // nothing but the flight to do. The loop keeps the record's times from
  // when the note joined (a play's records do not change: the editor
  // changes and saves its chart, and its notes never fly) and what the
  // picture's frame does (taken down again whenever the picture changes).
  bool FlyInFlight(const FlightFrame& frame, float judgeTime, float visibleLength,
                   const UIController::SpriteController::FramePlan& picture) {
    return Executor.empty() &&
           FlyWith(frame, judgeTime, visibleLength, [&] { picture.Run(*frame.shimmer); });
  }
  // What the picture's frame does, taken down afresh; and again only when
  // the picture changed since.
  void TakePicture(UIController::SpriteController::FramePlan& plan);
  void TakePictureChange(UIController::SpriteController::FramePlan& plan) {
    if (pictureChanged_) TakePicture(plan);
  }
  // The picture was switched on or off or is going.
  void PictureChanged() { pictureChanged_ = true; }
  // The frame of an armed note that waits hidden to show, more than a second
  // from its window, on a plain clock: what the long way would do (its
  // picture's frame, and perhaps going to sleep) without its questions;
  // false, and nothing done, for any other note.
  bool WaitingFrame();
  // The same for the record's times, read already, and the picture's frame as
  // `picture` has it taken down (none: found afresh).
  bool WaitAt(const Main::MainCommander& main, float judgeTime, float visibleLength,
              const UIController::SpriteController::FramePlan* picture);
  // The flight loop's turn of a note that waits.
  bool WaitInFlight(const FlightFrame& frame, float judgeTime, float visibleLength,
                    const UIController::SpriteController::FramePlan& picture) {
    return frame.main && Executor.empty() &&
           WaitAt(*frame.main, judgeTime, visibleLength, &picture);
  }
  bool InFlightLoop() const { return inFlight_; }
  // The place in that order of the next note to be made.
  static uint64_t NextMadeOrder() { return nextMadeOrder_; }
  // One fixed step of the countdown after a hit, for the flight's list:
  // false once it has run down.
  bool CountDownStep();
  // The flight's list is gone: the countdown goes on in fixed steps of the
  // note's own.
  void CountDownOnItsOwn();
  // Back to frames of its own, from the next; a bar riding with it rides no
  // more.
  void LeaveFlight();
  // The same from the flight loop, which still runs its bar that frame.
  void HandBack();
  // Made before `other`: its turn in the flight loop comes first.
  bool MadeBefore(const NoteController& other) const { return madeOrder_ < other.madeOrder_; }
  // The flight loop is gone.
  void FlightEnded();
  // The motion still takes part in the note's frames.
  bool Moving() const { return motionListed_; }
  // Out of the frame while a hit note counts down, with nothing else to do.
  bool RestingForCountdown() const { return restingForCountdown_; }
  // In play a note's picture leaves its shimmer to the note, which runs it
  // first thing in its own frame, where the picture's own turn came.
  void TakePictureFrame(NoteSpriteController* sprite);

  // What plain flight asks of the note itself, before anything of the frame.
  bool MayFly() const {
    // ArmedAndListed, shown, its bond drawn, and the next note switched on.
    return FlagWord() == Flags(true, false, true, true, true, false, true, true) && CarriersRun();
  }
  // In play, armed, with arming and motion listed and running: what both
  // short ways of a note's frame start from.
  bool ArmedAndListed() const {
    // IsRealPlay, not a catch note, armed, arming and motion listed.
    constexpr uint64_t kMask = Flags(true, true, true, false, false, false, true, true) * 0xff;
    return (FlagWord() & kMask) == Flags(true, false, true, false, false, false, true, true) &&
           CarriersRun();
  }
  // The carriers' states read in place: `carrier` and `motionCarrier_` are
  // the first two for the note's life.
  bool CarriersRun() const {
    return carriers_[0].state == Base::State::Active && carriers_[1].state == Base::State::Active;
  }

  bool IsChained() const {
    return note->Type == Map::NoteType::Hold || note->Type == Map::NoteType::Drag;
  }

private:
  // FlyAt with `picture` as the picture's frame. Inline into the flight
  // loop, which runs it for thousands of notes a frame: as a call, saving
  // and restoring registers and passing the frame were a tenth of each.
  template <class PictureFrame>
  [[gnu::always_inline]] bool FlyWith(const FlightFrame& frame, float judgeTime,
                                      float visibleLength, const PictureFrame& picture) {
    if (!frame.main || !MayFly()) return false;
    const float clock = frame.clock;
    // Arming asks nothing yet this far from the window; in its last second it
    // reads the music's clock and does nothing until the window opens...
    if (!(clock < judgeTime - Bad - QV::Gameplay::PlayConstants::WakeMargin) &&
        !(frame.Heard() < judgeTime - Bad))
      return false;
    // ...and the motion is the plain flight in.
    const float t = FlightAhead(judgeTime, clock, visibleLength);
    if (!(t >= 0 && t <= 1)) return false;
    // Nothing above changed anything: the picture's frame still comes first
    // (shown, as the note is, it shimmers).
    picture();
    // The curves of the general path, taken straight: the same arithmetic.
    const qv::Vector3 p = Main::EasingFunction::Lerp(EndVecAt(frame.centre, frame.circle), StartVec,
                                                     Main::EasingFunction::OutQuart(t));
    qv::Transform& tr = Placed();
    if (frame.worldSpace.Holds(parentTrack, tr))
      tr.SetLocalPosition(p);
    else
      tr.SetPosition(p);
    Turn(tr, p);
    tr.SetLocalScale(Main::EasingFunction::Lerp(NoteScale, qv::Vector3(0, 0, 0), t));
    return true;
  }
  // The turn for a note at p: about z by four times the angle theta of its
  // way from the start point, clockwise. That quaternion's half angle is
  // -2 theta, whose sine and cosine follow from the way itself (double-angle
  // formulas): no arc tangent, no Euler conversion, no sine per frame.
  static void Turn(qv::Transform& tr, const qv::Vector3& p) {
    const float dx = StartVec.x - p.x, dy = StartVec.y - p.y;
    const float r2 = dx * dx + dy * dy;
    if (!(r2 > 0)) {
      tr.SetLocalRotation(qv::Quaternion::identity());  // at the start point
      return;
    }
    const float sin2 = 2.0f * dx * dy / r2, cos2 = (dy * dy - dx * dx) / r2;
    tr.SetLocalUnitRotation(qv::Quaternion(0, 0, -sin2, cos2));
  }
  // The note sits straight under a track that leaves world space as it is.
  bool PlacedInWorldSpace(const qv::Transform& tr, int frame = qv::Time::frameCount()) const {
    return TrackWorldSpace(frame).Holds(parentTrack, tr);
  }
  // The landing point as EndVecAt works it out afresh.
  void TakeEndVec(uint32_t value, uint64_t circle, const qv::Vector3& c) const;
  void Unsubscribe();
  // Joins the play's flight loop, when there is one with room.
  void JoinFlight();
  // The chain after this note has nothing more to show.
  bool ChainOver(const Main::MainCommander& main) const;
  // As the head of a chain the note will never slide after its tail again:
  // there is none, or it is long past and done with.
  bool SlidingOver(const Main::MainCommander& main) const;
  // The tail is done with and more than `by` seconds past by the frame's clock.
  bool TailLongPast(const Main::MainCommander& main, const NoteController& tail, float by) const;
  // An armed note that waits hidden sleeps until shortly before it shows.
  void SleepWhileWaiting(const Main::MainCommander& main);
  bool MaySleepWhileWaiting(const Main::MainCommander& main) const;
  // Asleep until shortly before it could show or its window could open, by
  // the record's times, unless that is too close to be worth it.
  void SleepUntilNear(const Main::MainCommander& main, float judgeTime, float visibleLength);
  // The note shows: its picture and its bars take part in the frame again.
  void WakePictures();
  void LateTimeCountdown(Base::Carrier& carrier);
  void PictureFrame();
  // A hit note waits hidden for its countdown, with nothing to do in a frame.
  bool CanRestUntilCountedDown(const Main::MainCommander& main) const;
  // Runs one of the two executors the note's frame starts with, as its
  // list entry would: only while active, and gone from the note's frames
  // once its carrier says Destroy.
  void RunListed(void (NoteController::*step)(Base::Carrier&), Base::Carrier& c, bool& listed);
  void InstantiateNext(Base::Carrier& carrier);
  void SetTargetState(Map::InteractiveEvent event, Base::State state);

  // Kept so OnDisable leaves the same values it joined, even after a seek replaced them.
  std::shared_ptr<Main::MainCommander::GlobalValues> subscribedGlobal_;
  bool tickSubscribed_ = false;
  // The one-shot that switches on the next note runs once per note; its
  // carrier exists up front so the first flying frame allocates nothing.
  std::shared_ptr<Base::Carrier> nextCarrier_;
  // The countdown leaves the fixed list at -1 and a hit puts it back:
  // thousands of notes would otherwise visit a resting counter every fixed step.
  std::shared_ptr<Base::Carrier> lateCarrier_;
  // The miss check's, made up front so a hand-over allocates nothing.
  std::shared_ptr<Base::Carrier> missCarrier_;
};

}  // namespace Note
