// The two templates of the character screens: a card of the character
// select and a full page of the character show. Both are laid out on the
// menus' 1080-high canvas and filled by their components' Init.
#include "content/scenes/MenuUi.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "game/menus/CharaShower.h"
#include "game/menus/CharaShowerControl.h"

namespace qv::content {
namespace {

using namespace menu;

// Templates may be built without a parent; null is passed on as null instead of being
// dereferenced.
GameObject* ParentObject(Transform* parent) { return parent ? &parent->gameObject() : nullptr; }

// Counted from the top of the 560-high card, the picture covers 24 to 414 and the name box 440 to
// 532. A change to one height has to respect the other.
GameObject* BuildCard(Transform* parent) {
  GameObject* card =
      At("Chara Card", ParentObject(parent), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(300, 560));
  auto* face = card->AddComponent<Image>();
  face->SetSprite(Picture("UI/Panel"));
  face->SetColor(Color(0.75f, 0.8f, 1, 0.9f));
  auto* button = card->AddComponent<Button>();
  button->SetTargetGraphic(face);

  GameObject* picture =
      At("Illustration", card, Vector2(0.5f, 1), Vector2(0, -24), Vector2(260, 390));
  auto* illusion = Panel(picture, Color(1, 1, 1, 1));
  illusion->SetPreserveAspect(true);
  GameObject* box = At("Name Box", card, Vector2(0.5f, 0), Vector2(0, 28), Vector2(260, 92));
  auto* nameBox = Panel(box, Color(1, 1, 1, 1), "UI/RoundedRect");
  Text* name = Label(box, "", 42, TextAnchor::MiddleCenter, Color(0.08f, 0.09f, 0.16f, 1));

  auto* control = card->AddComponent<QV::GameUI::Character::CharaShowerControl>();
  // Linked before the card is returned, so the caller's Init already has its parts to fill.
  control->illusion = illusion;
  control->nameBox = nameBox;
  control->name = name;
  control->intoCharaShow = button;
  return card;
}

GameObject* BuildPage(Transform* parent) {
  GameObject* page = Fill("Chara Page", ParentObject(parent));
  // The same picture large and faint behind everything, as a backdrop.
  GameObject* back =
      At("Backdrop", page, Vector2(0.5f, 0.5f), Vector2(0, -760), Vector2(1920, 2880));
  // At 2880 high and centred 760 below the middle, the backdrop reaches from 680 above the middle
  // to 2200 below. A 1080-high canvas shows only 540 each way, so what is seen is a band near the
  // picture's top, 140 to 1220 down.
  auto* bgIllusion = Panel(back, Color(1, 1, 1, 0.1f));
  bgIllusion->SetPreserveAspect(true);
  // The picture spans x -490 to -50 and the texts 20 to 490, so the pair sits evenly about the
  // centre.
  GameObject* picture =
      At("Illustration", page, Vector2(0.5f, 0.5f), Vector2(-270, 20), Vector2(440, 660));
  auto* illusion = Panel(picture, Color(1, 1, 1, 1));
  illusion->SetPreserveAspect(true);
  // Pivoted at its bottom edge, the name grows up from 170; the introduction is pivoted at its top
  // and hangs from 150, which keeps 20 between them.
  GameObject* nameObject = Ui("Name", page, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(0, 0),
                              Vector2(20, 170), Vector2(470, 110));
  Text* name = Label(nameObject, "", 84, TextAnchor::MiddleLeft);
  GameObject* introObject = Ui("Introduction", page, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                               Vector2(0, 1), Vector2(20, 150), Vector2(470, 420));
  Text* intro = Label(introObject, "", 36, TextAnchor::UpperLeft, Palette::Soft);

  auto* shower = page->AddComponent<QV::GameUI::CharaShow::CharaShower>();
  shower->illusion = illusion;
  shower->bgIllusion = bgIllusion;
  shower->name = name;
  shower->intro = intro;
  return page;
}

// Callers find the builders by these strings, so a rename here must be matched where the template
// is requested.
const bool registered = [] {
  TemplateRegistry::Register("Chara_Prefab/Card", &BuildCard);
  TemplateRegistry::Register("Chara_Prefab/Page", &BuildPage);
  return true;
}();

}  // namespace
}  // namespace qv::content
