/*
 * Pauses and resumes a play. StopClick halts the music, turns touch judgement to its default state
 * and shows the board; PlayClick starts ConPlay_, which rewinds the muted song and then restores
 * speed, volume and touch state. paused_ covers the whole span from pause to the end of the count
 * back, and counting_ marks its last part, in which another pause is still accepted.
 */
#include "game/play/StopSPC.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/ChapterData.h"
#include "game/menus/ChartSelectManager.h"
#include "game/playback/MainCommander.h"
#include "game/playback/SourcePlayer.h"

namespace QV::Gameplay::Play {

using QV::Gameplay::Managers::ChartSelectManager;

void StopSPC::Start() {
  // MainElementController finds the pause control through this static, both to pass on the volume
  // and to hold its count-in.
  MainSPC = qv::Ref<StopSPC>(this);
  if (auto* own = GetComponent<qv::Button>()) own->onClick.Add(this, &StopSPC::StopClick);
  if (ConPlayButton) ConPlayButton->onClick.Add(this, &StopSPC::PlayClick);
  if (RePlayButton) RePlayButton->onClick.Add(this, &StopSPC::RePlayClick);
  if (BackButton) BackButton->onClick.Add(this, &StopSPC::BackClick);
  if (StopBroad) StopBroad->gameObject().SetActive(false);
}

void StopSPC::UpdateObject() {
  // paused_ is also set during the count back, so Escape does nothing then, while the button and
  // an app pause still stop it.
  if (!paused_ && qv::Input::GetKeyDown(qv::KeyCode::Escape)) StopClick();
}

void StopSPC::OnApplicationPause(bool paused) {
  if (paused) StopClick();
}

void StopSPC::StopClick() {
  // The first-play tutorial runs through without a break.
  if (ChartSelectManager::ChapterData &&
      ChartSelectManager::ChapterData->identifier == QV::Data::ChapterData::PlaceholderIdentifier)
    return;
  // A second pause while the board is up changes nothing.
  if (paused_ && !counting_) return;
  if (qv::AudioSource* music = SourcePlayer::SourcePlayer::source) {
    // During the count-in the song has not started; it must not start on resume.
    wasPlaying_ = counting_ ? wasPlaying_ : music->isPlaying();
    music->Pause();
    // The count back left the song at a negative pitch; bring it back to the chart's speed.
    if (counting_) {
      music->SetPitch(1);
      Main::MainCommander::UpdateMusicSpeed();
    }
  }
  // A routine left running would clear paused_ and restore the touch state with the board still
  // open.
  if (counting_) {
    StopAllRoutines();
    counting_ = false;
  }
  if (Message::TouchController* touch = Message::TouchController::MainTouch)
    touch->TS = TouchState::Default;
  if (StopBroad) StopBroad->gameObject().SetActive(true);
  ConPlay = 0;
  paused_ = true;
}

void StopSPC::PlayClick() {
  // Guards against a second click starting a second count back.
  if (!paused_ || counting_) return;
  if (qv::AudioSource* music = SourcePlayer::SourcePlayer::source) {
    // A negative pitch plays backwards: at -0.1 the three seconds rewind the song by about 0.3
    // seconds.
    music->SetPitch(ResumePitch);
    music->SetVolume(0);
    if (wasPlaying_) music->UnPause();
  }
  if (Message::TouchController* touch = Message::TouchController::MainTouch) touch->Clear();
  // Set before the routine starts, because the routine clears it when it finishes.
  counting_ = true;
  StartRoutine(ConPlay_(qv::Time::time()));
}

void StopSPC::RePlayClick() { ChartSelectManager::RePlay(); }

void StopSPC::BackClick() { ChartSelectManager::ReturnBack(); }

qv::Routine StopSPC::ConPlay_(float Value) {
  if (StopBroad) StopBroad->gameObject().SetActive(false);
  for (;;) {
    qv::AudioSource* music = SourcePlayer::SourcePlayer::source;
    // Ends after three seconds, or sooner without a music source or near the song's start: paused
    // at 0.2 seconds, the rewind reaches 0.1 after about one second.
    if (qv::Time::time() - Value >= CountBack || !music || music->time() <= RewindFloor) break;
    co_await qv::WaitForNextFrame{};
  }
  if (qv::AudioSource* music = SourcePlayer::SourcePlayer::source) {
    // Normal speed is the chart's own: a chart that plays its song faster
    // keeps doing so after a pause.
    music->SetPitch(1);
    Main::MainCommander::UpdateMusicSpeed();
    // Undoes the mute from PlayClick.
    music->SetVolume(volume);
  }
  if (Message::TouchController* touch = Message::TouchController::MainTouch)
    touch->TS = TargetState;
  counting_ = false;
  paused_ = false;
}

}  // namespace QV::Gameplay::Play
