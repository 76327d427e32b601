/*
 * Reads and replaces whole files through POSIX calls. WriteAllText fills a temporary beside the
 * target, flushes it, renames it over the target and then flushes the folder, so a reader opening
 * the path gets the old text or the new, and a failure up to the rename leaves the old file as it
 * was. The process id and a shared counter keep the temporaries of parallel writers apart.
 */
#include "engine/io/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/io/Path.h"

namespace qv {

namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

// Flushes the folder entry so the rename itself survives a power cut.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Temporaries of `path` left by writers that died before their rename
// ("<name>.tmp-<pid>-<n>" whose process is gone). A live writer's, ours
// included, is left alone: it is about to be renamed.
void RemoveStaleTemporaries(const std::string& path) {
  const std::string folder = Path::GetDirectoryName(path);
  const std::string prefix = Path::GetFileName(path) + ".tmp-";
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    const std::string_view rest = name.substr(prefix.size());
    long pid = 0;
    // For "save.json.tmp-812-3" the rest is "812-3": pid becomes 812 and end stops at the '-'.
    // d_name ends in a NUL, so *end can be read even when the digits run to the end.
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (ec != std::errc() || end == rest.data() || *end != '-' || pid <= 0) continue;
    // Signal 0 delivers nothing and only tests for the process. EPERM means it exists but may not
    // be signalled, so only ESRCH counts as gone.
    if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    ::unlink(Path::Combine(folder, name).c_str());
  }
  ::closedir(dir);
}

}  // namespace

std::optional<std::string> File::ReadAllText(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  // Only a hint: the loop goes on until read returns 0, so a file that grows or reports a size of
  // 0 is still read to its end.
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

IoResult File::WriteAllText(const std::string& path, const std::string& text) {
  if (path.empty()) return IoResult::Failure("cannot write a file with an empty path");
  static std::atomic<unsigned> counter{0};
  std::string folder = Path::GetDirectoryName(path);
  // Same folder as the target so the rename never crosses file systems.
  std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  RemoveStaleTemporaries(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return IoResult::Failure("cannot create " + tmp + ": " + ErrnoText(errno));

  auto fail = [&](const std::string& what) {
    // Saved first, because close and unlink may overwrite errno.
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return IoResult::Failure(what + " " + path + ": " + ErrnoText(err));
  };

  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    // write may take fewer bytes than asked for, so the next round goes on from where it stopped.
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot flush");
  // Does not go through fail, which would close the descriptor a second time, when its number
  // could already belong to another thread's file.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return IoResult::Failure("cannot close " + path + ": " + ErrnoText(err));
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return IoResult::Failure("cannot replace " + path + ": " + ErrnoText(err));
  }
  SyncFolder(folder);
  return IoResult::Success();
}

bool File::Exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool File::Delete(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// Works for folders as well as files, which the seeding of StreamingAssets needs. It does not fall
// back to copying, so both paths must be on one file system.
IoResult File::Move(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    return IoResult::Failure("cannot move " + from + " to " + to + ": " + ErrnoText(errno));
  return IoResult::Success();
}

}  // namespace qv
