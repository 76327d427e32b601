#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SpscRing.h"

namespace qv {

// A voice as the game refers to it: a slot plus the generation it was started
// with, so a handle to a finished voice never controls the slot's next user.
struct VoiceHandle {
  int slot = -1;
  uint32_t generation = 0;
  bool valid() const { return slot >= 0; }
};

enum class VoiceState : uint8_t { Free, Scheduled, Playing, Paused, Ended, Stopped };

// What a voice asks of the mixer when it starts.
struct VoiceStart {
  std::shared_ptr<AudioClip> clip;
  double position = 0.0;  // clip frames
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  int64_t startFrame = -1;  // mixer frame to start on; -1 starts with the next block
  bool paused = false;
};

// The mixer's last word on a voice. Positions between reports are derived
// from it: at mixer frame c the voice is at
//   anchorPos + (max(c, resumeFrame) - anchorFrame) * step
// wrapped into the clip (loop) or clamped to it.
struct VoiceSnapshot {
  uint32_t generation = 0;
  VoiceState state = VoiceState::Free;
  double anchorPos = 0.0;
  int64_t anchorFrame = 0;
  int64_t resumeFrame = 0;
  double step = 0.0;  // clip frames per mixer frame while advancing, 0 otherwise
  int64_t clipFrames = 0;
  bool loop = false;

  double PositionAt(double mixerFrame) const;
};

// The mixer's clock as of its last block: the block began on frame
// blockStart, lasted blockFrames, and was asked for at steadyNs.
struct MixerClock {
  int64_t blockStart = 0;
  int32_t blockFrames = 0;
  int64_t steadyNs = 0;
};

// The one software mixer: stereo float output at the device rate. Control
// calls come from the main thread and travel through a preallocated ring;
// Mix runs on the device thread (or the main thread for the null device),
// never blocks and never allocates. Clips stay owned by the main side until
// the mixer has confirmed it no longer reads them.
class Mixer {
public:
  static constexpr int kMaxVoices = 256;
  static constexpr int kChannels = 2;

  explicit Mixer(int sampleRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // ---- main thread ----
  // Invalid handle when every slot is busy or the clip is empty.
  VoiceHandle Start(const VoiceStart& start);
  void Stop(VoiceHandle h);
  void Pause(VoiceHandle h);
  void Resume(VoiceHandle h);
  void SetVolume(VoiceHandle h, float volume);
  void SetPitch(VoiceHandle h, float pitch);
  void SetLoop(VoiceHandle h, bool loop);
  void SetPosition(VoiceHandle h, double clipFrames);
  void SetPaused(bool paused);
  void SetMasterVolume(float volume);

  // False once the handle's slot has been given to another voice (the voice
  // ended or was stopped and collected).
  bool Snapshot(VoiceHandle h, VoiceSnapshot& out) const;
  // True when every command sent so far has reached the mixer.
  bool Applied(uint64_t seq) const { return applied_.load(std::memory_order_acquire) >= seq; }
  uint64_t lastSent() const { return sent_; }
  // Frees slots of finished voices and lets go of their clips.
  void Collect();
  int activeVoices() const;

  MixerClock clock() const;
  int sampleRate() const { return rate_; }
  // Only while no device thread is mixing (during a device reset): keeps the
  // audio clock and every voice's place across the rate change.
  void ChangeSampleRate(int rate);
  // Applies queued commands without mixing; same condition as above.
  void Drain();
  // For the null device, whose mixing runs on the main thread anyway: a full
  // command ring is drained on the spot instead of dropping the command.
  void SetDrainWhenFull(bool drain) { drainWhenFull_ = drain; }
  // Commands lost because the ring was full (the device thread stalled).
  uint64_t droppedCommands() const { return dropped_; }

  // ---- mixer thread ----
  // Fills frames of interleaved stereo; steadyNs stamps when the block was asked for.
  void Mix(float* out, int frames, int64_t steadyNs);
  int64_t framesMixed() const { return frames_.load(std::memory_order_acquire); }

private:
  enum class Op : uint8_t {
    Start,
    Stop,
    Pause,
    Resume,
    Volume,
    Pitch,
    Loop,
    Position,
    GlobalPause,
    Master
  };
  struct Command {
    Op op = Op::Stop;
    int slot = -1;
    uint32_t generation = 0;
    uint64_t seq = 0;
    double value = 0.0;
    const float* data = nullptr;
    int64_t clipFrames = 0;
    int channels = 0;
    int clipRate = 0;
    float volume = 1.0f;
    double pitch = 1.0;
    bool flag = false;
    bool paused = false;
    int64_t startFrame = -1;
  };
  struct Voice {
    bool active = false;
    uint32_t generation = 0;
    const float* data = nullptr;
    int64_t frames = 0;
    int channels = 0;
    int clipRate = 0;
    double pos = 0.0;
    float volume = 1.0f;
    double pitch = 1.0;
    double step = 0.0;
    bool loop = false;
    bool paused = false;
    int64_t startFrame = 0;
    int64_t resumeFrame = 0;
    VoiceState state = VoiceState::Free;
    bool dirty = false;
  };
  struct alignas(64) SnapshotSlot {
    std::atomic<uint32_t> seq{0};
    std::atomic<uint32_t> generation{0};
    std::atomic<uint8_t> state{0};
    std::atomic<double> anchorPos{0.0};
    std::atomic<int64_t> anchorFrame{0};
    std::atomic<int64_t> resumeFrame{0};
    std::atomic<double> step{0.0};
    std::atomic<int64_t> clipFrames{0};
    std::atomic<bool> loop{false};
  };
  struct Owner {
    std::shared_ptr<AudioClip> clip;
    uint32_t generation = 0;
    bool used = false;
    uint64_t lastSeq = 0;
  };

  bool Send(Command c);
  void Send(Op op, VoiceHandle h, double value = 0.0, float f = 0.0f, bool flag = false);
  static double PitchOf(float pitch);
  void Apply(const Command& c, int64_t blockStart);
  void RenderVoice(Voice& v, float* out, int from, int to, int64_t blockStart);
  void Publish(int slot, const Voice& v, int64_t frame);
  void RemoveActive(int slot);
  double StepOf(const Voice& v) const;

  int rate_;
  // main side
  std::vector<Owner> owners_;
  uint64_t sent_ = 0;
  bool mainPaused_ = false;
  bool drainWhenFull_ = false;
  uint64_t dropped_ = 0;
  // shared
  SpscRing<Command> ring_;
  std::unique_ptr<SnapshotSlot[]> snapshots_;
  std::atomic<uint64_t> applied_{0};
  std::atomic<int64_t> frames_{0};
  std::atomic<uint32_t> clockSeq_{0};
  std::atomic<int64_t> clockStart_{0};
  std::atomic<int32_t> clockFrames_{0};
  std::atomic<int64_t> clockNs_{0};
  std::atomic<int> activeCount_{0};
  // mixer side
  std::vector<Voice> voices_;
  std::vector<int> active_;
  int activeLen_ = 0;
  bool paused_ = false;
  float master_ = 1.0f;
  int64_t frameCounter_ = 0;
};

}  // namespace qv
