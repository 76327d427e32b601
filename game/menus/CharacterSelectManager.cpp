/*
 * Builds a card for each character and passes the list on to the character show when one is
 * pressed. OnAwake rebuilds the shared list from the data objects, cards read it again on a press,
 * and IntoShow turns an identifier into a list position.
 */
#include "game/menus/CharacterSelectManager.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/menus/CharaShowManager.h"
#include "game/menus/TransitionManager.h"

namespace QV::GameUI::Character {
using Global::SceneTable;

void CharacterSelectManager::IntoShow(int32_t index,
                                      const std::vector<QV::Data::CharaData>& charaData) {
  // Identifiers number the characters from 1. One outside that range would
  // open a show with no page at all; it opens on that character's place in
  // the list instead.
  int32_t open = index - 1;
  const auto n = static_cast<int32_t>(charaData.size());
  // In a list of five, identifier 3 opens position 2 directly, while 9 is searched for and falls
  // back to 0 if no character has it.
  if (open < 0 || open >= n) {
    open = 0;
    for (int32_t i = 0; i < n; ++i)
      if (charaData[static_cast<size_t>(i)].identifier == index) {
        open = i;
        break;
      }
  }
  // The list has to be set before the scene change, because the show reads it as it wakes.
  QV::GameUI::CharaShow::CharaShowManager::_init(charaData, open);
  Global::TransitionManager::DoScene(SceneTable::CharaShowScene, SceneTable::White);
}

void CharacterSelectManager::Back() {
  if (leaving_) return;
  leaving_ = true;
  Global::TransitionManager::DoScene(SceneToDo(), SceneTable::White);
}

void CharacterSelectManager::OnAwake() {
  if (backButton) backButton->onClick.Add(this, &CharacterSelectManager::Back);
  // The list is static and outlives the scene, so a second visit would otherwise double it.
  CharaDatas.clear();
  for (const auto& object : CharaDataObjects)
    if (object) CharaDatas.push_back(object->CurrentData());
  if (CharaDatas.empty()) return;
  for (const QV::Data::CharaData& chara : CharaDatas) {
    qv::GameObject* card = qv::Instantiate(charaPrefab, content.get());
    CharaShowerControl* control = card ? card->GetComponent<CharaShowerControl>() : nullptr;
    if (!control) continue;
    control->Init(chara);
    CharacterShowers.emplace_back(control);
  }
  QV::GameUI::CharaShow::CharaShowManager::SetSceneToDo(SceneTable::CharaSelectScene);
}

void CharacterSelectManager::Update() {
  if (qv::Input::GetKeyDown(qv::KeyCode::Escape)) Back();
}

}  // namespace QV::GameUI::Character
