#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Template.h"

namespace qv {

// Assets under <assets>/Resources by path without extension
// ("Chart/x/y/Ruin" finds "Chart/x/y/Ruin.json"). Each asset type brings its own
// loader; loaded assets are shared and cached by (type, path). Anything missing
// or unreadable yields nullptr, never a crash.
class Resources {
public:
  template <typename T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& fullPath)>;

  // Extensions with their dot (".png"), tried in the order given. A second
  // registration for the same type replaces the first.
  template <typename T>
  static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
    RegisterErased(typeid(T), std::move(extensions),
                   [loader = std::move(loader)](const std::string& p) -> std::shared_ptr<void> {
                     return loader(p);
                   });
  }

  template <typename T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
  }

  // Every asset of the type below the folder (and its sub-folders), sorted by path.
  template <typename T>
  static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (const std::string& p : ListErased(typeid(T), folder))
      if (auto a = Load<T>(p)) out.push_back(std::move(a));
    return out;
  }

  // Resource paths (no extension) a LoadAll of the folder would load.
  template <typename T>
  static std::vector<std::string> List(const std::string& folder) {
    return ListErased(typeid(T), folder);
  }

  // File a Load would read, if there is one.
  template <typename T>
  static std::optional<std::string> Resolve(const std::string& path) {
    return ResolveErased(typeid(T), path);
  }

  // Object templates live in core's registry under the same kind of path.
  static std::optional<Template> LoadTemplate(const std::string& path);

  static std::string root();
  // Another Resources folder (tests, tools); empties the cache.
  static void SetRoot(const std::string& folder);
  // Forgets assets nobody else holds any more.
  static void UnloadUnusedAssets();
  static void ClearCache();

private:
  using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&)>;
  static void RegisterErased(std::type_index type, std::vector<std::string> extensions,
                             ErasedLoader loader);
  static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
  static std::vector<std::string> ListErased(std::type_index type, const std::string& folder);
  static std::optional<std::string> ResolveErased(std::type_index type, const std::string& path);
};

}  // namespace qv
