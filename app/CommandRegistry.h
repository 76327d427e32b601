#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv::app {

// A subcommand of `quillverse` ("chart", "play", "records" ...). Each lives in
// its own source file in app/ and registers itself with QV_COMMAND, so adding
// one never touches the dispatcher.
using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct CommandInfo {
  std::string name;
  std::string summary;
  CommandFn run;
};

std::vector<CommandInfo>& Commands();
bool RegisterCommand(std::string name, std::string summary, CommandFn fn);

// Runs a subcommand when argv[1] names one, the game otherwise.
int RunCommandLine(int argc, char** argv);

// A whole number above 0 (frame counts, frame rates), or none.
std::optional<int> ParsePositive(const std::string& text);

// The game itself: window or headless, as the arguments say.
int RunGame(const std::vector<std::string>& args);

}  // namespace qv::app

#define QV_COMMAND_CAT2(a, b) a##b
#define QV_COMMAND_CAT(a, b) QV_COMMAND_CAT2(a, b)
#define QV_COMMAND(name, summary, fn)                      \
  static const bool QV_COMMAND_CAT(qvCommand_, __LINE__) = \
      ::qv::app::RegisterCommand(name, summary, fn)
