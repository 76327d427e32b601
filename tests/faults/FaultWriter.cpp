// Writes one of the game's atomically replaced files over and over, each
// time whole and self-consistent, until it is killed:
//   fault_writer records FILE   the records store (DataContainers::Save)
//   fault_writer settings FILE  the stored settings (PlayerPrefs)
// With --once it writes one generation and exits. Every generation fills the
// file with one value, so a torn file shows:
//   fault_writer check records|settings FILE
// exits 0 when the file is one whole generation.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/DataContainers.h"

using QV::Data::NeregolLevel;
using QV::Global::DataContainers;

namespace {

bool WriteRecords(int32_t generation) {
  for (int song = 0; song < 20; ++song)
    DataContainers::Updata("song" + std::to_string(song), NeregolLevel::Twist,
                           std::vector<int32_t>(3000, generation));
  return DataContainers::Save("", NeregolLevel::Twist).ok;
}

constexpr size_t kPayload = 200000;

bool WriteSettings(int32_t generation) {
  return qv::PlayerPrefs::SetString("payload",
                                    std::string(kPayload, static_cast<char>('a' + generation % 26)))
      .ok;
}

bool Whole(const std::string& kind, const std::string& file) {
  if (kind == "records") {
    std::optional<std::string> text = qv::File::ReadAllText(file);
    std::optional<DataContainers::Data> data = text ? DataContainers::FromJson(*text) : std::nullopt;
    if (!data) return false;
    std::optional<int32_t> generation;
    for (const auto& [song, tiers] : data->Charts)
      for (const auto& [tier, judges] : tiers)
        for (int32_t v : judges) {
          if (!generation) generation = v;
          if (v != *generation) return false;
        }
    return true;
  }
  qv::PlayerPrefs::SetPath(file);
  if (!qv::PlayerPrefs::HasKey("payload")) return false;
  const std::string payload = qv::PlayerPrefs::GetString("payload");
  return payload.size() == kPayload && payload.find_first_not_of(payload[0]) == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fault_writer records|settings FILE [--once]\n");
    return 2;
  }
  if (std::string(argv[1]) == "check") return argc > 3 && Whole(argv[2], argv[3]) ? 0 : 1;
  const std::string kind = argv[1], file = argv[2];
  const bool once = argc > 3 && std::string(argv[3]) == "--once";
  if (kind == "records") {
    if (!DataContainers::LoadOrCreate(file)) return 1;
  } else if (kind == "settings") {
    qv::PlayerPrefs::SetPath(file);
  } else {
    return 2;
  }
  for (int32_t generation = 1;; ++generation) {
    const bool ok = kind == "records" ? WriteRecords(generation) : WriteSettings(generation);
    if (!ok) return 1;
    if (once) return 0;
  }
}
