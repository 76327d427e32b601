/*
 * Keeps one process-wide map from resource path to builder, created on first use. Register fills
 * it, and Find pairs a path with its builder as a ready Template. Lookups take a string_view
 * directly because the map's std::less<> comparator is transparent.
 */
#include "engine/core/TemplateRegistry.h"

#include <map>

#include "engine/core/Debug.h"

namespace qv {

namespace {
// Function-local so registrations from other files' static initialisers find it ready.
std::map<std::string, Template::Builder, std::less<>>& Builders() {
  static std::map<std::string, Template::Builder, std::less<>> m;
  return m;
}
}  // namespace

bool TemplateRegistry::Register(std::string path, Template::Builder builder) {
  if (path.empty() || !builder) {
    Debug::LogError("TemplateRegistry: a template needs a path and a builder");
    return false;
  }
  auto& m = Builders();
  auto it = m.find(path);
  if (it != m.end()) {
    Debug::LogWarning("TemplateRegistry: '" + path + "' registered again; the newer builder wins");
    // Templates handed out earlier hold their own copy of the old builder and keep using it.
    it->second = std::move(builder);
  } else {
    m.emplace(std::move(path), std::move(builder));
  }
  return true;
}

std::optional<Template> TemplateRegistry::Find(std::string_view path) {
  auto& m = Builders();
  auto it = m.find(path);
  if (it == m.end()) return std::nullopt;
  // Returned by value, so a later Register or Clear cannot change or invalidate the caller's
  // template.
  return Template{it->first, it->second};
}

bool TemplateRegistry::Contains(std::string_view path) {
  return Builders().find(path) != Builders().end();
}

// Paths come out in sorted order, whatever the order of registration, because the map is ordered.
std::vector<std::string> TemplateRegistry::paths() {
  std::vector<std::string> out;
  for (const auto& [k, v] : Builders()) out.push_back(k);
  return out;
}

void TemplateRegistry::Clear() { Builders().clear(); }

}  // namespace qv
