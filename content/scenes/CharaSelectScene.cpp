// The character select: a row of cards, one per character of the catalogue.
#include "content/scenes/MenuUi.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/data/Catalogue.h"
#include "game/menus/CharacterSelectManager.h"
#include "game/menus/SceneTable.h"

namespace qv::content {
namespace {

using namespace menu;
using QV::GameUI::Character::CharacterSelectManager;

// Lays out an empty row and leaves the cards to CharacterSelectManager, which gets the card
// template, the row as their parent and the catalogue's characters to show.
void Build() {
  Screen screen = MakeScreen("Characters");
  TitleBar title = MakeTitleBar(screen.canvas, "Characters");
  GameObject* hint = Ui("Hint", screen.canvas, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1),
                        Vector2(0, -180), Vector2(0, 60));
  Label(hint, "Choose a card to meet the character", 34, TextAnchor::MiddleCenter, Palette::Soft);
  GameObject* row =
      At("Cards", screen.canvas, Vector2(0.5f, 0.5f), Vector2(0, -50), Vector2(SafeWidth, 600));
  // The group places whatever is parented to the row, 36 apart, so no card needs a position of its
  // own.
  row->AddComponent<HorizontalLayoutGroup>()->SetSpacing(36);

  auto* m = GameObject::Create("CharacterSelectManager")->AddComponent<CharacterSelectManager>();
  // When no such template is registered the prefab stays unset and the rest of the scene is still
  // built.
  if (auto card = TemplateRegistry::Find("Chara_Prefab/Card")) m->charaPrefab = *card;
  m->content = &row->transform();
  m->backButton = title.back;
  m->CharaDataObjects = QV::Data::Catalogue::Characters();
}

// The initialiser registers Build before any scene can be loaded by this name.
const bool registered = [] {
  SceneManager::Register(QV::GameUI::Global::SceneTable::CharaSelectScene, Build);
  return true;
}();

}  // namespace
}  // namespace qv::content
