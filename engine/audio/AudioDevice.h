#pragma once

namespace qv {

class Mixer;

// Where the mixer's output goes. A device pulls blocks from the mixer at its
// own pace: the SDL device from its callback thread, the null device when the
// virtual clock moves.
class AudioDevice {
public:
  virtual ~AudioDevice() = default;
  virtual bool isNull() const = 0;
  virtual int sampleRate() const = 0;
  virtual int bufferSize() const = 0;
  // True when the device clock is real time and positions must be
  // interpolated between blocks.
  virtual bool needsSmoothing() const = 0;
  // Mixer frames handed to the device and not yet heard: the device buffer
  // and whatever waits in a queue in front of it.
  virtual int outputLatencyFrames() const = 0;
};

}  // namespace qv
