#include "game/menus/CharaShowerControl.h"

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "game/menus/CharacterSelectManager.h"

namespace QV::GameUI::Character {

void CharaShowerControl::Awake() {
  if (intoCharaShow) intoCharaShow->onClick.Add(this, &CharaShowerControl::Open);
}

// Reads the index when pressed, not when the card was made: Init comes after Awake.
void CharaShowerControl::Open() {
  CharacterSelectManager::IntoShow(_index, CharacterSelectManager::CharaDatas);
}

void CharaShowerControl::Init(const QV::Data::CharaData& chara) {
  if (illusion) illusion->SetSprite(qv::Resources::Load<qv::Sprite>(chara._Sprite));
  if (nameBox) nameBox->SetColor(chara.NameBoxColor);
  if (name) name->SetText(chara.charaName);
  _index = chara.identifier;
}

}  // namespace QV::GameUI::Character
