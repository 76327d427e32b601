/*
 * Turns the game's playback calls into mixer commands for one main voice, plus separate voices for
 * one-shots. Commands that start, move, pause or re-time the main voice store their sequence
 * number in waitSeq_, and until the mixer has applied it the position comes from heldPos_ rather
 * than from a snapshot. Refresh notices a voice that has ended and puts the source back to
 * stopped, so the position readers call it first.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"

namespace qv {

AudioSource::~AudioSource() {
  // Get would create the audio system; without one there are no voices to stop.
  if (!AudioSystem::exists()) return;
  StopVoice();
  for (VoiceHandle h : oneShots_) AudioSystem::Get().mixer().Stop(h);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again neither interrupts playback nor forgets a start position.
  if (clip == clip_) return;
  if (voice_.valid()) Stop();
  clip_ = std::move(clip);
  heldPos_ = 0.0;
  startPosSet_ = false;
  // -1 means no reading yet. Without the reset, ReadAt could hold the new clip at a position read
  // from the old one.
  lastRead_ = lastHeard_ = -1.0;
}

void AudioSource::SetVolume(float volume) {
  if (!std::isfinite(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_.valid()) AudioSystem::Get().mixer().SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (voice_.valid()) AudioSystem::Get().mixer().SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetPitch(float pitch) {
  if (!std::isfinite(pitch)) return;
  if (voice_.valid()) {
    // Hold the current reading until the mixer runs at the new pitch, so
    // the position does not extrapolate with the wrong speed meanwhile.
    heldPos_ = positionFrames();
    Mixer& m = AudioSystem::Get().mixer();
    m.SetPitch(voice_, pitch);
    // Read after the command is sent, so that waitSeq_ covers it.
    waitSeq_ = m.lastSent();
  }
  pitch_ = pitch;
  lastRead_ = lastHeard_ = -1.0;
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_.valid()) AudioSystem::Get().mixer().SetLoop(voice_, loop);
}

void AudioSource::Refresh() {
  if (!voice_.valid()) return;
  Mixer& m = AudioSystem::Get().mixer();
  VoiceSnapshot s;
  bool alive = m.Snapshot(voice_, s);
  // An end state counts only once the last command has been applied and the snapshot is of this
  // voice's generation. Otherwise an old report could make a voice that was just started look
  // finished.
  bool finished = !alive || (m.Applied(waitSeq_) && s.generation == voice_.generation &&
                             (s.state == VoiceState::Ended || s.state == VoiceState::Stopped));
  if (!finished) return;
  // A clip that played out leaves the source stopped at its start.
  voice_ = {};
  paused_ = false;
  heldPos_ = 0.0;
  startPosSet_ = false;
  lastRead_ = lastHeard_ = -1.0;
}

double AudioSource::positionFrames() {
  Refresh();
  if (!voice_.valid()) return heldPos_;
  return ReadAt(AudioSystem::Get().dspFrames(), lastRead_);
}

// Keeps its own last reading. Sharing lastRead_ would hold this position up at the mixer's, which
// runs ahead by the latency. With the clock at 48000 and a latency of 512 frames, the snapshot is
// read at 47488.
double AudioSource::heardPositionFrames() {
  Refresh();
  if (!voice_.valid()) return heldPos_;
  AudioSystem& audio = AudioSystem::Get();
  // Before the voice started (or resumed, or moved) the snapshot holds its
  // starting place, so the latency never reads back past it.
  return ReadAt(audio.dspFrames() - audio.outputLatencyFrames(), lastHeard_);
}

float AudioSource::heardTime() {
  if (!clip_) return 0.0f;
  return static_cast<float>(heardPositionFrames() / clip_->frequency());
}

// Extrapolates the snapshot to mixerFrame, then keeps forward play from stepping back against
// last. In a looping clip of 1000 frames, a last of 500 and a new 499.8 stays at 500, while 990
// followed by 5 is a drop of 985, more than half the clip, and passes as a wrap. Negative pitch
// skips the hold.
double AudioSource::ReadAt(double mixerFrame, double& last) {
  Mixer& m = AudioSystem::Get().mixer();
  if (!m.Applied(waitSeq_)) return heldPos_;
  VoiceSnapshot s;
  if (!m.Snapshot(voice_, s) || s.generation != voice_.generation) return heldPos_;
  double p = s.PositionAt(mixerFrame);
  // The clock never runs backwards, but a report can land a hair behind the
  // last extrapolation; hold rather than step back. A loop wrap is a real
  // jump back and passes.
  if (pitch_ >= 0.0f && last >= 0.0 && p < last && !(s.loop && last - p > ClipLength() / 2))
    p = last;
  last = p;
  return p;
}

float AudioSource::time() {
  if (!clip_) return 0.0f;
  return static_cast<float>(positionFrames() / clip_->frequency());
}

int AudioSource::timeSamples() {
  if (!clip_) return 0;
  // Positions are sums of pitch steps; the tolerance keeps 47999.9999999 from
  // reading as the frame before 48000.
  double p = std::floor(positionFrames() + 1e-6);
  // The upper bound is the clip length itself, one past the last frame index.
  return static_cast<int>(std::clamp(p, 0.0, ClipLength()));
}

void AudioSource::SetTime(float seconds) {
  if (!clip_) {
    Debug::LogWarning("AudioSource: time set without a clip");
    return;
  }
  // Uses the clip's own rate, not the output's: 1.5 s of a 44100 Hz clip is frame 66150.
  double frames = static_cast<double>(seconds) * clip_->frequency();
  if (!std::isfinite(frames)) return;
  MoveTo(frames, std::to_string(seconds) + " s");
}

void AudioSource::SetTimeSamples(int samples) {
  if (!clip_) {
    Debug::LogWarning("AudioSource: timeSamples set without a clip");
    return;
  }
  MoveTo(static_cast<double>(samples), std::to_string(samples) + " samples");
}

// Needs a clip, which both callers check. With a voice, the mixer is told to move and readings
// stay at the target until it has; without one, startPosSet_ makes the next Start begin there.
void AudioSource::MoveTo(double frames, const std::string& asked) {
  if (frames < 0.0 || frames > ClipLength()) {
    Debug::LogWarning("AudioSource: position " + asked + " is outside the clip '" + clip_->name() +
                      "'; clamped");
    frames = std::clamp(frames, 0.0, ClipLength());
  }
  heldPos_ = frames;
  lastRead_ = lastHeard_ = -1.0;
  if (voice_.valid()) {
    Mixer& m = AudioSystem::Get().mixer();
    m.SetPosition(voice_, frames);
    waitSeq_ = m.lastSent();
  } else {
    startPosSet_ = true;
  }
}

bool AudioSource::isPlaying() {
  Refresh();
  return voice_.valid() && !paused_;
}

// A startFrame of -1, as Play passes, means no scheduled frame; PlayScheduled passes a mixer
// frame.
void AudioSource::Start(int64_t startFrame) {
  if (!clip_) {
    Debug::LogWarning("AudioSource: Play without a clip");
    return;
  }
  if (clip_->samples() <= 0) {
    Debug::LogWarning("AudioSource: clip '" + clip_->name() + "' holds no audio");
    Stop();
    return;
  }
  // Only a position set while there was no voice is used; a live voice restarts from 0.
  double from = (!voice_.valid() && startPosSet_) ? heldPos_ : 0.0;
  // Backwards play from the very start would end at once; start from the end.
  if (pitch_ < 0.0f && from <= 0.0) from = ClipLength();
  StopVoice();
  Mixer& m = AudioSystem::Get().mixer();
  VoiceStart s;
  s.clip = clip_;
  s.position = from;
  s.volume = EffectiveVolume();
  s.pitch = pitch_;
  s.loop = loop_;
  s.startFrame = startFrame;
  voice_ = m.Start(s);
  paused_ = false;
  startPosSet_ = false;
  lastRead_ = lastHeard_ = -1.0;
  heldPos_ = from;
  // With no voice to be had, the source ends up stopped at the start of the clip.
  if (!voice_.valid()) {
    heldPos_ = 0.0;
    Debug::LogWarning("AudioSource: no free voice for '" + clip_->name() + "'");
    return;
  }
  waitSeq_ = m.lastSent();
}

void AudioSource::Play() { Start(-1); }

void AudioSource::PlayScheduled(double dspTime) {
  if (!std::isfinite(dspTime)) return;
  // Converts with the output rate, since the schedule is in mixer frames: 2.5 s at 48000 Hz is
  // frame 120000.
  Start(std::llround(dspTime * AudioSystem::Get().sampleRate()));
}

void AudioSource::PlayDelayed(float delaySeconds) {
  if (!std::isfinite(delaySeconds)) return;
  PlayScheduled(AudioSystem::Get().dspTime() + std::max(0.0f, delaySeconds));
}

void AudioSource::Pause() {
  // isPlaying also refreshes, so a voice that has just ended is not paused.
  if (!isPlaying()) return;
  // Taken before the command goes out, because readings return this value until the pause is
  // applied.
  heldPos_ = positionFrames();
  paused_ = true;
  Mixer& m = AudioSystem::Get().mixer();
  m.Pause(voice_);
  waitSeq_ = m.lastSent();
}

void AudioSource::UnPause() {
  Refresh();
  if (!voice_.valid() || !paused_) return;
  heldPos_ = positionFrames();
  paused_ = false;
  Mixer& m = AudioSystem::Get().mixer();
  m.Resume(voice_);
  waitSeq_ = m.lastSent();
}

// Leaves the position fields alone so that Start can set its own; Stop resets them as well.
void AudioSource::StopVoice() {
  if (voice_.valid()) AudioSystem::Get().mixer().Stop(voice_);
  voice_ = {};
}

void AudioSource::Stop() {
  StopVoice();
  paused_ = false;
  heldPos_ = 0.0;
  startPosSet_ = false;
  lastRead_ = lastHeard_ = -1.0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    Debug::LogWarning("AudioSource: PlayOneShot without a clip");
    return;
  }
  Mixer& m = AudioSystem::Get().mixer();
  VoiceSnapshot s;
  // Drops the handles the mixer no longer knows, so the list does not grow with every shot. It is
  // kept so that disabling or destroying the source can silence them.
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [&](VoiceHandle h) { return !m.Snapshot(h, s); }),
                  oneShots_.end());
  VoiceStart start;
  start.clip = std::move(clip);
  // Volume, mute and pitch are fixed at the start; later changes to the source do not reach this
  // voice. A volume of 0.5 with a scale of 0.8 plays at 0.4, and a negative or non-finite scale is
  // silent.
  start.volume =
      mute_ ? 0.0f : volume_ * std::max(0.0f, std::isfinite(volumeScale) ? volumeScale : 0.0f);
  start.pitch = pitch_;
  if (pitch_ < 0.0f) start.position = static_cast<double>(start.clip->samples());
  VoiceHandle h = m.Start(start);
  if (h.valid())
    oneShots_.push_back(h);
  else
    Debug::LogWarning("AudioSource: no free voice for a one-shot");
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  // Stop touches the audio system only when there is a voice, so it may run before the exists
  // check.
  Stop();
  if (!AudioSystem::exists()) return;
  for (VoiceHandle h : oneShots_) AudioSystem::Get().mixer().Stop(h);
  oneShots_.clear();
}

void AudioSource::OnDestroy() { OnDisable(); }

}  // namespace qv
