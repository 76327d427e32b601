/*
 * Builds a character from its parsed file, requiring only the identifier and chapterName. The
 * colour is read into a temporary list and checked value by value before it reaches the character,
 * and any error returns null.
 */
#include "game/data/CharaDataObject.h"

#include <vector>

#include "game/data/CatalogueJson.h"

namespace QV::Data {

std::shared_ptr<CharaDataObject> CharaDataObject::FromJson(const StoreJson& json,
                                                           std::string* error) {
  using J = CatalogueJson;
  if (!json.is_object()) {
    J::Fail(error, "a character file must hold one JSON object");
    return nullptr;
  }
  auto chara = std::make_shared<CharaDataObject>();
  std::vector<float> color;
  std::string why;
  if (!(J::Int(json, "identifier", chara->identifier, true, &why) &&
        J::String(json, "illustration", chara->illustration, false, &why) &&
        J::String(json, "chapterName", chara->chapterName, true, &why) &&
        J::String(json, "chapterTitle", chara->chapterTitle, false, &why) &&
        J::Floats(json, "nameBoxColor", color, 4, &why))) {
    J::Fail(error, "character: " + why);
    return nullptr;
  }
  // An absent nameBoxColor and an empty array both arrive here as an empty list and keep the
  // default white.
  if (!color.empty()) {
    if (color.size() < 3) {
      J::Fail(error, "character \"" + chara->chapterName +
                         "\": nameBoxColor must be [r, g, b] or [r, g, b, a]");
      return nullptr;
    }
    for (size_t i = 0; i < color.size(); ++i) {
      if (!(color[i] >= 0.0f && color[i] <= 1.0f)) {
        J::Fail(error,
                "character \"" + chara->chapterName + "\": nameBoxColor values run from 0 to 1");
        return nullptr;
      }
      // Three values fill indexes 0 to 2 and leave index 3 as white has it; a fourth value
      // replaces that as well.
      chara->nameBoxColor[static_cast<int>(i)] = color[i];
    }
  }
  return chara;
}

}  // namespace QV::Data
