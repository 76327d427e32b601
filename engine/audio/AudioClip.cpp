#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>

namespace qv {


AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(interleaved)), channels_(channels), frequency_(frequency) {
    frames_ = channels_ > 0 ? static_cast<int64_t>(samples_.size() / static_cast<size_t>(channels_)) : 0;
    samples_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(std::max(channels_, 0)));
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int64_t frames, int channels, int frequency) {
    if (frames <= 0 || channels <= 0 || frequency <= 0) return nullptr;
    std::vector<float> zeros(static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
    return std::make_shared<AudioClip>(name, std::move(zeros), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name, std::vector<float> interleaved,
                                                  int channels, int frequency) {
    if (channels <= 0 || frequency <= 0) return nullptr;
    return std::make_shared<AudioClip>(name, std::move(interleaved), channels, frequency);
}

bool AudioClip::SetData(const float* data, size_t count, int64_t offsetFrames) {
    if (offsetFrames < 0 || offsetFrames >= frames_ || (count > 0 && data == nullptr)) return false;
    size_t start = static_cast<size_t>(offsetFrames) * static_cast<size_t>(channels_);
    size_t n = std::min(count, samples_.size() - start);
    if (n) std::memcpy(samples_.data() + start, data, n * sizeof(float));
    return true;
}

bool AudioClip::GetData(float* data, size_t count, int64_t offsetFrames) const {
    if (offsetFrames < 0 || offsetFrames >= frames_ || (count > 0 && data == nullptr)) return false;
    size_t start = static_cast<size_t>(offsetFrames) * static_cast<size_t>(channels_);
    size_t n = std::min(count, samples_.size() - start);
    if (n) std::memcpy(data, samples_.data() + start, n * sizeof(float));
    if (count > n) std::memset(data + n, 0, (count - n) * sizeof(float));
    return true;
}

}  // namespace qv
