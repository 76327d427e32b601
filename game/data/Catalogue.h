#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/data/ChapterData.h"
#include "game/data/ChapterDataObject.h"
#include "game/data/CharaData.h"
#include "game/data/CharaDataObject.h"

namespace QV::Data {

// The game's fixed content, read from the catalogue folder: "index.json"
// names the tutorial chapter and lists the chapter files and the character
// files in menu order. Loaded once
// and kept for the run, because the level records it holds carry the tier
// the menus picked.
class Catalogue {
public:
  struct Contents {
    std::vector<std::shared_ptr<ChapterDataObject>> chapters;
    // The first-play chapter the main menu starts; not listed in chapter select.
    std::shared_ptr<ChapterDataObject> tutorial;
    std::vector<std::shared_ptr<CharaDataObject>> characters;
    // One line per file that was skipped and why; the rest still loads.
    std::vector<std::string> errors;
  };

  // Reads a catalogue folder without touching the loaded one.
  static Contents LoadFolder(const std::string& folder);

  // The folder the game's catalogue is read from; the content library names
  // it at start-up.
  static const std::string& Folder();
  static void SetFolder(std::string folder);

  // The loaded catalogue, read from Folder() on first use.
  static const std::vector<std::shared_ptr<ChapterDataObject>>& Chapters();
  static const std::vector<std::shared_ptr<CharaDataObject>>& Characters();
  static std::shared_ptr<ChapterDataObject> Tutorial();
  static std::shared_ptr<ChapterDataObject> FindChapter(const std::string& identifier);
  // Every level of every chapter, in menu order; the level records are shared.
  static std::vector<std::shared_ptr<LevelData>> AllLevels();
  // Drops the loaded catalogue so the next use reads the folder again.
  static void Unload();

private:
  static Contents& Loaded();
};

}  // namespace QV::Data
