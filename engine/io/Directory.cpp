/*
 * Lists, creates and copies folders through std::filesystem. The calls pass an error_code, so
 * file-system errors show up as false, a shorter list or a failed IoResult instead of an
 * exception. Listings are sorted because the directory iterators promise no order.
 */
#include "engine/io/Directory.h"

#include <algorithm>
#include <filesystem>

#include "engine/io/Path.h"

namespace fs = std::filesystem;

namespace qv {

bool Directory::Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

IoResult Directory::CreateDirectory(const std::string& path) {
  if (path.empty()) return IoResult::Failure("cannot create a folder with an empty path");
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that was already there, so its result is passed
  // over and the outcome judged by the error code and a fresh look.
  if (ec || !Exists(path))
    return IoResult::Failure("cannot create folder " + path + ": " + ec.message());
  return IoResult::Success();
}

bool Directory::MatchesPattern(const std::string& name, const std::string& pattern) {
  // Greedy glob with one back-track point: linear for '*' patterns.
  size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      // Lets the last '*' take one more character and tries the rest of the pattern again. For
      // "aab" against "*ab", an empty '*' lets the first "a" fit but then "b" meets the second
      // "a"; once '*' has taken one "a", the remaining "ab" matches.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> Directory::GetFiles(const std::string& folder, const std::string& pattern,
                                             bool recursive) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!Exists(folder)) return out;
  auto consider = [&](const fs::directory_entry& e) {
    // Kept apart from the loop's ec, so an entry that cannot be examined is passed over without
    // ending the walk.
    std::error_code fec;
    if (!e.is_regular_file(fec)) return;
    std::string name = e.path().filename().string();
    if (MatchesPattern(name, pattern)) out.push_back(e.path().string());
  };
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(
             folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      consider(*it);
  } else {
    for (auto it =
             fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
      consider(*it);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> Directory::GetDirectories(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!Exists(folder)) return out;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code dec;
    if (it->is_directory(dec)) out.push_back(it->path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

IoResult Directory::Copy(const std::string& from, const std::string& to) {
  if (!Exists(from)) return IoResult::Failure("no folder " + from);
  if (auto r = CreateDirectory(to); !r) return r;
  std::error_code ec;
  // The contents of `from` go straight into `to`, which exists by now, not into a sub-folder of
  // it. A failure part way leaves behind what was already copied.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
  if (ec) return IoResult::Failure("cannot copy " + from + " to " + to + ": " + ec.message());
  return IoResult::Success();
}

}  // namespace qv
