/*
 * Keeps the enabled passes in one process-wide list, which allEnabled exposes by reference;
 * enabling adds a pass and sorts, disabling removes it.
 */
#include "engine/render/FullScreenPass.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace qv {
namespace {
std::vector<FullScreenPass*>& Enabled() {
  static std::vector<FullScreenPass*> passes;
  return passes;
}
}  // namespace

const std::vector<FullScreenPass*>& FullScreenPass::allEnabled() { return Enabled(); }

void FullScreenPass::OnEnable() {
  Renderer::EnsureInstalled();
  auto& all = Enabled();
  all.push_back(this);
  // The sort is stable, so passes of equal order stay in the sequence they were enabled.
  std::stable_sort(all.begin(), all.end(), [](const FullScreenPass* a, const FullScreenPass* b) {
    return a->order_ < b->order_;
  });
}

void FullScreenPass::OnDisable() {
  auto& all = Enabled();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

}  // namespace qv
