#pragma once
#include <memory>
#include <string>

#include "game/data/CharaData.h"
#include "game/data/StoreJson.h"

namespace QV::Data {

// The authored form of a character. Its members keep the names the authoring
// tools gave them: chapterName is the character's name, chapterTitle its
// description.
class CharaDataObject {
public:
  int32_t identifier = 0;
  std::string illustration;  // resource path
  std::string chapterName;
  std::string chapterTitle;
  qv::Color nameBoxColor = qv::Color::white();

  CharaData CurrentData() const {
    return CharaData(identifier, illustration, chapterName, chapterTitle, nameBoxColor);
  }

  static std::shared_ptr<CharaDataObject> FromJson(const StoreJson& json, std::string* error);
};

}  // namespace QV::Data
