#pragma once
#include <string>
#include <vector>

#include "engine/io/IoResult.h"

namespace QV::Editor {

// The chart sets under the player's "QVO" folder: one folder per song, with
// its song file and one chart file per difficulty.
class ChartSets {
public:
  struct Entry {
    std::string name;                 // the folder's name
    std::string folder;               // full path
    std::vector<std::string> charts;  // full paths of its chart files, sorted
    bool hasUnsaved = false;          // an autosave copy waits beside a chart
  };

  static std::vector<Entry> List();
  static std::vector<Entry> List(const std::string& root);

  // The chart file to open for a name given by an author: a chart set's
  // name (its first chart), a set's folder, or a chart file itself. Empty
  // when there is none.
  static std::string Resolve(const std::string& nameOrPath);

  // A new chart set named after the song file, holding a copy of the song and
  // an empty chart for it. The name becomes a folder, so it is made safe
  // first; an existing set of that name gets a number added. On success
  // *chartPath is the new chart's file.
  static qv::IoResult MakeNew(const std::string& songPath, std::string* chartPath);
  static qv::IoResult MakeNew(const std::string& root, const std::string& songPath,
                              std::string* chartPath);
  // Letters, digits, blanks and "-_()." only, without leading dots.
  static std::string SafeName(const std::string& name);
};

}  // namespace QV::Editor
