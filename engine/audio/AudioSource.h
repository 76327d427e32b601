#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Behaviour.h"

namespace qv {

// Plays one clip through the mixer. The position the game reads (time,
// timeSamples) is derived from the mixer's last report and the smoothed
// audio clock, so it moves every frame instead of once per device buffer,
// and repeats to the sample on the null device. It is where the mixer is;
// heardTime is where the listener is, an output latency behind.
class AudioSource : public Behaviour {
public:
  AudioSource() = default;
  ~AudioSource() override;

  // Plays the clip when the component becomes enabled (off by default:
  // scenes set the clip and start it from code).
  bool playOnAwake = false;

  std::shared_ptr<AudioClip> clip() const { return clip_; }
  // A different clip stops what is playing.
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);
  // Negative plays backwards and stops at the start of the clip.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // Seconds into the clip.
  float time();
  void SetTime(float seconds);
  int timeSamples();
  void SetTimeSamples(int samples);
  // The position in clip frames, unrounded.
  double positionFrames();
  // The position coming out of the speaker now: the mixer's, read at the
  // audio clock less the device's output latency. Anything timed against
  // what the player hears (a chart, a calibration) reads this.
  double heardPositionFrames();
  float heardTime();

  // True while playing or scheduled, false when paused, stopped or finished.
  bool isPlaying();

  // From the current position if one was set while stopped, else from the
  // start; a playing or paused source restarts from the start.
  void Play();
  // Starts on the mixer frame of the audio-clock time (AudioSettings::dspTime).
  void PlayScheduled(double dspTime);
  void PlayDelayed(float delaySeconds);
  void Pause();
  void UnPause();
  void Stop();
  // Fire and forget: plays the clip once alongside whatever this source plays.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  void Start(int64_t startFrame);
  void StopVoice();
  void Refresh();
  void MoveTo(double frames, const std::string& asked);
  double ReadAt(double mixerFrame, double& last);
  float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
  double ClipLength() const { return clip_ ? static_cast<double>(clip_->samples()) : 0.0; }

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;

  VoiceHandle voice_;
  bool paused_ = false;
  // Last command whose effect the position must wait for.
  uint64_t waitSeq_ = 0;
  // Where the source stands when no voice reports (stopped, paused, or a
  // command still on its way to the mixer).
  double heldPos_ = 0.0;
  bool startPosSet_ = false;
  // Last position handed out, so a reading never goes back in time.
  double lastRead_ = -1.0;
  double lastHeard_ = -1.0;
  std::vector<VoiceHandle> oneShots_;
};

}  // namespace qv
