#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>

namespace qv {

namespace {
struct LogState {
  // Today every line comes from the main thread: the clip decoder and the mixer hand their
  // errors over to be logged there. The lock keeps a line whole should a worker ever log.
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::string path;
  Debug::Listener listener = nullptr;
  void* user = nullptr;
  bool quiet = false;
};

LogState& S() {
  static LogState* s = new LogState();  // other statics log while the process winds down
  return *s;
}

const char* Prefix(LogType t) {
  switch (t) {
    case LogType::Warning: return "[warning] ";
    case LogType::Error: return "[error] ";
    default: return "";
  }
}
}  // namespace

void Debug::Log(std::string_view m) { Write(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Write(LogType::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogType::Error, m); }

void Debug::Write(LogType type, std::string_view message) {
  LogState& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  const char* p = Prefix(type);
  if (!s.quiet) {
    std::fprintf(stderr, "%s%.*s\n", p, static_cast<int>(message.size()), message.data());
  }
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", p, static_cast<int>(message.size()), message.data());
    // A crash right after an error is exactly when the file matters.
    std::fflush(s.file);
  }
  if (s.listener) s.listener(type, message, s.user);
}

bool Debug::SetLogFile(const std::string& path) {
  LogState& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    std::fprintf(stderr, "[error] log file '%s' could not be opened\n", path.c_str());
    return false;
  }
  if (s.file) std::fclose(s.file);
  s.file = f;
  s.path = path;
  return true;
}

void Debug::CloseLogFile() {
  LogState& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.path.clear();
}

const std::string& Debug::logFile() { return S().path; }

void Debug::SetListener(Listener listener, void* user) {
  LogState& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.listener = listener;
  s.user = user;
}

void Debug::SetQuiet(bool quiet) {
  LogState& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.quiet = quiet;
}

}  // namespace qv
