#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioType.h"

namespace qv {

// Either a clip or the reason there is none.
struct DecodeResult {
  std::shared_ptr<AudioClip> clip;
  std::string error;
  explicit operator bool() const { return clip != nullptr; }
};

// Whole-file decoding to float PCM through libsndfile. Safe to call from any
// thread: it touches nothing but its arguments.
class AudioDecoder {
public:
  static DecodeResult DecodeMemory(const void* bytes, size_t size, AudioType type,
                                   const std::string& name);
  static DecodeResult DecodeFile(const std::string& path, AudioType type, const std::string& name);
  // The type a file extension stands for (".ogg" -> OGGVORBIS), UNKNOWN otherwise.
  static AudioType TypeFromExtension(const std::string& pathOrExtension);
};

}  // namespace qv
