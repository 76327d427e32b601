/*
 * Mixes the running voices into one interleaved stereo float block, while the game and the output
 * exchange state through a command ring and per-voice snapshots. Main-side calls check a slot and
 * generation, then queue a numbered command; Mix applies the queue at the start of a block,
 * renders, and publishes positions and the block clock. Readers extrapolate from those snapshots
 * instead of touching the voices. A started clip is held in owners_ until Collect finds its voice
 * ended or stopped, so without Collect the slots run out.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/math/Float4.h"

namespace qv {

// Extrapolates linearly from the anchor: with anchorPos 100, anchorFrame 1000 and step 0.5, mixer
// frame 1010 gives 105. Frames before resumeFrame read as resumeFrame, so a new position, pitch or
// resume is not projected back to a time before it took effect.
double VoiceSnapshot::PositionAt(double mixerFrame) const {
  double c = std::max(mixerFrame, static_cast<double>(resumeFrame));
  double p = anchorPos + (c - static_cast<double>(anchorFrame)) * step;
  double len = static_cast<double>(clipFrames);
  if (len <= 0) return 0.0;
  if (loop) {
    p = std::fmod(p, len);
    // fmod keeps the sign of p, so -30 in a clip of 100 becomes 70. A tiny negative p can round up
    // to len itself in this sum, which the next line folds to 0.
    if (p < 0) p += len;
    if (p >= len) p = 0.0;
    return p;
  }
  return std::clamp(p, 0.0, len);
}

namespace {

Float4 LoadUnaligned(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void AddUnaligned(float* p, const Float4& v) {
  const Float4 sum = LoadUnaligned(p) + v;
  std::memcpy(p, &sum, sizeof sum);
}

// Linear interpolation between neighbouring frames. The caller guarantees
// every position in the run lies in [0, frames - 1), so frame i + 1 exists.
template <int C>
inline void MixRun(const float* data, int stride, double base, double step, int64_t count,
                   float* out, float gain) {
  // With a whole base and a step of exactly 1, every position in the run is whole, so the blend
  // factor would be 0 throughout and a plain copy with gain gives the same samples.
  if (step == 1.0 && base == std::floor(base)) {
    // Clip at the device rate and pitch 1: no interpolation needed.
    const float* s = data + static_cast<int64_t>(base) * stride;
    // Four frames at a time, each lane the same product and sum as below:
    // the hit sounds of a dense play are dozens of voices every block.
    int64_t j = 0;
    if constexpr (C == 1) {
      for (; j + 4 <= count; j += 4, s += 4) {
        const Float4 v = LoadUnaligned(s) * gain;
        AddUnaligned(out + 2 * j, __builtin_shufflevector(v, v, 0, 0, 1, 1));
        AddUnaligned(out + 2 * j + 4, __builtin_shufflevector(v, v, 2, 2, 3, 3));
      }
    } else if (stride == 2) {
      for (; j + 2 <= count; j += 2, s += 4) AddUnaligned(out + 2 * j, LoadUnaligned(s) * gain);
    }
    for (; j < count; ++j, s += stride) {
      if constexpr (C == 1) {
        float v = s[0] * gain;
        out[2 * j] += v;
        out[2 * j + 1] += v;
      } else {
        out[2 * j] += s[0] * gain;
        out[2 * j + 1] += s[1] * gain;
      }
    }
    return;
  }
  // Inside one run the position steps in 32.32 fixed point: integer maths
  // the compiler can vectorise. The run's end is recomputed in double by the
  // caller, so the rounding never accumulates past a run.
  const double scale = 4294967296.0;
  const int64_t startFixed = static_cast<int64_t>(base * scale);
  const int64_t stepFixed = static_cast<int64_t>(std::llround(step * scale));
  for (int64_t j = 0; j < count; ++j) {
    // The high 32 bits are the frame and the low 32 the fraction: base 2.5 with step 0.5 gives
    // frames 2, 3, 3 with fractions 0.5, 0, 0.5. Multiplying by j rather than adding keeps each
    // iteration independent of the one before.
    const int64_t p = startFixed + j * stepFixed;
    const int64_t i = p >> 32;
    const float f = static_cast<float>(static_cast<uint32_t>(p)) * (1.0f / 4294967296.0f);
    const float* s = data + i * stride;
    if constexpr (C == 1) {
      float v = (s[0] + (s[stride] - s[0]) * f) * gain;
      out[2 * j] += v;
      out[2 * j + 1] += v;
    } else {
      out[2 * j] += (s[0] + (s[stride] - s[0]) * f) * gain;
      out[2 * j + 1] += (s[1] + (s[stride + 1] - s[1]) * f) * gain;
    }
  }
}

}  // namespace

Mixer::Mixer(int sampleRate)
    : rate_(sampleRate > 0 ? sampleRate : 48000),
      owners_(kMaxVoices),
      ring_(8192),
      snapshots_(std::make_unique<SnapshotSlot[]>(kMaxVoices)),
      voices_(kMaxVoices),
      active_(kMaxVoices, -1) {}

Mixer::~Mixer() = default;

// ---------------------------------------------------------------- main side

bool Mixer::Send(Command c) {
  c.seq = sent_ + 1;
  if (!ring_.TryPush(c)) {
    // Drain does the mixer's work on the calling thread, so drainWhenFull_ may be set only while
    // no other thread can be inside Mix.
    if (drainWhenFull_) Drain();
    if (!drainWhenFull_ || !ring_.TryPush(c)) {
      ++dropped_;
      return false;
    }
  }
  sent_ = c.seq;
  if (c.slot >= 0) owners_[static_cast<size_t>(c.slot)].lastSeq = c.seq;
  return true;
}

void Mixer::Send(Op op, VoiceHandle h, double value, float f, bool flag) {
  if (!h.valid() || h.slot >= kMaxVoices) return;
  // A handle can outlive its voice: once slot 3 has gone from generation 5 to 6, a call with the
  // old handle stops here instead of changing the new voice.
  const Owner& o = owners_[static_cast<size_t>(h.slot)];
  if (!o.used || o.generation != h.generation) return;
  Command c;
  c.op = op;
  c.slot = h.slot;
  c.generation = h.generation;
  c.value = value;
  c.volume = f;
  c.pitch = op == Op::Pitch ? PitchOf(f) : 1.0;
  c.flag = flag;
  Send(c);
}

// A pitch of 0.1f is 0.100000001490116 as a float; stepped 48000 times a
// second that drifts off the sample grid within a frame. The author meant the
// decimal they wrote, so the float goes through its shortest decimal form.
double Mixer::PitchOf(float pitch) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, pitch);
  double out = static_cast<double>(pitch);
  if (r.ec != std::errc()) return out;
  std::from_chars(buf, r.ptr, out);
  return out;
}

// Claims the first free slot; an empty clip, a full slot table or a dropped command gives an empty
// handle. The owner is marked used only after the send succeeds, so on failure the slot stays free
// under its old generation.
VoiceHandle Mixer::Start(const VoiceStart& s) {
  if (!s.clip || s.clip->samples() <= 0 || s.clip->channels() <= 0) return {};
  int slot = -1;
  for (int i = 0; i < kMaxVoices; ++i) {
    if (!owners_[static_cast<size_t>(i)].used) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return {};
  Owner& o = owners_[static_cast<size_t>(slot)];
  Command c;
  c.op = Op::Start;
  c.slot = slot;
  c.generation = o.generation + 1;
  c.value = std::isfinite(s.position) ? s.position : 0.0;
  c.data = s.clip->data();
  c.clipFrames = s.clip->samples();
  c.channels = s.clip->channels();
  c.clipRate = s.clip->frequency();
  c.volume = std::isfinite(s.volume) ? s.volume : 0.0f;
  c.pitch = std::isfinite(s.pitch) ? PitchOf(s.pitch) : 1.0;
  c.flag = s.loop;
  c.paused = s.paused;
  c.startFrame = s.startFrame;
  if (!Send(c)) return {};
  o.used = true;
  o.generation = c.generation;
  o.clip = s.clip;
  return {slot, o.generation};
}

void Mixer::Stop(VoiceHandle h) { Send(Op::Stop, h); }
void Mixer::Pause(VoiceHandle h) { Send(Op::Pause, h); }
void Mixer::Resume(VoiceHandle h) { Send(Op::Resume, h); }
void Mixer::SetVolume(VoiceHandle h, float volume) {
  if (std::isfinite(volume)) Send(Op::Volume, h, 0.0, volume);
}
void Mixer::SetPitch(VoiceHandle h, float pitch) {
  if (std::isfinite(pitch)) Send(Op::Pitch, h, 0.0, pitch);
}
void Mixer::SetLoop(VoiceHandle h, bool loop) { Send(Op::Loop, h, 0.0, 0.0f, loop); }
void Mixer::SetPosition(VoiceHandle h, double clipFrames) {
  if (std::isfinite(clipFrames)) Send(Op::Position, h, clipFrames);
}

void Mixer::SetPaused(bool paused) {
  mainPaused_ = paused;
  Command c;
  c.op = Op::GlobalPause;
  c.flag = paused;
  Send(c);
}

void Mixer::SetMasterVolume(float volume) {
  if (!std::isfinite(volume)) return;
  Command c;
  c.op = Op::Master;
  c.volume = std::max(0.0f, volume);
  Send(c);
}

// Reads a slot the mixer may be writing: an odd seq means a write is under way, and a seq that
// changed during the reads means the fields may not belong together, so both retry. True means the
// handle is current, not that the mixer has seen its Start, so compare out.generation before
// relying on the rest.
bool Mixer::Snapshot(VoiceHandle h, VoiceSnapshot& out) const {
  if (!h.valid() || h.slot >= kMaxVoices) return false;
  const Owner& o = owners_[static_cast<size_t>(h.slot)];
  if (!o.used || o.generation != h.generation) return false;
  const SnapshotSlot& s = snapshots_[static_cast<size_t>(h.slot)];
  for (;;) {
    uint32_t a = s.seq.load(std::memory_order_acquire);
    if (a & 1u) continue;
    out.generation = s.generation.load(std::memory_order_relaxed);
    out.state = static_cast<VoiceState>(s.state.load(std::memory_order_relaxed));
    out.anchorPos = s.anchorPos.load(std::memory_order_relaxed);
    out.anchorFrame = s.anchorFrame.load(std::memory_order_relaxed);
    out.resumeFrame = s.resumeFrame.load(std::memory_order_relaxed);
    out.step = s.step.load(std::memory_order_relaxed);
    out.clipFrames = s.clipFrames.load(std::memory_order_relaxed);
    out.loop = s.loop.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (s.seq.load(std::memory_order_relaxed) == a) break;
  }
  return true;
}

void Mixer::Collect() {
  for (int i = 0; i < kMaxVoices; ++i) {
    Owner& o = owners_[static_cast<size_t>(i)];
    if (!o.used || !Applied(o.lastSeq)) continue;
    VoiceSnapshot s;
    if (!Snapshot({i, o.generation}, s)) continue;
    if (s.generation == o.generation &&
        (s.state == VoiceState::Ended || s.state == VoiceState::Stopped)) {
      o.used = false;
      o.clip.reset();
    }
  }
}

int Mixer::activeVoices() const { return activeCount_.load(std::memory_order_relaxed); }

MixerClock Mixer::clock() const {
  MixerClock c;
  for (;;) {
    uint32_t a = clockSeq_.load(std::memory_order_acquire);
    if (a & 1u) continue;
    c.blockStart = clockStart_.load(std::memory_order_relaxed);
    c.blockFrames = clockFrames_.load(std::memory_order_relaxed);
    c.steadyNs = clockNs_.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (clockSeq_.load(std::memory_order_relaxed) == a) break;
  }
  return c;
}

// Applies what is queued without mixing or moving the frame counter. It takes Mix's part on the
// ring and the voices, so the two must not overlap. Snapshots go out before applied_, so whoever
// sees the number also sees the effects.
void Mixer::Drain() {
  Command c;
  uint64_t last = applied_.load(std::memory_order_relaxed);
  while (ring_.TryPop(c)) {
    Apply(c, frameCounter_);
    last = c.seq;
  }
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    if (v.dirty || v.active) Publish(i, v, frameCounter_);
  }
  applied_.store(last, std::memory_order_release);
}

void Mixer::ChangeSampleRate(int rate) {
  if (rate <= 0 || rate == rate_) return;
  // Queued start frames are still counted at the old rate, so they have to land in the voices
  // before the rescaling below.
  Drain();
  const double ratio = static_cast<double>(rate) / rate_;
  rate_ = rate;
  // Going from 48000 to 44100 turns frame 96000 into 88200, still two seconds in. v.pos needs no
  // scaling because it counts clip frames.
  frameCounter_ = std::llround(static_cast<double>(frameCounter_) * ratio);
  for (int i = 0; i < activeLen_; ++i) {
    Voice& v = voices_[static_cast<size_t>(active_[static_cast<size_t>(i)])];
    v.startFrame = std::llround(static_cast<double>(v.startFrame) * ratio);
    v.resumeFrame = std::llround(static_cast<double>(v.resumeFrame) * ratio);
    v.step = StepOf(v);
    Publish(active_[static_cast<size_t>(i)], v, frameCounter_);
  }
  frames_.store(frameCounter_, std::memory_order_release);
  clockSeq_.fetch_add(1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  clockStart_.store(frameCounter_, std::memory_order_relaxed);
  // A block of zero frames keeps DspClock from extrapolating past the rescaled counter until the
  // next Mix.
  clockFrames_.store(0, std::memory_order_relaxed);
  clockSeq_.fetch_add(1, std::memory_order_release);
}

// ---------------------------------------------------------------- mixer side

double Mixer::StepOf(const Voice& v) const {
  // Clip frames advanced per output frame: a 44100 Hz clip at pitch 2 into 48000 Hz gives 1.8375.
  return v.pitch * static_cast<double>(v.clipRate) / static_cast<double>(rate_);
}

// Fills the gap with the last entry, so the order is not kept and a loop that removes must look at
// the same index again, as Mix does.
void Mixer::RemoveActive(int slot) {
  for (int i = 0; i < activeLen_; ++i) {
    if (active_[static_cast<size_t>(i)] == slot) {
      active_[static_cast<size_t>(i)] = active_[static_cast<size_t>(activeLen_ - 1)];
      --activeLen_;
      break;
    }
  }
  activeCount_.store(activeLen_, std::memory_order_relaxed);
}

void Mixer::Apply(const Command& c, int64_t blockStart) {
  if (c.op == Op::GlobalPause) {
    // Frames went by during the pause without the voices moving, so resumeFrame moves up to now,
    // or to startFrame for a voice still waiting to start. Repeating the current pause state
    // touches no voice.
    if (paused_ && !c.flag) {
      for (int i = 0; i < activeLen_; ++i) {
        Voice& v = voices_[static_cast<size_t>(active_[static_cast<size_t>(i)])];
        v.resumeFrame = std::max(blockStart, v.startFrame);
        v.dirty = true;
      }
    } else if (!paused_ && c.flag) {
      for (int i = 0; i < activeLen_; ++i)
        voices_[static_cast<size_t>(active_[static_cast<size_t>(i)])].dirty = true;
    }
    paused_ = c.flag;
    return;
  }
  if (c.op == Op::Master) {
    master_ = c.volume;
    return;
  }
  if (c.slot < 0 || c.slot >= kMaxVoices) return;
  Voice& v = voices_[static_cast<size_t>(c.slot)];
  if (c.op == Op::Start) {
    if (!v.active) {
      active_[static_cast<size_t>(activeLen_++)] = c.slot;
      activeCount_.store(activeLen_, std::memory_order_relaxed);
    }
    v.active = true;
    v.generation = c.generation;
    v.data = c.data;
    v.frames = c.clipFrames;
    v.channels = c.channels;
    v.clipRate = c.clipRate;
    v.pos = std::clamp(c.value, 0.0, static_cast<double>(c.clipFrames));
    v.volume = c.volume;
    v.pitch = c.pitch;
    v.step = StepOf(v);
    v.loop = c.flag;
    v.paused = c.paused;
    // A request for a frame already mixed plays at once rather than never.
    v.startFrame = c.startFrame < blockStart ? blockStart : c.startFrame;
    v.resumeFrame = v.startFrame;
    v.state = v.startFrame > blockStart ? VoiceState::Scheduled : VoiceState::Playing;
    v.dirty = true;
    return;
  }
  if (!v.active || v.generation != c.generation) return;
  switch (c.op) {
    // Published at once because the voice leaves active_ here, and Mix publishes only the voices
    // in that list.
    case Op::Stop:
      v.active = false;
      v.state = VoiceState::Stopped;
      RemoveActive(c.slot);
      Publish(c.slot, v, blockStart);
      return;
    case Op::Pause: v.paused = true; break;
    case Op::Resume:
      if (v.paused) v.resumeFrame = std::max(blockStart, v.startFrame);
      v.paused = false;
      break;
    case Op::Volume: v.volume = c.volume; break;
    case Op::Pitch:
      v.pitch = c.pitch;
      v.step = StepOf(v);
      v.resumeFrame = std::max(blockStart, v.startFrame);
      break;
    case Op::Loop: v.loop = c.flag; break;
    case Op::Position:
      v.pos = std::clamp(c.value, 0.0, static_cast<double>(v.frames));
      v.resumeFrame = std::max(blockStart, v.startFrame);
      break;
    default: break;
  }
  v.dirty = true;
}

// Adds the voice to what is already in out, so the caller clears the buffer first. Each pass wraps
// or ends the voice at a clip boundary, renders a run well inside the clip with MixRun, or renders
// one frame near an end.
void Mixer::RenderVoice(Voice& v, float* out, int from, int to, int64_t) {
  const int64_t F = v.frames;
  const double len = static_cast<double>(F);
  // Fast runs keep a small margin from both ends so the fixed-point index
  // can never step outside the clip, whatever its rounding.
  constexpr double kMargin = 1e-4;
  const double lo = kMargin;
  const double hi = static_cast<double>(F - 1) - kMargin;
  const double step = v.step;
  const float gain = v.volume * master_;
  const int stride = v.channels;
  double pos = v.pos;
  int i = from;
  while (i < to) {
    // Checked before a frame is rendered, so a voice that reaches len with the last frame of a
    // block is marked Ended in the next block.
    if (pos >= len) {
      if (v.loop) {
        pos = std::fmod(pos, len);
        continue;
      }
      pos = len;
      v.state = VoiceState::Ended;
      break;
    }
    if (pos < 0.0) {
      if (v.loop) {
        pos = std::fmod(pos, len) + len;
        if (pos >= len) pos = 0.0;
        continue;
      }
      // Backwards play ends on the first frame, not before it.
      pos = 0.0;
      v.state = VoiceState::Ended;
      break;
    }
    const int64_t remaining = to - i;
    if (pos >= lo && pos < hi) {
      int64_t k;
      // k is how many frames stay below hi: for a clip of 20 frames, pos 10 and step 1.5, hi is
      // just under 19 and k is 6, the last at 17.5. The comparison is made in double because a
      // tiny step can give a quotient too large for the integer cast.
      if (step > 0.0) {
        double kd = std::ceil((hi - pos) / step);
        k = kd >= static_cast<double>(remaining) ? remaining
                                                 : std::max<int64_t>(1, static_cast<int64_t>(kd));
        while (k > 1 && pos + static_cast<double>(k - 1) * step >= hi) --k;
      } else if (step < 0.0) {
        // Backwards, the starting frame is added to the steps that fit: from 10 with step -3 the
        // run covers 10, 7, 4 and 1, so 3 plus 1.
        double kd = std::floor((pos - lo) / -step) + 1.0;
        k = kd >= static_cast<double>(remaining) ? remaining
                                                 : std::max<int64_t>(1, static_cast<int64_t>(kd));
        while (k > 1 && pos + static_cast<double>(k - 1) * step < lo) --k;
      } else {
        k = remaining;
      }
      float* o = out + 2 * i;
      if (!v.data) {
        // A silent clip keeps time and adds nothing.
      } else if (stride == 1)
        MixRun<1>(v.data, 1, pos, step, k, o, gain);
      else
        MixRun<2>(v.data, stride, pos, step, k, o, gain);
      pos += static_cast<double>(k) * step;
      i += static_cast<int>(k);
    } else {
      // Near either end, one frame at a time: the last frame blends into
      // the first when looping and holds otherwise.
      if (!v.data) {
        pos += step;
        ++i;
        continue;
      }
      const int64_t a = std::min<int64_t>(static_cast<int64_t>(pos), F - 1);
      // In a looping clip of 4 frames, position 3.25 blends frame 3 with a quarter of frame 0;
      // without looping b equals a and the last frame is held.
      const int64_t b = a + 1 < F ? a + 1 : (v.loop ? 0 : a);
      const float f = static_cast<float>(pos - static_cast<double>(a));
      const float* sa = v.data + a * stride;
      const float* sb = v.data + b * stride;
      float l = sa[0] + (sb[0] - sa[0]) * f;
      float r = stride > 1 ? sa[1] + (sb[1] - sa[1]) * f : l;
      out[2 * i] += l * gain;
      out[2 * i + 1] += r * gain;
      pos += step;
      ++i;
    }
  }
  v.pos = pos;
}

void Mixer::Publish(int slot, const Voice& v, int64_t frame) {
  SnapshotSlot& s = snapshots_[static_cast<size_t>(slot)];
  // A step of 0 makes PositionAt stay at anchorPos for whatever frame is asked, which is how a
  // paused, stopped or ended voice holds its place.
  const bool advancing = v.active && !v.paused && !paused_ &&
                         (v.state == VoiceState::Playing || v.state == VoiceState::Scheduled);
  VoiceState state = v.state;
  if (v.active && v.paused) state = VoiceState::Paused;
  uint32_t seq = s.seq.load(std::memory_order_relaxed);
  s.seq.store(seq + 1, std::memory_order_relaxed);
  // Keeps the field writes from being seen ahead of the odd seq, so a reader that picked up a new
  // field finds seq changed when it checks again.
  std::atomic_thread_fence(std::memory_order_release);
  s.generation.store(v.generation, std::memory_order_relaxed);
  s.state.store(static_cast<uint8_t>(state), std::memory_order_relaxed);
  if (v.state == VoiceState::Scheduled) {
    s.anchorPos.store(v.pos, std::memory_order_relaxed);
    // A waiting voice is anchored where it will begin, so its position stays at v.pos until
    // startFrame and moves on from there.
    s.anchorFrame.store(v.startFrame, std::memory_order_relaxed);
  } else {
    s.anchorPos.store(v.pos, std::memory_order_relaxed);
    s.anchorFrame.store(frame, std::memory_order_relaxed);
  }
  s.resumeFrame.store(v.resumeFrame, std::memory_order_relaxed);
  s.step.store(advancing ? v.step : 0.0, std::memory_order_relaxed);
  s.clipFrames.store(v.frames, std::memory_order_relaxed);
  s.loop.store(v.loop, std::memory_order_relaxed);
  s.seq.store(seq + 2, std::memory_order_release);
}

// Commands take effect at the block start, so their timing is as coarse as the block, whereas a
// start scheduled ahead lands on its exact frame. A null out renders nothing but still advances
// the clock.
void Mixer::Mix(float* out, int frames, int64_t steadyNs) {
  if (frames < 0) frames = 0;
  const int64_t blockStart = frameCounter_;
  Command c;
  uint64_t last = applied_.load(std::memory_order_relaxed);
  while (ring_.TryPop(c)) {
    Apply(c, blockStart);
    last = c.seq;
  }
  if (out && frames > 0)
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * kChannels);
  if (!paused_ && out) {
    for (int n = 0; n < activeLen_; ++n) {
      Voice& v = voices_[static_cast<size_t>(active_[static_cast<size_t>(n)])];
      if (v.paused) continue;
      int from = 0;
      if (v.startFrame > blockStart) {
        if (v.startFrame >= blockStart + frames) continue;
        from = static_cast<int>(v.startFrame - blockStart);
      }
      if (v.state == VoiceState::Scheduled) {
        v.state = VoiceState::Playing;
        v.dirty = true;
      }
      RenderVoice(v, out, from, frames, blockStart);
      v.dirty = true;
    }
  }
  // Advanced before the snapshots go out because v.pos now belongs to the end of the block. It
  // also moves during a global pause, so a start that falls due then happens in the first block
  // after it.
  frameCounter_ = blockStart + frames;
  for (int n = 0; n < activeLen_;) {
    int slot = active_[static_cast<size_t>(n)];
    Voice& v = voices_[static_cast<size_t>(slot)];
    if (v.dirty) {
      if (v.state == VoiceState::Ended) v.active = false;
      Publish(slot, v, frameCounter_);
      v.dirty = false;
    }
    if (!v.active) {
      RemoveActive(slot);
      continue;
    }
    ++n;
  }
  clockSeq_.fetch_add(1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  clockStart_.store(blockStart, std::memory_order_relaxed);
  clockFrames_.store(frames, std::memory_order_relaxed);
  clockNs_.store(steadyNs, std::memory_order_relaxed);
  clockSeq_.fetch_add(1, std::memory_order_release);
  frames_.store(frameCounter_, std::memory_order_release);
  applied_.store(last, std::memory_order_release);
}

}  // namespace qv
