/*
 * Owns the mixer and the output device that pulls from it, and comes into being on the first call
 * to Get. Get also adds a frame hook, through which BeginFrame advances the null device, reports
 * lost commands, lets the mixer collect and completes clip requests. Open replaces the device,
 * closing the old one before it touches the mixer directly. The AudioSettings functions at the end
 * forward to this instance.
 */
#include "engine/audio/AudioSystem.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioClipRequest.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/TimeState.h"

namespace qv {

namespace {

// Never destroyed: components may outlive every other static at exit and
// still talk to the mixer. The device alone is closed at exit, so no callback
// thread runs while the process winds down.
AudioSystem* gInstance = nullptr;

void CloseAtExit() {
  if (gInstance) gInstance->CloseDevice();
}

int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool NullRequestedByEnvironment() {
  // Only the exact value "null" counts; anything else, or no variable, leaves SDL as the first
  // choice.
  const char* v = std::getenv("QV_AUDIO");
  return v && std::string(v) == "null";
}

}  // namespace

AudioSystem& AudioSystem::Get() {
  if (!gInstance) {
    gInstance = new AudioSystem();
    std::atexit(CloseAtExit);
    gInstance->hook_ = FrameHooks::Add(FramePhase::BeginFrame, [] {
      // The double behind Time::unscaledDeltaTime: the float form would
      // gain a frame every few minutes at 48 kHz.
      if (AudioSystem::exists()) AudioSystem::Get().BeginFrame(TimeState::Get().unscaledDeltaTime);
    });
  }
  return *gInstance;
}

bool AudioSystem::exists() { return gInstance != nullptr; }

// The mixer's initializer reads config_, so config_ must be declared before mixer_ in the class.
AudioSystem::AudioSystem() : mixer_(std::make_unique<Mixer>(config_.sampleRate)) {
  wantNull_ = NullRequestedByEnvironment();
  Open(config_, wantNull_);
}

// The device pulls from the mixer, so it has to go first.
AudioSystem::~AudioSystem() { device_.reset(); }

void AudioSystem::CloseDevice() {
  device_.reset();
  // null_ is a plain pointer to the object device_ owned, so it is cleared together with it.
  null_ = nullptr;
  // Set here and for the null device, the two cases in which no callback thread takes commands
  // from the mixer.
  mixer_->SetDrainWhenFull(true);
}

// Returns true only if the kind of device asked for was opened. When SDL fails, sound still goes
// to a null device but the result is false, which is how Reset learns that the settings were
// refused.
bool AudioSystem::Open(const AudioConfiguration& config, bool useNull) {
  device_.reset();
  null_ = nullptr;
  mixer_->SetDrainWhenFull(false);
  // No device thread runs now, so the mixer may be touched from here.
  mixer_->Drain();
  mixer_->ChangeSampleRate(config.sampleRate);
  // Timing gathered from the old device and rate must not carry over to the new one.
  clock_.Reset();
  AudioConfiguration applied = config;
  applied.speakerMode = AudioSpeakerMode::Stereo;
  if (!useNull) {
    std::string error;
    auto sdl = SdlAudioDevice::Open(*mixer_, config.sampleRate, config.dspBufferSize, error);
    if (sdl) {
      // The device may settle on values other than those requested, so config_ records what it
      // reports.
      applied.sampleRate = sdl->sampleRate();
      applied.dspBufferSize = sdl->bufferSize();
      config_ = applied;
      device_ = std::move(sdl);
      return true;
    }
    Debug::LogWarning("audio: " + error + "; sound goes to the null device");
  }
  auto null = std::make_unique<NullAudioDevice>(*mixer_, config.sampleRate, config.dspBufferSize);
  null_ = null.get();
  device_ = std::move(null);
  mixer_->SetDrainWhenFull(true);
  config_ = applied;
  return useNull;
}

bool AudioSystem::Reset(const AudioConfiguration& config) {
  // Ranges are checked before Open closes anything, so a rejected call leaves the current output
  // running.
  if (config.sampleRate < 8000 || config.sampleRate > 192000) {
    Debug::LogError("audio: sample rate " + std::to_string(config.sampleRate) +
                    " Hz is outside 8000..192000");
    return false;
  }
  if (config.dspBufferSize < 16 || config.dspBufferSize > 16384) {
    Debug::LogError("audio: buffer size " + std::to_string(config.dspBufferSize) +
                    " is outside 16..16384 frames");
    return false;
  }
  if (config.speakerMode != AudioSpeakerMode::Stereo)
    Debug::LogWarning("audio: only stereo output is supported; keeping stereo");
  // Copied because Open overwrites config_ even when it falls back to the null device.
  const AudioConfiguration previous = config_;
  const bool wasNull = usingNull();
  if (Open(config, wantNull_)) return true;
  if (wantNull_) return true;
  // SDL refused the new settings: go back to what worked.
  if (!wasNull) Open(previous, false);
  return false;
}

void AudioSystem::UseNullDevice(bool useNull) {
  // The wish and the device in use can differ: after SDL has failed, wantNull_ is false while the
  // null device plays. Calling this with false then tries SDL again instead of returning early.
  if (useNull == wantNull_ && (useNull == usingNull())) return;
  wantNull_ = useNull;
  Open(config_, useNull);
}

// The null device's clock is just the count of mixed frames, so it repeats exactly. A real device
// reports in blocks, and clock_ fills the gaps using the steady clock.
double AudioSystem::dspFrames() {
  if (usingNull()) return static_cast<double>(mixer_->framesMixed());
  return clock_.Frames(mixer_->clock(), config_.sampleRate, SteadyNs());
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  mixer_->SetPaused(paused);
}

void AudioSystem::SetMasterVolume(float volume) {
  // Written as a negation so that NaN, which fails every comparison, also becomes 0. There is no
  // upper limit.
  if (!(volume >= 0.0f)) volume = 0.0f;
  master_ = volume;
  mixer_->SetMasterVolume(volume);
}

// The null device mixes first, so the steps after it already see this frame's progress.
void AudioSystem::BeginFrame(double unscaledDelta) {
  if (null_) null_->Advance(unscaledDelta);
  // droppedCommands is a running total and reportedDrops_ the part already logged: going from 5 to
  // 8 reports 3.
  if (mixer_->droppedCommands() != reportedDrops_) {
    Debug::LogError("audio: the output device stopped taking commands; " +
                    std::to_string(mixer_->droppedCommands() - reportedDrops_) + " were lost");
    reportedDrops_ = mixer_->droppedCommands();
  }
  mixer_->Collect();
  AudioClipRequest::CompletePending();
}

// ---------------------------------------------------------------- facades

double AudioSettings::dspTime() { return AudioSystem::Get().dspTime(); }
int AudioSettings::outputSampleRate() { return AudioSystem::Get().sampleRate(); }
int AudioSettings::outputLatencyFrames() { return AudioSystem::Get().outputLatencyFrames(); }
double AudioSettings::outputLatency() {
  AudioSystem& audio = AudioSystem::Get();
  // The cast avoids integer division: 480 frames at 48000 Hz give 0.01 s, not 0.
  return static_cast<double>(audio.outputLatencyFrames()) / audio.sampleRate();
}
AudioConfiguration AudioSettings::GetConfiguration() { return AudioSystem::Get().configuration(); }
bool AudioSettings::Reset(const AudioConfiguration& config) {
  return AudioSystem::Get().Reset(config);
}
void AudioSettings::UseNullDevice(bool useNull) { AudioSystem::Get().UseNullDevice(useNull); }
bool AudioSettings::usingNullDevice() { return AudioSystem::Get().usingNull(); }

}  // namespace qv
