/*
 * Opens an SDL output device that pulls its sound from the mixer. Open makes the object first, so
 * that SDL can be given its address, then opens the device and starts it. From then on SDL calls
 * Callback on its own audio thread, and that runs the mixer straight into SDL's buffer until the
 * destructor closes the device.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <chrono>

#include "engine/audio/Mixer.h"

namespace qv {

namespace {
int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

SdlAudioDevice::SdlAudioDevice(Mixer& mixer, uint32_t id, int rate, int buffer, bool ownsSubsystem,
                               std::string driver)
    : mixer_(mixer),
      id_(id),
      rate_(rate),
      buffer_(buffer),
      ownsSubsystem_(ownsSubsystem),
      driver_(std::move(driver)) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, int sampleRate, int bufferSize,
                                                     std::string& error) {
  // Set only if this call started SDL audio, so that audio begun elsewhere is left running on
  // close.
  bool owns = false;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("SDL audio unavailable: ") + SDL_GetError();
      return nullptr;
    }
    owns = true;
  }
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = static_cast<Uint16>(bufferSize);
  want.callback = &SdlAudioDevice::Callback;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to the hardware for us, so the mixer
  // clock runs at exactly the rate the game asked for.
  auto device = std::unique_ptr<SdlAudioDevice>(
      new SdlAudioDevice(mixer, 0, sampleRate, bufferSize, owns,
                         SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : ""));
  want.userdata = device.get();
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    error = std::string("cannot open the audio device: ") + SDL_GetError();
    // The subsystem is given back on the next line; clearing the flag keeps the destructor from
    // doing it a second time. The error text was copied before that.
    device->ownsSubsystem_ = false;
    if (owns) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  device->id_ = id;
  device->rate_ = have.freq;
  device->buffer_ = have.samples;
  // SDL opens a device paused, so no callback runs until the fields above hold the granted values.
  SDL_PauseAudioDevice(id, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  // Closing comes before quitting the subsystem. Both are skipped if SDL audio has already been
  // shut down.
  if (id_ != 0 && SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudioDevice(id_);
  if (ownsSubsystem_ && SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::outputLatencyFrames() const {
  const Uint32 queued = id_ != 0 ? SDL_GetQueuedAudioSize(id_) : 0;
  return buffer_ + static_cast<int>(queued / (sizeof(float) * Mixer::kChannels));
}

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int len) {
  auto* self = static_cast<SdlAudioDevice*>(user);
  // SDL counts in bytes and the mixer in frames of one float per channel: with two channels, 4096
  // bytes would be 512 frames.
  int frames = len / static_cast<int>(sizeof(float) * Mixer::kChannels);
  self->mixer_.Mix(reinterpret_cast<float*>(stream), frames, SteadyNs());
}

}  // namespace qv
