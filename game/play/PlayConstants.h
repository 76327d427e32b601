#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/math/Vector3.h"

namespace QV::Gameplay {

// The numbers of a play, each written once: the judgement windows and the
// values recorded for misses and automatic judgements, how notes fly in, and
// the circle they land on. The live judgement, the result screen's counts,
// the final score and the tests all read them from here.
struct PlayConstants {
  // Judgement windows, in seconds either side of a note's time.
  static constexpr float Master = 0.04f;
  static constexpr float Best = 0.08f;
  static constexpr float Good = 0.12f;
  static constexpr float Bad = 0.14f;
  // The same windows in milliseconds, the unit deviations are recorded in.
  static constexpr float MasterMs = Master * 1000.0f;
  static constexpr float BestMs = Best * 1000.0f;
  static constexpr float GoodMs = Good * 1000.0f;
  static constexpr float BadMs = Bad * 1000.0f;

  // A miss is recorded as a tenth beyond the bad window, so no touch can be
  // confused with it and the result screen counts it in the last tier.
  static constexpr int32_t MissDeviation = static_cast<int32_t>(Bad * 1100.0f);
  // A note taken automatically (queued by contact, or in a test play) is
  // recorded just outside the master window: a perfect, never a master.
  static constexpr int32_t AutoDeviation = static_cast<int32_t>(Master * 1000.0f) + 1;

  // Flight. A note shows VisibleNoteLength / (Speed * FlightRate) seconds
  // before its time and eases from the start point onto the circle.
  static constexpr float FlightRate = 0.33f;
  // The start point lies behind the circle's centre by this many
  // camera-to-centre distances.
  static constexpr float StartDistance = 5.0f;
  // Degrees of arc per unit of a note's position value; values fold into
  // [-ValueFold, ValueFold) around the circle.
  static constexpr float DegreesPerValue = 0.45f;
  static constexpr float ValueFold = 100.0f;
  static constexpr float NoteScale = 1.7f;
  // Fixed steps a hit note stays in play after its hit.
  static constexpr int32_t StepsAfterHit = 100;
  // Seconds of margin a waiting note sleeps ahead of showing or its window.
  static constexpr float WakeMargin = 1.0f;
  // The most the music's clock goes back between the frame's sample of it
  // and a later read in the same frame: only a resumed pause winds it back,
  // at a tenth of its speed, so this covers a second of a frame's work.
  static constexpr float RewindInAFrame = 0.1f;
  // More than the music can wind back while a hit note rests through its
  // countdown: a resumed pause winds it back at a tenth of its speed for the
  // three seconds it counts, and the countdown's two seconds (StepsAfterHit
  // fixed steps of 0.02 s) hold at most 0.2 s of that, and a frame's 0.1 s.
  static constexpr float RewindWhileResting = 0.5f;

  // Geometry of the stage.
  static constexpr float DefaultNoteRadius = 12.275f;
  static constexpr float StageRadius = 5.5f;
  // The arc picture's circle, in units at scale 1.
  static constexpr float ArcPictureRadius = 4.88f;
  // The camera stands this far in front of the background; touches meet the
  // playfield at the same depth.
  static constexpr float CameraDistance = 14.0f;
  // Full width in degrees of the window around a touch (the player may
  // change it in the settings).
  static constexpr int32_t JudgeAngle = 28;
  // A touch this far above the circle's centre (or more) is off the playfield.
  static constexpr float MaxHeightAboveCentre = 3.0f;

  static constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180.0f;
  static constexpr float RadiansToDegrees = 180.0f / std::numbers::pi_v<float>;

  // A touch's angle as scripts and tests give it, in degrees, to radians.
  static float TouchRadians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

  // A position value's angle on the circle, 0 straight down, positive to
  // the right. fmod keeps the sign of its first operand, so values below
  // -ValueFold are not folded back; charts rely on that to park notes off
  // the arc.
  static float NoteAngleRadians(float value) {
    return (std::fmod(value + ValueFold, 2.0f * ValueFold) - ValueFold) * DegreesPerValue *
           DegreesToRadians;
  }

  // The point at that angle on a circle around centre, in its plane.
  static qv::Vector3 PointOnCircle(const qv::Vector3& centre, float radius, float angleRadians) {
    return centre +
           qv::Vector3(std::sin(angleRadians) * radius, -std::cos(angleRadians) * radius, 0);
  }

  // The angle of a point around centre, measured as NoteAngleRadians is.
  static float AngleAround(const qv::Vector3& centre, const qv::Vector3& point) {
    return std::atan2(point.x - centre.x, -(point.y - centre.y));
  }
};

static_assert(PlayConstants::MissDeviation == 154);
static_assert(PlayConstants::AutoDeviation == 41);
static_assert(PlayConstants::BestMs == 80.0f);

}  // namespace QV::Gameplay
