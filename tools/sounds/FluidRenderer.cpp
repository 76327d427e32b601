#include "tools/sounds/FluidRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <fluidsynth.h>

namespace qvtools {

namespace {

// FluidSynth works in blocks of 64 frames and starts a note at the block its
// call lands in, so events go in on block edges: at most 0.67 ms from the
// written time, the same on every run.
constexpr int kBlock = 64;
// A note asked for before a block sounds from the block after it; asking one
// block early puts its start on the written time.
constexpr long kLatencyBlocks = 1;

struct Mix {
  int volume, pan, reverb;
};

Mix MixFor(const std::string& role) {
  if (role == "lead") return {112, 64, 48};
  if (role == "counter") return {86, 88, 60};
  if (role == "chords") return {80, 42, 40};
  if (role == "pad") return {72, 64, 80};
  if (role == "bass") return {104, 64, 12};
  return {100, 64, 30};  // the drum kit
}

struct Event {
  long block;
  bool on;
  int channel, key, velocity;
  size_t order;
};

struct Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  ~Synth() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

}  // namespace

std::vector<float> FluidRenderer::Render(const SongEvents& song, const std::string& soundFont,
                                         double seconds) {
  static const bool quiet = [] {
    // Sound font notes about unused generators are noise in a build log.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    return true;
  }();
  (void)quiet;
  Synth s;
  s.settings = new_fluid_settings();
  if (!s.settings) throw std::runtime_error("FluidSynth: cannot make settings");
  fluid_settings_setnum(s.settings, "synth.sample-rate", kRate);
  fluid_settings_setnum(s.settings, "synth.gain", 0.3);
  fluid_settings_setint(s.settings, "synth.polyphony", 512);
  fluid_settings_setint(s.settings, "synth.cpu-cores", 1);
  s.synth = new_fluid_synth(s.settings);
  if (!s.synth) throw std::runtime_error("FluidSynth: cannot make a synthesiser");
  if (fluid_synth_sfload(s.synth, soundFont.c_str(), 1) == FLUID_FAILED)
    throw std::runtime_error("FluidSynth: cannot load the sound font " + soundFont);

  std::vector<bool> set(16, false);
  for (const SongEvents::Part& p : song.parts) {
    if (p.channel < 0 || p.channel > 15 || set[static_cast<size_t>(p.channel)]) continue;
    set[static_cast<size_t>(p.channel)] = true;
    if (p.channel != 9) fluid_synth_program_change(s.synth, p.channel, p.program);
    const Mix m = MixFor(p.role);
    fluid_synth_cc(s.synth, p.channel, 7, m.volume);
    fluid_synth_cc(s.synth, p.channel, 10, m.pan);
    fluid_synth_cc(s.synth, p.channel, 91, m.reverb);
  }

  std::vector<Event> events;
  events.reserve(song.notes.size() * 2);
  auto blockOf = [](double t) { return std::lround(t * kRate / kBlock); };
  for (size_t i = 0; i < song.notes.size(); ++i) {
    const SongEvents::Note& n = song.notes[i];
    const int channel = song.parts[static_cast<size_t>(n.part)].channel;
    const long on = std::max(0L, blockOf(n.time) - kLatencyBlocks);
    const long off = std::max(on + 1, blockOf(n.time + n.length) - kLatencyBlocks);
    events.push_back({on, true, channel, n.key, n.velocity, i});
    events.push_back({off, false, channel, n.key, 0, i});
  }
  // Offs first within a block, so a note struck again sounds again.
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    if (a.block != b.block) return a.block < b.block;
    if (a.on != b.on) return !a.on;
    return a.order < b.order;
  });

  const double length = seconds > 0 ? std::min(seconds, song.length) : song.length;
  const long frames = std::lround(length * kRate);
  std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
  size_t next = 0;
  for (long frame = 0; frame < frames; frame += kBlock) {
    const long block = frame / kBlock;
    for (; next < events.size() && events[next].block <= block; ++next) {
      const Event& e = events[next];
      if (e.on)
        fluid_synth_noteon(s.synth, e.channel, e.key, e.velocity);
      else
        fluid_synth_noteoff(s.synth, e.channel, e.key);
    }
    const int n = static_cast<int>(std::min<long>(kBlock, frames - frame));
    float* at = out.data() + frame * 2;
    fluid_synth_write_float(s.synth, n, at, 0, 2, at, 1, 2);
  }
  return out;
}

void FluidRenderer::ApplyGain(std::vector<float>& stereo, double gainDb) {
  const float gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
  for (float& v : stereo) {
    float x = v * gain;
    const float a = std::fabs(x);
    if (a > 0.8f) x = std::copysign(0.8f + 0.12f * std::tanh((a - 0.8f) / 0.12f), x);
    v = x;
  }
}

}  // namespace qvtools
