#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/Catalogue.h"
#include "tools/sprites/Painter.h"

namespace qvtools {

// Draws every picture the game loads and writes it under
// <out>/Resources/<path>.png. Drawing runs on fixed seeds and the PNG
// encoder's settings are pinned, so two runs give the same bytes.
class SpriteSet {
public:
  SpriteSet(std::filesystem::path outRoot, const Catalogue& catalogue);
  // False after the first file that cannot be written; `error` says which.
  bool WriteAll(std::string* error);
  // Resource paths written so far, in writing order.
  const std::vector<std::string>& written() const { return written_; }

private:
  std::filesystem::path resources_;
  const Catalogue& catalogue_;
  std::vector<std::string> written_;
  std::string error_;

  bool Save(const Painter& picture, const std::string& resourcePath);
  bool Notes();
  bool Bonds();
  bool HitEffects();
  bool Backgrounds();
  bool JudgementArc();
  bool Interface();
  bool CataloguePictures();
  bool ScoreMarks();
};

}  // namespace qvtools
