// Writes the built-in hit sounds, the catalogue's songs, the title music, the
// offset screen's click track and the demo chart set's song into <out>, each
// song with its note events beside it.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/common/AtomicFile.h"
#include "tools/common/Catalogue.h"
#include "tools/common/ToolArgs.h"
#include "tools/sounds/Composer.h"
#include "tools/sounds/FluidRenderer.h"
#include "tools/sounds/SongBook.h"
#include "tools/sounds/SongWriter.h"
#include "tools/sounds/Synth.h"

namespace fs = std::filesystem;

namespace {

using qvtools::SongBook;
using qvtools::Synth;

// Clips are listed by file name, so the number in front is the note's ClipNum.
struct Clip {
  const char* name;
  // Multiplied by Synth::kRate to size the sample buffer before draw runs.
  float seconds;
  std::function<void(Synth&)> draw;
};

// One sound file with its events, by path below the output folder.
struct Song {
  std::string songID;  // empty for the click track
  fs::path audio;      // .ogg
  fs::path events;     // .events.json
};

int Usage() {
  std::fprintf(
      stderr,
      "usage: make_sounds [--catalogue DIR] [--soundfont FILE] [--events-only] [--list]\n"
      "                   [--only SONG_ID] [--jobs N] OUT_DIR\n"
      "  writes OUT_DIR/Resources/Audio/ClickClip/*.wav, every song as .ogg with its\n"
      "  .events.json beside it, and the demo chart set's song under OUT_DIR/StreamingAssets.\n"
      "  --events-only  skips rendering the composed songs (no sound font needed)\n"
      "  --list         prints the files it would write and writes nothing\n");
  return 2;
}

}  // namespace

