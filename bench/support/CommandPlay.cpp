/*
 * Runs the game's command line as a child process through the shell and times it with a steady
 * clock. A chart is saved into the instance's folder, each play sends the command's output to
 * result.json there and reads it back, and the median is one real run, picked by its time.
 */
#include "bench/support/CommandPlay.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace qv::bench {

CommandPlay::CommandPlay(const std::string& tag)
    : dir_(fs::temp_directory_path() / ("qv-bench-" + tag + "-" + std::to_string(::getpid()))) {
  fs::create_directories(dir_ / "data");
}

CommandPlay::~CommandPlay() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

fs::path CommandPlay::Write(const Map::QvTqv& chart, const std::string& name) {
  const fs::path path = dir_ / (name + ".json");
  std::ofstream out(path);
  out << chart.Save();
  return path;
}

CommandPlay::Run CommandPlay::Play(const fs::path& chart) {
  const fs::path result = dir_ / "result.json";
  const std::string command = std::string("\"") + QV_QUILLVERSE + "\" play \"" + chart.string() +
                              "\" --headless --auto --json --data-dir \"" +
                              (dir_ / "data").string() + "\" > \"" + result.string() +
                              "\" 2>/dev/null";
  Run run;
  const auto start = std::chrono::steady_clock::now();
  run.status = std::system(command.c_str());
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ifstream in(result);
  run.json.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

CommandPlay::Run CommandPlay::Median(const fs::path& chart, int runs) {
  std::vector<Run> all;
  for (int i = 0; i < runs; ++i) all.push_back(Play(chart));
  std::sort(all.begin(), all.end(),
            [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
  // Seven runs give index 3, the fourth fastest; an even count gives the slower of the two middle
  // runs. `runs` must be at least 1.
  return all[all.size() / 2];
}

bool CommandPlay::Run::Ended() const {
  return status == 0 && json.find("\"ended\": true") != std::string::npos;
}

bool CommandPlay::Run::Perfect(int notes) const {
  // The comma ends the number, so a count of 10 is not found in 100.
  return Ended() && json.find("\"score\": 1000000,") != std::string::npos &&
         json.find("\"Ruin\": " + std::to_string(notes) + ",") != std::string::npos;
}

}  // namespace qv::bench
