#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

// Decoded PCM held in memory: interleaved float frames. The sample buffer is
// sized once at creation and never reallocated, so the mixer can read it by
// pointer while the game keeps the clip alive.
class AudioClip {
public:
  // A generated clip of silence; fill it with SetData. Frames, channels and
  // frequency must be positive (nullptr otherwise).
  static std::shared_ptr<AudioClip> Create(const std::string& name, int64_t frames, int channels,
                                           int frequency);
  // Silence of any length that holds no samples at all: the mixer plays it
  // as a clip that adds nothing, and GetData reads zeros. SetData refuses.
  static std::shared_ptr<AudioClip> Silence(const std::string& name, int64_t frames, int channels,
                                            int frequency);
  // Takes ownership of already decoded interleaved samples.
  static std::shared_ptr<AudioClip> FromSamples(const std::string& name,
                                                std::vector<float> interleaved, int channels,
                                                int frequency);

  // Defined out of line on purpose: whoever reads a clip links AudioClip.cpp,
  // and with it the resource loader registered there.
  const std::string& name() const;
  void SetName(const std::string& name);
  int channels() const;
  int frequency() const;
  // Length in frames (one value per channel each).
  int64_t samples() const;
  float length() const;

  // Copies interleaved samples starting at frame offsetFrames; count is in
  // floats. Data past the end of the clip is ignored (SetData) or zeroed
  // (GetData). Returns false when the offset is outside the clip.
  bool SetData(const float* data, size_t count, int64_t offsetFrames);
  bool GetData(float* data, size_t count, int64_t offsetFrames) const;
  bool SetData(const std::vector<float>& data, int64_t offsetFrames) {
    return SetData(data.data(), data.size(), offsetFrames);
  }
  bool GetData(std::vector<float>& data, int64_t offsetFrames) const {
    return GetData(data.data(), data.size(), offsetFrames);
  }

  // Null for a Silence clip.
  const float* data() const;

  AudioClip(std::string name, std::vector<float> interleaved, int channels, int frequency);

private:
  std::string name_;
  std::vector<float> samples_;
  int channels_ = 0;
  int frequency_ = 0;
  int64_t frames_ = 0;
  bool silent_ = false;
};

}  // namespace qv
