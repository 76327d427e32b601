/*
 * Holds decoded samples and copies them in and out by frame offset. The factories check their
 * arguments and the constructor settles the frame count, on which the bounds checks in SetData and
 * GetData then rely. A silent clip has a frame count but no buffer, so code touching the samples
 * has to treat it apart. When built with resources, a static initialiser also registers a loader
 * for audio files.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>

#ifdef QV_AUDIO_WITH_RESOURCES
#include "engine/audio/AudioDecoder.h"
#include "engine/core/Debug.h"
#include "engine/io/Resources.h"
#endif

namespace qv {

#ifdef QV_AUDIO_WITH_RESOURCES
namespace {
// AudioClip.cpp is linked into every program that holds a clip, so
// Resources::Load<AudioClip> works without anyone remembering a call.
const bool kLoaderRegistered = [] {
  Resources::RegisterLoader<AudioClip>({".ogg", ".wav", ".mp3"}, [](const std::string& fullPath) {
    size_t slash = fullPath.find_last_of('/');
    std::string name = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    // A dot in first place is kept, so ".ogg" stays a name instead of becoming empty, while
    // "theme.intro.ogg" becomes "theme.intro".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    DecodeResult r =
        AudioDecoder::DecodeFile(fullPath, AudioDecoder::TypeFromExtension(fullPath), name);
    // A failed decode is only logged here; the caller gets whatever clip the result holds.
    if (!r) Debug::LogWarning(r.error);
    return r.clip;
  });
  return true;
}();
}  // namespace
#endif

AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(interleaved)),
      channels_(channels),
      frequency_(frequency) {
  // The division drops an incomplete last frame: 7 floats in 2 channels make 3 frames, and the
  // resize below trims the buffer to 6. It can only shrink the buffer or leave it as it is, and a
  // channel count of zero or less leaves it empty.
  frames_ =
      channels_ > 0 ? static_cast<int64_t>(samples_.size() / static_cast<size_t>(channels_)) : 0;
  samples_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(std::max(channels_, 0)));
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int64_t frames, int channels,
                                             int frequency) {
  if (frames <= 0 || channels <= 0 || frequency <= 0) return nullptr;
  std::vector<float> zeros(static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
  return std::make_shared<AudioClip>(name, std::move(zeros), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Silence(const std::string& name, int64_t frames, int channels,
                                              int frequency) {
  if (frames <= 0 || channels <= 0 || frequency <= 0) return nullptr;
  // The constructor derives 0 frames from the empty buffer, so the wanted count has to be set
  // afterwards.
  auto clip = std::make_shared<AudioClip>(name, std::vector<float>{}, channels, frequency);
  clip->frames_ = frames;
  clip->silent_ = true;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name,
                                                  std::vector<float> interleaved, int channels,
                                                  int frequency) {
  if (channels <= 0 || frequency <= 0) return nullptr;
  return std::make_shared<AudioClip>(name, std::move(interleaved), channels, frequency);
}

const std::string& AudioClip::name() const { return name_; }
void AudioClip::SetName(const std::string& name) { name_ = name; }
int AudioClip::channels() const { return channels_; }
int AudioClip::frequency() const { return frequency_; }
int64_t AudioClip::samples() const { return frames_; }
float AudioClip::length() const {
  // Divides in double because a large frame count would lose precision as a float.
  return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_) : 0.0f;
}
const float* AudioClip::data() const { return silent_ ? nullptr : samples_.data(); }

bool AudioClip::SetData(const float* data, size_t count, int64_t offsetFrames) {
  if (silent_) return false;
  // Requiring the offset to lie below frames_ also keeps the subtraction from the buffer size
  // below from wrapping round.
  if (offsetFrames < 0 || offsetFrames >= frames_ || (count > 0 && data == nullptr)) return false;
  size_t start = static_cast<size_t>(offsetFrames) * static_cast<size_t>(channels_);
  // In a stereo clip of 10 frames, offset 8 starts at float 16 of 20, so of 10 floats given only 4
  // are copied. The call still returns true.
  size_t n = std::min(count, samples_.size() - start);
  if (n) std::memcpy(samples_.data() + start, data, n * sizeof(float));
  return true;
}

bool AudioClip::GetData(float* data, size_t count, int64_t offsetFrames) const {
  if (offsetFrames < 0 || offsetFrames >= frames_ || (count > 0 && data == nullptr)) return false;
  // This has to come before the copy: samples_ is empty here although frames_ is not.
  if (silent_) {
    std::fill(data, data + count, 0.0f);
    return true;
  }
  size_t start = static_cast<size_t>(offsetFrames) * static_cast<size_t>(channels_);
  size_t n = std::min(count, samples_.size() - start);
  if (n) std::memcpy(data, samples_.data() + start, n * sizeof(float));
  // Clears the rest of the caller's buffer so that it holds no old values past the clip's end.
  if (count > n) std::memset(data + n, 0, (count - n) * sizeof(float));
  return true;
}

}  // namespace qv
