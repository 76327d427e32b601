// The catalogue folder with one chapter and one character file made of the
// fuzzer's bytes: a bad file is skipped with a reason, the rest still loads.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/File.h"
#include "game/data/Catalogue.h"

namespace {

// A folder of its own for the run, removed when the run ends.
struct Folder {
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("qv-fuzz-catalogue-" + std::to_string(::getpid()));
  Folder() {
    std::filesystem::create_directories(root / "chapters");
    std::filesystem::create_directories(root / "characters");
    (void)qv::File::WriteAllText(
        (root / "index.json").string(),
        R"({"tutorial": "chapters/fuzz.json", "chapters": ["chapters/fuzz.json"],)"
        R"( "characters": ["characters/fuzz.json"]})");
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

const Folder folder;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Plain writes: a flush to disk per run would make the fuzzer crawl.
  for (const char* name : {"chapters/fuzz.json", "characters/fuzz.json"}) {
    std::ofstream out(folder.root / name, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) std::abort();
  }
  QV::Data::Catalogue::Contents contents = QV::Data::Catalogue::LoadFolder(folder.root.string());
  (void)contents;
  return 0;
}
