// Synthesises the built-in hit sounds and the catalogue's songs into <out>.
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "tools/common/Catalogue.h"
#include "tools/common/SongPlan.h"
#include "tools/common/ToolArgs.h"
#include "tools/sounds/SongWriter.h"
#include "tools/sounds/Synth.h"

namespace {

using qvtools::Synth;

// Clips are listed by file name, so the number in front is the note's ClipNum.
struct Clip {
  const char* name;
  float seconds;
  std::function<void(Synth&)> draw;
};

}  // namespace

int main(int argc, char** argv) {
  const std::optional<qvtools::ToolArgs> args = qvtools::ParseToolArgs(argc, argv);
  if (!args) {
    std::fprintf(stderr,
                 "usage: make_sounds [--catalogue DIR] OUT_DIR\n"
                 "  writes OUT_DIR/Resources/Audio/ClickClip/*.wav, the catalogue's songs as .ogg\n"
                 "  and the demo chart set's song under OUT_DIR/StreamingAssets\n");
    return 2;
  }
  const std::string& out = args->out;
  const std::string& catalogueDir = args->catalogue;
  try {
    const std::filesystem::path root = out;
    std::string error;
    const Clip clips[] = {
        {"00_Tick", 0.05f, [](Synth& s) { s.Tick(0, 1); }},
        {"01_Clap", 0.15f, [](Synth& s) { s.Clap(0, 1); }},
        {"02_Snare", 0.18f, [](Synth& s) { s.Snare(0, 1); }},
        {"03_Bell", 0.2f, [](Synth& s) { s.Bell(0, 1); }},
        {"04_Wood", 0.08f, [](Synth& s) { s.Wood(0, 1); }},
    };
    int files = 0;
    for (const Clip& c : clips) {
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

    const qvtools::Catalogue cat = qvtools::Catalogue::Read(catalogueDir);
    std::set<std::string> done;
    auto song = [&](const std::string& songID, const std::filesystem::path& file) {
      const auto samples = qvtools::SongWriter::Render(qvtools::SongPlan::For(songID));
      if (!qvtools::SongWriter::WriteOgg(file, samples, &error)) {
        std::fprintf(stderr, "make_sounds: %s\n", error.c_str());
        return false;
      }
      ++files;
      return true;
    };
    for (const auto& chapter : cat.chapters)
      for (const auto& level : chapter.levels)
        if (!level.musicClip.empty() && done.insert(level.musicClip).second &&
            !song(level.songID, root / "Resources" / (level.musicClip + ".ogg")))
          return 1;
    if (!song(qvtools::SongPlan::kDemoSongID,
              root / "StreamingAssets" / qvtools::SongPlan::kDemoFolder /
                  (std::string(qvtools::SongPlan::kDemoName) + ".ogg")))
      return 1;
    std::printf("make_sounds: %d files\n", files);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sounds: %s\n", e.what());
    return 1;
  }
  return 0;
}
