#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/play/PlayConstants.h"
#include "game/playback/JudgeLine.h"
#include "game/playback/PlaySession.h"
#include "game/playback/UnderlyingObject.h"

namespace qv {
class Camera;
struct Touch;
}  // namespace qv
namespace Note {
class NoteController;
}

namespace Message {

// Turns the screen's touches into hits. Notes hand themselves over when
// their window opens; every touch of every frame is matched by its angle
// around the judgement circle to the earliest waiting note of the right kind.
// Taps and hold heads are judged on the spot by their real error, notes that
// only need contact (flicks once swiped) wait in a second list and are judged
// when their own time comes.
class TouchController : public Base::UnderlyingObject, public Note::JudgeLine {
public:
  enum class TouchState : int32_t {
    Default = 0,
    InChart = 1,
    InChoose = 2,
    InSelect = 3,
    InTest = 4
  };

  // Scene settings.
  TouchState TS = TouchState::InChart;
  qv::Ref<qv::RectTransform> Screen_;
  bool IsDebug = true;
  qv::Template TestPrefab;
  // Judge a tap at the moment the finger landed, not at the chart time of
  // the frame that read it (which adds up to a frame of error). The player
  // can go back to the frame's time; read from that preference on Awake.
  bool JudgeAtTouchTime = true;

  // Scroll offset of this frame in the two selection modes.
  qv::Vector2 UpdatePos = qv::Vector2(0, 0);
  // Waiting for a touch, ascending by JudgeTime.
  std::vector<qv::Ref<Note::NoteController>> TryJudgeLine;
  // Touched already; judged automatically at their time.
  std::vector<qv::Ref<Note::NoteController>> WillJudgeLine;

  // The play session's touch controller.
  inline static qv::Ref<TouchController>& MainTouch = Main::PlaySession::Current().touch;
  // Full width in degrees of the window around a touch: the player's setting,
  // kept from play to play.
  inline static int32_t JudgeAngle = QV::Gameplay::PlayConstants::JudgeAngle;
  // World units in front of the camera at which a touch meets the playfield.
  static constexpr float TouchDepth = QV::Gameplay::PlayConstants::CameraDistance;
  // A touch this far above the circle's centre (or more) is off the playfield.
  static constexpr float MaxHeightAboveCentre = QV::Gameplay::PlayConstants::MaxHeightAboveCentre;

  void Awake() override;
  void OnDestroy() override;
  void UpdateObject() override;

  void TryJudge(Note::NoteController* from) override;
  void NeedHit(Note::NoteController* cat);
  // Judged as hit at chart time `at` instead of the frame's.
  void NeedHit(Note::NoteController* cat, float at);
  void DontHit(Note::NoteController* cat);
  void Miss(Note::NoteController* from) override;
  void Clear();

  void InChart_();
  void InChoose_();
  void InSelect_();

  // Where a touch at this screen point meets the playfield, through the
  // camera on this object (the point itself at the touch depth without one).
  qv::Vector3 TouchWorldPoint(float screenX, float screenY);
  // The chart time at the moment of the touch's event: the frame's chart time
  // moved back by the real time from the event to the frame's start, at the
  // speed the chart clock runs.
  static float TouchChartTime(const qv::Touch& touch);

private:
  void MatchTouch(const qv::Touch& touch);
  void JudgeQueued();
  void PutMarker(const qv::Vector3& at, const qv::Touch& touch);
  static void Erase(std::vector<qv::Ref<Note::NoteController>>& list,
                    const Note::NoteController* note);

  qv::Ref<qv::Camera> camera_;
  // Scratch list of one touch's candidates, kept so matching allocates nothing.
  std::vector<Note::NoteController*> candidates_;
};

}  // namespace Message
