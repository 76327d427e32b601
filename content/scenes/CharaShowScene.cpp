// The character show: one character's page at a time, the neighbours as
// thumbnails on either side to step to, and the button that makes the shown
// character the partner.
#include "content/scenes/MenuUi.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateRegistry.h"
#include "game/menus/CharaShowManager.h"
#include "game/menus/SceneTable.h"

namespace qv::content {
namespace {

using namespace menu;
using QV::GameUI::CharaShow::CharaShowManager;

// A side button with the neighbour's picture and an arrow caption.
Button* Neighbour(GameObject* canvas, const std::string& name, float side, const std::string& arrow,
                  Image** picture) {
  // `side` serves as the anchor's x, 0 for the left edge and 1 for the right. The offset changes
  // sign with it (+40 or -40), so both buttons move inwards from their edge.
  const Vector2 anchor(side, 0.5f);
  Button* button = MakeButton(canvas, name, anchor, Vector2(side < 0.5f ? 40 : -40, 0),
                              Vector2(170, 300), "", 34, Color(1, 1, 1, 0.12f));
  // Picture and arrow share the button's height of 300: 14 above the picture, 210 for it, then 64
  // for the arrow and 8 below, 296 in all.
  GameObject* thumb =
      At("Picture", &button->gameObject(), Vector2(0.5f, 1), Vector2(0, -14), Vector2(140, 210));
  *picture = Panel(thumb, Color(1, 1, 1, 0.85f));
  (*picture)->SetPreserveAspect(true);
  GameObject* caption = Ui("Arrow", &button->gameObject(), Vector2(0, 0), Vector2(1, 0),
                           Vector2(0.5f, 0), Vector2(0, 8), Vector2(0, 64));
  Label(caption, arrow, 48, TextAnchor::MiddleCenter);
  return button;
}

// The pages' holder is made before the title bar and the side buttons, which belong in front of
// it. The manager then receives the holder, the page template and the controls.
void Build() {
  Screen screen = MakeScreen("Chara Show");
  GameObject* pages = Fill("Pages", screen.canvas);
  TitleBar title = MakeTitleBar(screen.canvas, "Characters");

  auto* m = GameObject::Create("CharaShowManager")->AddComponent<CharaShowManager>();
  if (auto page = TemplateRegistry::Find("Chara_Prefab/Page")) m->showerPrefab = *page;
  m->showerTransform = &pages->transform();
  m->backButton = title.back;
  // Neighbour returns the button and passes its picture back through the pointer argument, so both
  // locals are filled before they are handed on below.
  Image* up = nullptr;
  Image* down = nullptr;
  m->upShower = Neighbour(screen.canvas, "Previous", 0, "\u2039", &up);
  m->downShower = Neighbour(screen.canvas, "Next", 1, "\u203a", &down);
  m->upImage = up;
  m->downImage = down;
  // The caption is a separate Label because the manager needs the Text itself as applyText; dark
  // ink keeps it readable on the gold.
  Button* apply = MakeButton(screen.canvas, "Apply", Vector2(0.5f, 0), Vector2(0, 50),
                             Vector2(480, 110), "", 40, Color(0.93f, 0.78f, 0.36f, 1));
  m->applyButton = apply;
  m->applyText =
      Label(&apply->gameObject(), "", 40, TextAnchor::MiddleCenter, Color(0.1f, 0.08f, 0.05f, 1));
}

// Static initialisation order between source files is not fixed, so this registration must not
// rely on another file's having run.
const bool registered = [] {
  SceneManager::Register(QV::GameUI::Global::SceneTable::CharaShowScene, Build);
  return true;
}();

}  // namespace
}  // namespace qv::content
