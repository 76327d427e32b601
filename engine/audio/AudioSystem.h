#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/DspClock.h"
#include "engine/audio/Mixer.h"

namespace qv {

class NullAudioDevice;

// Owns the mixer and the output device and ties them to the frame: created on
// first use, it registers the BeginFrame hook that drives the null device,
// collects finished voices and completes clip requests on the main thread.
class AudioSystem {
public:
  static AudioSystem& Get();
  static bool exists();

  Mixer& mixer() { return *mixer_; }
  const AudioDevice* device() const { return device_.get(); }
  AudioConfiguration configuration() const { return config_; }
  bool Reset(const AudioConfiguration& config);
  void UseNullDevice(bool useNull);
  bool usingNull() const { return !device_ || device_->isNull(); }

  // The audio clock in mixer frames, as heard now (smoothed on real devices).
  double dspFrames();
  double dspTime() { return dspFrames() / config_.sampleRate; }
  // Frames between the mixer and the ear on the device now open; follows
  // every reopen (buffer size, rate, device reset). 0 on the null device.
  int outputLatencyFrames() const { return device_ ? device_->outputLatencyFrames() : 0; }
  int sampleRate() const { return config_.sampleRate; }

  bool paused() const { return paused_; }
  void SetPaused(bool paused);
  float masterVolume() const { return master_; }
  void SetMasterVolume(float volume);

  // The frame hook; public so a tool without a run loop can drive audio.
  void BeginFrame(double unscaledDelta);

  // Stops the output (at exit); the mixer stays for whoever still calls it.
  void CloseDevice();
  ~AudioSystem();

private:
  AudioSystem();
  bool Open(const AudioConfiguration& config, bool useNull);

  AudioConfiguration config_;
  std::unique_ptr<Mixer> mixer_;
  // Declared after the mixer so it closes (and its thread stops) first.
  std::unique_ptr<AudioDevice> device_;
  NullAudioDevice* null_ = nullptr;
  DspClock clock_;
  bool wantNull_ = false;
  bool paused_ = false;
  float master_ = 1.0f;
  int hook_ = -1;
  uint64_t reportedDrops_ = 0;
};

}  // namespace qv
