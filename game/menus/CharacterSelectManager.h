#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/data/CharaData.h"
#include "game/data/CharaDataObject.h"
#include "game/menus/CharaShowerControl.h"
#include "game/menus/MonoSingleton.h"

namespace QV::GameUI::Character {

// The character select: one card per character; a card opens the show on it.
class CharacterSelectManager : public QV::Utils::Singleton::MonoSingleton<CharacterSelectManager> {
public:
  qv::Template charaPrefab;
  qv::Ref<qv::Transform> content;
  qv::Ref<qv::Button> backButton;
  std::vector<std::shared_ptr<QV::Data::CharaDataObject>> CharaDataObjects;

  static inline std::vector<QV::Data::CharaData> CharaDatas;
  std::vector<qv::Ref<CharaShowerControl>> CharacterShowers;

  // Opens the show on the character with this identifier.
  static void IntoShow(int32_t index, const std::vector<QV::Data::CharaData>& charaData);
  void Back();

protected:
  void OnAwake() override;
  void Update() override;

private:
  bool leaving_ = false;
};

}  // namespace QV::GameUI::Character
