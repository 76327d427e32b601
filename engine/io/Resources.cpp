/*
 * Turns a type and a relative path into a shared asset. LoadErased tidies the path, looks in the
 * cache, and otherwise lets the type's loader read the first matching file under the root and
 * caches the result. Assets travel as shared_ptr<void>, so the type index is what ties a cached
 * object to its real type. Failed loads are not cached and are tried again next time. One mutex
 * guards the root, loaders and cache, and stays held while a loader runs.
 */
#include "engine/io/Resources.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/io/Application.h"
#include "engine/io/Directory.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "engine/io/TextAsset.h"

namespace qv {

namespace {

struct LoaderEntry {
  std::vector<std::string> extensions;
  std::function<std::shared_ptr<void>(const std::string&)> load;
};

struct ResourcesState {
  // Recursive because Find and ListErased call root(), which locks again on the same thread. It
  // also lets a loader load other assets.
  std::recursive_mutex mutex;
  std::string rootOverride;
  std::unordered_map<std::type_index, LoaderEntry> loaders;
  // Keyed by the tidied path, so "a//b" and "a/b" share an entry, but "a" and "a.json" are two
  // entries even when they name the same file.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;

  ResourcesState() {
    // Registered here rather than from a static initialiser, which the
    // linker may drop from a static library.
    loaders.emplace(
        std::type_index(typeid(TextAsset)),
        LoaderEntry{{".json", ".txt"}, [](const std::string& full) -> std::shared_ptr<void> {
                      auto text = File::ReadAllText(full);
                      if (!text) return nullptr;
                      return std::make_shared<TextAsset>(Path::GetFileNameWithoutExtension(full),
                                                         std::move(*text));
                    }});
  }
};

ResourcesState& R() {
  static ResourcesState s;
  return s;
}

// Resource paths come from charts and catalogues, i.e. from outside; they may
// name things below the root and nothing else.
std::optional<std::string> Normalise(const std::string& path) {
  if (path.find('\0') != std::string::npos) return std::nullopt;
  std::string out;
  size_t i = 0;
  // Empty and "." parts are dropped, so "/a/./b/" becomes "a/b". An empty result means the root
  // itself, which ListErased accepts and LoadErased refuses.
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    // Refused even where the path would stay below the root, as in "a/../b". A name such as "a..b"
    // passes, since only a whole part is compared.
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    i = j + 1;
  }
  return out;
}

bool HasExtension(const LoaderEntry& e, const std::string& ext) {
  return std::find(e.extensions.begin(), e.extensions.end(), ext) != e.extensions.end();
}

std::optional<std::string> Find(const LoaderEntry& e, const std::string& rel) {
  // Extensions are appended, not swapped: "song.v2" is looked up as "song.v2.json", then
  // "song.v2.txt" for a TextAsset.
  std::string base = Path::Combine(Resources::root(), rel);
  for (const std::string& ext : e.extensions)
    if (File::Exists(base + ext)) return base + ext;
  // Callers who already wrote the extension get what they asked for.
  if (HasExtension(e, Path::GetExtension(rel)) && File::Exists(base)) return base;
  return std::nullopt;
}

}  // namespace

