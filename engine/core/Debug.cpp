#include "engine/core/Debug.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace qv {

namespace {
struct LogState {
  // Today every line comes from the main thread: the clip decoder and the mixer hand their
  // errors over to be logged there. The lock keeps a line whole should a worker ever log.
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::string path;
  long written = 0;  // this run's bytes in the file
  bool full = false;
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
// Keeps the last kLogKeptBytes of a log that has grown past kLogRunBytes,
// from the start of a line. The trimmed copy replaces the file by a rename,
// so a crash here loses nothing.
void TrimLog(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return;
  std::string tail;
  if (std::fseek(in, 0, SEEK_END) == 0 && std::ftell(in) > Debug::kLogRunBytes &&
      std::fseek(in, -Debug::kLogKeptBytes, SEEK_END) == 0) {
    tail.resize(static_cast<size_t>(Debug::kLogKeptBytes));
    tail.resize(std::fread(tail.data(), 1, tail.size(), in));
  }
  std::fclose(in);
  if (tail.empty()) return;
  const size_t line = tail.find('\n');
  tail.erase(0, line == std::string::npos ? 0 : line + 1);
  const std::string trimmed = path + ".trim";
  std::FILE* out = std::fopen(trimmed.c_str(), "wb");
  if (!out) return;
  const bool ok = std::fwrite(tail.data(), 1, tail.size(), out) == tail.size();
  if (std::fclose(out) == 0 && ok)
    std::rename(trimmed.c_str(), path.c_str());
  else
    std::remove(trimmed.c_str());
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
  if (s.file && !s.full) {
    const long size = static_cast<long>(std::strlen(p) + message.size() + 1);
    if (s.written + size > Debug::kLogRunBytes) {
      // A run that logs in a loop must not fill the player's disk.
      std::fputs("[log] this run wrote too much to the log; its later lines are left out\n",
                 s.file);
      s.full = true;
    } else {
      std::fprintf(s.file, "%s%.*s\n", p, static_cast<int>(message.size()), message.data());
      s.written += size;
    }
    // A crash right after an error is exactly when the file matters.
    std::fflush(s.file);
  }
  if (s.listener) s.listener(type, message, s.user);
}

bool Debug::SetLogFile(const std::string& path) {
  LogState& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  TrimLog(path);
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    std::fprintf(stderr, "[error] log file '%s' could not be opened\n", path.c_str());
    return false;
  }
  if (s.file) std::fclose(s.file);
  s.file = f;
  s.path = path;
  s.written = 0;
  s.full = false;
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
