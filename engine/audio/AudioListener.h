#pragma once

namespace qv {

// The process-wide ear: one pause flag and one master volume for everything.
class AudioListener {
public:
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace qv
