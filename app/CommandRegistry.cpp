/*
 * Holds the table of subcommands, which QV_COMMAND's static initialisers fill before main, and
 * sends the command line to the entry its first word names, or to RunGame when none matches.
 */
#include "app/CommandRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace qv::app {

std::vector<CommandInfo>& Commands() {
  // Built on first call, so it exists whichever source file registers first.
  static std::vector<CommandInfo> commands;
  return commands;
}

bool RegisterCommand(std::string name, std::string summary, CommandFn fn) {
  Commands().push_back({std::move(name), std::move(summary), std::move(fn)});
  return true;
}

int RunCommandLine(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    std::printf(
        "usage: quillverse [--headless [--fps N] [--input SCRIPT]] [--frames N] [--scene NAME] "
        "[--screenshot FILE] [--size WxH] "
        "[--data-dir DIR] [--level CHAPTER/SONG/TIER [--auto]]\n");
    std::printf("       quillverse <command> ...\n\ncommands:\n");
    for (const auto& c : Commands()) std::printf("  %-10s %s\n", c.name.c_str(), c.summary.c_str());
    return 0;
  }
  if (!args.empty()) {
    for (const auto& c : Commands()) {
      // The command gets its arguments without its own name; of two equal names, the first
      // registered runs.
      if (c.name == args[0]) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
  }
  return RunGame(args);
}

std::optional<int> ParsePositive(const std::string& text) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // "60x" leaves end at 'x' and is refused; the cap keeps the cast inside int.
  if (text.empty() || *end != '\0' || v <= 0 || v > 1000000000) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace qv::app
