#pragma once

namespace qv {

enum class AudioSpeakerMode { Mono, Stereo };

struct AudioConfiguration {
  int sampleRate = 48000;
  int dspBufferSize = 256;
  AudioSpeakerMode speakerMode = AudioSpeakerMode::Stereo;
};

// The output as the game sees it: the audio clock and the device settings.
class AudioSettings {
public:
  // Seconds of audio the device has played since the audio system started.
  // Smooth and never decreasing; with the null device it is exactly the
  // frames mixed over the rate.
  static double dspTime();
  static int outputSampleRate();
  // How far what is heard trails what is mixed, in output frames and seconds.
  static int outputLatencyFrames();
  static double outputLatency();
  static AudioConfiguration GetConfiguration();
  // Reopens the output with another rate or buffer size. Playing sources keep
  // their places. False (and the old settings stay) when the values are out
  // of range or no device accepts them.
  static bool Reset(const AudioConfiguration& config);
  // Headless runs: plays into the null device driven by the virtual clock.
  // Also chosen by QV_AUDIO=null and when SDL has no audio device.
  static void UseNullDevice(bool useNull = true);
  static bool usingNullDevice();
};

}  // namespace qv
