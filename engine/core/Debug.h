#pragma once

#include <string>
#include <string_view>

namespace qv {

enum class LogType { Log, Warning, Error };

// The game's log: every line goes to stderr, and to a file once one is set.
class Debug {
public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogType type, std::string_view message);

  // Opens (appends to) the log file; false and an error on stderr if it cannot be opened.
  static bool SetLogFile(const std::string& path);
  // The file holds the last few runs: opening it keeps only its last
  // kLogKeptBytes once it has grown past kLogRunBytes, and one run writes at
  // most kLogRunBytes to it (then one line saying the rest was left out), so
  // it never grows past the two together.
  static constexpr long kLogKeptBytes = 512 * 1024;
  static constexpr long kLogRunBytes = 1024 * 1024;
  static void CloseLogFile();
  static const std::string& logFile();

  // Tests and tools can watch the log; one listener, replaced by each call.
  using Listener = void (*)(LogType type, std::string_view message, void* user);
  static void SetListener(Listener listener, void* user = nullptr);
  // Keeps stderr quiet (the file and the listener still get every line).
  static void SetQuiet(bool quiet);
};

}  // namespace qv
