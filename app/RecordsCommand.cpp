#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandRegistry.h"
#include "engine/io/Application.h"
#include "engine/io/File.h"
#include "game/data/DataContainers.h"
#include "game/data/RecordsReport.h"

namespace {

using QV::Global::DataContainers;
using QV::Global::RecordsReport;

constexpr const char* kUsage = "usage: quillverse records [--json] [--data-dir DIR]\n";

// Only reads: a broken records file is reported here and left for the game
// itself to keep aside on its next start.
int RecordsCommand(const std::vector<std::string>& args) {
  bool json = false;
  std::vector<std::string> appArgs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      json = true;
    } else if (a == "--data-dir") {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "quillverse records: --data-dir needs a folder\n%s", kUsage);
        return 2;
      }
      appArgs.push_back(a);
      appArgs.push_back(args[++i]);
    } else if (a.rfind("--data-dir=", 0) == 0) {
      appArgs.push_back(a);
    } else if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return 0;
    } else {
      std::fprintf(stderr, "quillverse records: unknown argument \"%s\"\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  // Only the folders are decided: no log, no first-start copies, nothing
  // written where the records live.
  if (qv::IoResult init = qv::Application::Init(appArgs, qv::Application::Folders::Decide); !init) {
    std::fprintf(stderr, "quillverse records: %s\n", init.error.c_str());
    return 1;
  }

  const std::string file = DataContainers::DefaultFilePath();
  DataContainers::Data data;
  std::error_code ec;
  const bool present =
      std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found;
  if (present && !qv::File::Exists(file)) {
    // A folder (or anything else) in its place is no empty store: printing
    // one would tell the player their records are gone.
    std::fprintf(stderr, "quillverse records: %s is unreadable: it is not a file\n", file.c_str());
    return 1;
  }
  if (present) {
    std::optional<std::string> text = qv::File::ReadAllText(file);
    std::string why = "the file cannot be read";
    std::optional<DataContainers::Data> parsed =
        text ? DataContainers::FromJson(*text, &why) : std::nullopt;
    if (!parsed) {
      std::fprintf(stderr, "quillverse records: %s is unreadable: %s\n", file.c_str(), why.c_str());
      return 1;
    }
    data = std::move(*parsed);
  }
  const std::string out =
      json ? RecordsReport::Json(data, file) + "\n" : RecordsReport::Text(data, file);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

QV_COMMAND("records", "print stored bests and the rating list", RecordsCommand);

}  // namespace
