#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace qvtools {

// What the generators need to know of the game's catalogue: which pictures,
// songs and charts it will ask the resources for. Read from the same JSON
// files the game reads, so adding a level there is enough to get its files.
class Catalogue {
public:
  struct Level {
    std::string chapterIdentifier;  // of the chapter file holding the level
    std::string chapterID;          // chart folder; defaults to the chapter's identifier
    std::string songName;
    std::string songID;
    std::string songArtist;
    std::string illusArtist;
    std::vector<std::string> chartArtist;
    std::vector<float> levelDifficulty;
    std::vector<std::string> tiers;  // offered tier names, easiest first
    std::string illustration;
    std::string selectIll;
    std::string musicClip;
  };
  struct Chapter {
    std::string file;  // relative to the catalogue folder
    std::string identifier;
    std::string illustration;
    std::vector<Level> levels;
  };
  struct Character {
    int identifier = 0;
    std::string name;
    std::string illustration;
    std::array<float, 4> nameBoxColor = {1, 1, 1, 1};
  };

  std::vector<Chapter> chapters;  // tutorial first, then the chapter-select order
  std::vector<Character> characters;

  // Throws std::runtime_error naming the file and member on anything the
  // generators cannot work with: a half catalogue would ship missing files.
  static Catalogue Read(const std::filesystem::path& folder);

  static constexpr std::array<const char*, 5> kTierNames = {"Reality", "Illusion", "Twist", "Ruin",
                                                            "Neregol"};
  // Index of a tier name in kTierNames, or -1.
  static int TierIndex(const std::string& name);
};

}  // namespace qvtools
