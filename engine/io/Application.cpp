/*
 * Works out which folders the program uses and prepares them at start. Init stores the command
 * line's choice in one process-wide state; the folder getters cache nothing and build their paths
 * on each call from that state and the environment. Init has to run before files are opened under
 * persistentDataPath, or they land in the per-user folder instead of the chosen one.
 */
#include "engine/io/Application.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"

#ifndef QV_ASSETS_DIR
#define QV_ASSETS_DIR "assets"
#endif
#ifndef QV_VERSION
#define QV_VERSION "0.1.0"
#endif

namespace qv {

namespace {

struct AppState {
  std::string dataDirOverride;
  int targetFrameRate = 60;
  bool quitRequested = false;
};

AppState& A() {
  static AppState s;
  return s;
}

// Unset and empty variables both come back as an empty string, so callers treat them alike.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// XDG says relative values are invalid and must be ignored.
std::string XdgFolder(const char* var, const char* fallbackUnderHome) {
  std::string v = Env(var);
  if (Path::IsPathRooted(v)) return v;
  std::string home = Env("HOME");
  if (home.empty()) home = ".";
  return Path::Combine(home, fallbackUnderHome);
}

// The mere existence of the target marks the seeding as done, so later changes in the install tree
// are not copied over. Without a source folder an empty target is made, which counts as seeded
// from then on.
IoResult SeedStreamingAssets() {
  std::string target = Application::streamingAssetsPath();
  if (Directory::Exists(target)) return IoResult::Success();
  std::string source = Path::Combine(Application::dataPath(), "StreamingAssets");
  if (!Directory::Exists(source)) return Directory::CreateDirectory(target);
  // Copy beside the target and rename, so an interrupted first start does not
  // leave a half copy that later starts would take as complete.
  std::string staging = target + ".seeding-" + std::to_string(::getpid());
  if (auto r = Directory::Copy(source, staging); !r) return r;
  if (auto r = File::Move(staging, target); !r) return r;
  return IoResult::Success();
}

}  // namespace

IoResult Application::Init(const std::vector<std::string>& args) {
  return Init(args, Folders::Prepare);
}

IoResult Application::Init(const std::vector<std::string>& args, Folders folders) {
  AppState& s = A();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty())
        return IoResult::Failure("--data-dir needs a folder");
      // Steps over the value too, so it is not examined as an option of its own.
      s.dataDirOverride = args[++i];
    } else if (a.rfind("--data-dir=", 0) == 0) {
      s.dataDirOverride = a.substr(11);
      if (s.dataDirOverride.empty()) return IoResult::Failure("--data-dir needs a folder");
    }
  }
  if (!s.dataDirOverride.empty() && !Path::IsPathRooted(s.dataDirOverride)) {
    // Pinned now: file addresses and child processes must not depend on
    // where the working folder happens to be later.
    std::error_code ec;
    auto abs = std::filesystem::absolute(s.dataDirOverride, ec);
    if (!ec) s.dataDirOverride = abs.lexically_normal().string();
  }
  if (folders == Folders::Decide) return IoResult::Success();
  // The order counts: the log file lives in the data folder, so the folder comes first, and the
  // log is set up before the seeding so that a failure there can be recorded.
  if (auto r = Directory::CreateDirectory(persistentDataPath()); !r) return r;
  Debug::SetLogFile(Path::Combine(persistentDataPath(), "log.txt"));
  if (auto r = SeedStreamingAssets(); !r) {
    Debug::LogError("StreamingAssets could not be prepared: " + r.error);
    return r;
  }
  return IoResult::Success();
}

std::string Application::dataPath() {
  std::string env = Env("QV_ASSETS_DIR");
  return env.empty() ? std::string(QV_ASSETS_DIR) : env;
}

// The override is used as it stands, with no program name added. configPath does the same, so
// under --data-dir data and preferences share one folder.
std::string Application::persistentDataPath() {
  if (!A().dataDirOverride.empty()) return A().dataDirOverride;
  return Path::Combine(XdgFolder("XDG_DATA_HOME", ".local/share"), "quill-verse");
}

std::string Application::streamingAssetsPath() {
  return Path::Combine(persistentDataPath(), "StreamingAssets");
}

std::string Application::configPath() {
  if (!A().dataDirOverride.empty()) return A().dataDirOverride;
  return Path::Combine(XdgFolder("XDG_CONFIG_HOME", ".config"), "quill-verse");
}

std::string Application::version() { return QV_VERSION; }
std::string Application::platform() { return "Linux"; }
RuntimePlatform Application::runtimePlatform() { return RuntimePlatform::LinuxPlayer; }
bool Application::isMobilePlatform() {
  return runtimePlatform() == RuntimePlatform::Android ||
         runtimePlatform() == RuntimePlatform::IPhonePlayer;
}

int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }

// Only raises a flag: stopping is up to the code that polls IsQuitRequested, and nothing here
// lowers the flag again.
void Application::Quit() { A().quitRequested = true; }
bool Application::IsQuitRequested() { return A().quitRequested; }

}  // namespace qv