void Resources::RegisterErased(std::type_index type, std::vector<std::string> extensions,
                               ErasedLoader loader) {
  auto& s = R();
  std::lock_guard lock(s.mutex);
  s.loaders[type] = LoaderEntry{std::move(extensions), std::move(loader)};
  // Assets made by the replaced loader would otherwise outlive it.
  for (auto it = s.cache.begin(); it != s.cache.end();) {
    // This drops only the cache's reference; holders keep their assets.
    if (it->first.first == type)
      it = s.cache.erase(it);
    else
      ++it;
  }
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
  auto& s = R();
  std::lock_guard lock(s.mutex);
  auto rel = Normalise(path);
  if (!rel || rel->empty()) {
    Debug::LogWarning("Resources: refusing path '" + path + "'");
    return nullptr;
  }
  auto key = std::make_pair(type, *rel);
  // A hit never reaches the disk, so a changed file is not noticed until its entry leaves the
  // cache.
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
  auto loader = s.loaders.find(type);
  if (loader == s.loaders.end()) {
    Debug::LogWarning(std::string("Resources: no loader for ") + type.name() + " ('" + path + "')");
    return nullptr;
  }
  auto full = Find(loader->second, *rel);
  // A missing file returns null without a log entry, unlike a refused path, an absent loader or a
  // failed load.
  if (!full) return nullptr;
  std::shared_ptr<void> asset;
  try {
    // Exceptions derived from std::exception are logged and become null, so one broken asset does
    // not stop LoadAll.
    asset = loader->second.load(*full);
  } catch (const std::exception& ex) {
    Debug::LogError("Resources: " + *full + " failed to load: " + ex.what());
    return nullptr;
  }
  if (!asset) {
    Debug::LogWarning("Resources: " + *full + " could not be loaded");
    return nullptr;
  }
  s.cache.emplace(key, asset);
  return asset;
}

std::vector<std::string> Resources::ListErased(std::type_index type, const std::string& folder) {
  auto& s = R();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> out;
  auto rel = Normalise(folder);
  auto loader = s.loaders.find(type);
  if (!rel || loader == s.loaders.end()) return out;
  std::string rootDir = root();
  std::string dir = Path::Combine(rootDir, *rel);
  for (const std::string& file : Directory::GetFiles(dir, "*", true)) {
    if (!HasExtension(loader->second, Path::GetExtension(file))) continue;
    // Relies on the listed paths starting with rootDir. With root "/r/Resources",
    // "/r/Resources/Chart/a.json" becomes "/Chart/a.json", then "Chart/a.json" and finally
    // "Chart/a", which Load accepts.
    std::string relFile = file.substr(rootDir.size());
    while (!relFile.empty() && relFile.front() == '/') relFile.erase(0, 1);
    std::string noExt = relFile.substr(0, relFile.size() - Path::GetExtension(relFile).size());
    // "x.json" and "x.txt" are one resource "x"; Load picks by extension order.
    if (std::find(out.begin(), out.end(), noExt) == out.end()) out.push_back(noExt);
  }
  // Gives LoadAll an order that does not depend on how the folder was listed.
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<std::string> Resources::ResolveErased(std::type_index type, const std::string& path) {
  auto& s = R();
  std::lock_guard lock(s.mutex);
  auto rel = Normalise(path);
  auto loader = s.loaders.find(type);
  if (!rel || rel->empty() || loader == s.loaders.end()) return std::nullopt;
  // Shares Find with LoadErased, so both choose the same file, but nothing is loaded or logged.
  return Find(loader->second, *rel);
}

std::optional<Template> Resources::LoadTemplate(const std::string& path) {
  return TemplateRegistry::Find(path);
}

std::string Resources::root() {
  auto& s = R();
  std::lock_guard lock(s.mutex);
  return s.rootOverride.empty() ? Path::Combine(Application::dataPath(), "Resources")
                                : s.rootOverride;
}

void Resources::SetRoot(const std::string& folder) {
  auto& s = R();
  std::lock_guard lock(s.mutex);
  // An empty folder restores the default root. Cache keys are relative to the root, so entries
  // from the old one would answer for the wrong files.
  s.rootOverride = folder;
  s.cache.clear();
}

void Resources::UnloadUnusedAssets() {
  auto& s = R();
  std::lock_guard lock(s.mutex);
  for (auto it = s.cache.begin(); it != s.cache.end();) {
    // A count of 1 means only the cache holds the asset. One held by another cached asset may need
    // a second call, after its holder has gone.
    if (it->second.use_count() == 1)
      it = s.cache.erase(it);
    else
      ++it;
  }
}

void Resources::ClearCache() {
  auto& s = R();
  std::lock_guard lock(s.mutex);
  // Assets still in use live on, but the next Load creates a separate copy.
  s.cache.clear();
}

}  // namespace qv
