#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/playback/UnderlyingObject.h"

namespace Main {

// The hit-sound clips a note's ClipNum indexes: the built-in ones first,
// then the player's own "*.wav" files in the order their decodes finish.
class AudioClipController : public Base::UnderlyingObject {
public:
  std::vector<std::shared_ptr<qv::AudioClip>> audioClips;

  void Start() override;
  // Every "*.wav" of the player's hit-sound folder, when there is one.
  void LoadExternalClips();
  // Fetches one file address and adds its clip under the file's name.
  void GetClickClip(const std::string& path);
};

}  // namespace Main
