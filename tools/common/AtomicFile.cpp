/*
 * Replaces a target file by way of a ".tmp" sibling that is synced to disk and then renamed over
 * it. Write does the whole job from bytes in memory; a writer that opens files itself calls
 * TempFor, fills and closes that path, then calls Commit.
 */
#include "tools/common/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

namespace qvtools {

namespace fs = std::filesystem;

fs::path AtomicFile::TempFor(const fs::path& target) {
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  fs::path temp = target;
  temp += ".tmp";
  return temp;
}

bool AtomicFile::Commit(const fs::path& temp, const fs::path& target, std::string* error) {
  int fd = ::open(temp.c_str(), O_RDONLY);
  bool ok = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  std::error_code ec;
  if (ok) {
    fs::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    // The message is built before the removal below, which overwrites ec.
    if (error)
      *error = "cannot write " + target.string() + (ec ? ": " + ec.message() : std::string());
    fs::remove(temp, ec);
  }
  return ok;
}

bool AtomicFile::Write(const fs::path& target, std::string_view bytes, std::string* error) {
  fs::path temp = TempFor(target);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot create " + temp.string();
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so the file is closed even after a short write; it also flushes buffered
  // bytes, so it can fail when fwrite did not.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    std::error_code ec;
    fs::remove(temp, ec);
    if (error) *error = "cannot write " + temp.string();
    return false;
  }
  return Commit(temp, target, error);
}

}  // namespace qvtools
