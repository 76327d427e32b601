#pragma once

namespace qv::content {

// The objects one run keeps from its first scene to its last: the transition
// overlay with its TransitionManager and the event system, under an
// EmptySingleton. Every scene builder calls Ensure() first, so a run that
// starts in any scene (`--scene`) has them; only the first call builds them.
class PersistentObjects {
public:
  static constexpr const char* ObjectName = "PersistentObjects";
  static constexpr int OverlaySortingOrder = 30000;  // above every scene canvas
  static void Ensure();
};

}  // namespace qv::content
