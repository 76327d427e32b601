#pragma once

namespace qv::content {

// What every menu needs from the start of a run: the records store and the
// catalogue's chapters and characters as records. The entry screen sets
// them up; a run started at a later screen (`--scene`) gets them here.
class RunRecords {
public:
  // Starts the records store once per run (it loads or creates "data.json").
  static void EnsureStore();
  // Store, chapters and characters, unless the entry screen already did it.
  static void Ensure();
};

}  // namespace qv::content
