#pragma once

#include <filesystem>
#include <string>

#include "game/chart/QvTqv.h"

namespace qv::bench {

// Plays charts with the real `quillverse play --headless --auto --json` and
// times the whole process, the way a chart check in CI pays for it. Each
// instance works in its own temporary folder, removed when it goes.
class CommandPlay {
public:
  struct Run {
    double seconds = 0;  // wall time of the whole command
    int status = -1;
    std::string json;  // what the command printed
    bool Ended() const;
    // Every note judged on time and the full score.
    bool Perfect(int notes) const;
  };

  explicit CommandPlay(const std::string& tag);
  ~CommandPlay();
  CommandPlay(const CommandPlay&) = delete;
  CommandPlay& operator=(const CommandPlay&) = delete;

  // Writes the chart once under `name`; plays of it reuse the file.
  std::filesystem::path Write(const Map::QvTqv& chart, const std::string& name);
  Run Play(const std::filesystem::path& chart);
  // The median of `runs` plays (the machine is shared: one run says little).
  Run Median(const std::filesystem::path& chart, int runs);

private:
  std::filesystem::path dir_;
};

}  // namespace qv::bench