// Runs in a fixed order: options, catalogue, song list, clips on this thread, then songs on the
// workers. Returns 2 for a bad command line, 1 when any file fails and 0 otherwise. A clip failure
// ends the run at once, while a song failure is kept until the other songs have had their turn.
int main(int argc, char** argv) {
  std::string soundFont = qvtools::FluidRenderer::kDefaultSoundFont, only;
  bool eventsOnly = false, list = false;
  // hardware_concurrency returns 0 when the count is unknown, so the clamp keeps at least one
  // worker. Sixteen cores still give four unless --jobs says otherwise.
  int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  // Collects what the loop below does not take, behind argv[0], so ParseToolArgs sees an ordinary
  // argument vector. An option missing its value, such as a final --jobs, also lands here.
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--soundfont" && i + 1 < argc) {
      soundFont = argv[++i];
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--jobs" && i + 1 < argc) {
      // atoi gives 0 for text that does not start with a number, so the range check turns that
      // away together with 0 and 65.
      jobs = std::atoi(argv[++i]);
      if (jobs < 1 || jobs > 64) return Usage();
    } else if (a == "--events-only") {
      eventsOnly = true;
    } else if (a == "--list") {
      list = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  const std::optional<qvtools::ToolArgs> args =
      qvtools::ParseToolArgs(static_cast<int>(rest.size()), rest.data());
  if (!args) return Usage();
  const fs::path root = args->out;
  try {
    const Clip clips[] = {
        {"00_Tick", 0.05f, [](Synth& s) { s.Tick(0, 1); }},
        {"01_Clap", 0.15f, [](Synth& s) { s.Clap(0, 1); }},
        {"02_Snare", 0.18f, [](Synth& s) { s.Snare(0, 1); }},
        {"03_Bell", 0.2f, [](Synth& s) { s.Bell(0, 1); }},
        {"04_Wood", 0.08f, [](Synth& s) { s.Wood(0, 1); }},
    };
    const qvtools::Catalogue cat = qvtools::Catalogue::Read(args->catalogue);
    std::vector<Song> songs;
    std::set<std::string> seen;
    // Queues one song by its path without extension. A repeated stem is dropped, so levels that
    // share a clip are rendered once and two workers never write the same file. The endings are
    // appended to the string, which keeps a dot already in the name: a.b becomes a.b.ogg.
    auto add = [&](const std::string& id, const fs::path& stem) {
      if (!seen.insert(stem.generic_string()).second) return;
      songs.push_back(
          {id, fs::path(stem.string() + ".ogg"), fs::path(stem.string() + ".events.json")});
    };
    for (const auto& chapter : cat.chapters)
      for (const auto& level : chapter.levels)
        if (!level.musicClip.empty()) {
          SongBook::For(level.songID);  // an unknown song stops the run before anything is written
          add(level.songID, fs::path("Resources") / level.musicClip);
        }
    add(SongBook::kTitleSongID, fs::path("Resources") / SongBook::kTitleClip);
    add("", fs::path("Resources") / SongBook::kClickClip);
    add(SongBook::kDemoSongID,
        fs::path("StreamingAssets") / SongBook::kDemoFolder / SongBook::kDemoName);

    if (list) {
      for (const Clip& c : clips) std::printf("Resources/Audio/ClickClip/%s.wav\n", c.name);
      for (const Song& s : songs)
        std::printf("%s\n%s\n", s.audio.generic_string().c_str(),
                    s.events.generic_string().c_str());
      return 0;
    }

    std::string error;
    int files = 0;
    for (const Clip& c : clips) {
      // The second argument comes from the name alone, so a clip gets the same value on every run.
      Synth s(static_cast<size_t>(c.seconds * Synth::kRate), qvtools::Random::Hash(c.name));
      c.draw(s);
      s.Finish(0.9f, 0.005f);
      if (!qvtools::SongWriter::WriteWav(
              root / "Resources/Audio/ClickClip" / (std::string(c.name) + ".wav"), s.samples(),
              &error)) {
        std::fprintf(stderr, "make_sounds: %s\n", error.c_str());
        return 1;
      }
      ++files;
    }

    // Songs render on a few threads: each has a synthesiser of its own, so
    // the output does not depend on the order they finish in.
    std::mutex lock;
    std::vector<std::string> failures;
    std::atomic<size_t> next{0};
    // Each worker takes the next free index from the shared counter. The increment is atomic, so
    // no two workers get the same song, and a worker ends once its index reaches songs.size().
    auto work = [&] {
      for (size_t i = next++; i < songs.size(); i = next++) {
        const Song& s = songs[i];
        // The click track has an empty songID, so any --only value leaves it out.
        if (!only.empty() && s.songID != only) continue;
        // An exception that left a thread's function would end the whole program, so it is caught
        // here and kept as text for this song.
        try {
          const qvtools::SongEvents events =
              s.songID.empty() ? qvtools::SongWriter::ClickEvents()
                               : qvtools::Composer::Compose(SongBook::For(s.songID));
          std::string err;
          if (!qvtools::AtomicFile::Write(root / s.events, events.ToJson(), &err))
            throw std::runtime_error(err);
          int written = 1;
          double gain = 0;
          // The click track needs no sound font, so --events-only still renders it. Its gain, like
          // that of a song with events only, stays 0 in the printed line.
          if (s.songID.empty() || !eventsOnly) {
            const std::vector<float> audio =
                s.songID.empty() ? qvtools::SongWriter::ClickTrack(events)
                                 : qvtools::SongWriter::Master(events, soundFont, &gain);
            if (!qvtools::SongWriter::WriteOgg(root / s.audio, audio, &err))
              throw std::runtime_error(err);
            ++written;
          }
          // One lock covers the count and the progress line, and the failure list further down. As
          // an example of the rate, 300 notes in 120 s print as 300 * 60 / 120 = 150 notes/min;
          // the floor of one second keeps a zero length from dividing by zero.
          std::lock_guard<std::mutex> g(lock);
          files += written;
          std::printf("make_sounds: %-34s %6.1f s  %3zu notes/min  gain %+.2f dB\n",
                      s.audio.generic_string().c_str(), events.length,
                      static_cast<size_t>(events.notes.size() * 60 / std::max(1.0, events.length)),
                      gain);
        } catch (const std::exception& e) {
          std::lock_guard<std::mutex> g(lock);
          failures.push_back(s.audio.generic_string() + ": " + e.what());
        }
      }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < jobs; ++t) pool.emplace_back(work);
    // The workers hold references to locals of this block, so all must end before it does. After
    // the joins, failures and files can be read without the lock.
    for (std::thread& t : pool) t.join();
    for (const std::string& f : failures) std::fprintf(stderr, "make_sounds: %s\n", f.c_str());
    if (!failures.empty()) return 1;
    std::printf("make_sounds: %d files\n", files);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sounds: %s\n", e.what());
    return 1;
  }
  return 0;
}
