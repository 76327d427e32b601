#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace qv {

// The real output: an SDL audio device whose callback runs the mixer.
class SdlAudioDevice : public AudioDevice {
public:
  // nullptr with the reason in error when SDL cannot give us the device.
  static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, int sampleRate, int bufferSize,
                                              std::string& error);
  ~SdlAudioDevice() override;

  bool isNull() const override { return false; }
  int sampleRate() const override { return rate_; }
  int bufferSize() const override { return buffer_; }
  bool needsSmoothing() const override { return true; }
  // The buffer SDL granted, plus audio queued on the device (SDL keeps a
  // queue only for devices fed without a callback, so ours reports none).
  int outputLatencyFrames() const override;
  const std::string& driver() const { return driver_; }

private:
  SdlAudioDevice(Mixer& mixer, uint32_t id, int rate, int buffer, bool ownsSubsystem,
                 std::string driver);
  static void Callback(void* user, uint8_t* stream, int len);

  Mixer& mixer_;
  uint32_t id_;
  int rate_;
  int buffer_;
  bool ownsSubsystem_;
  std::string driver_;
};

}  // namespace qv
