// The result screen: the play's illustration behind everything, the song, its
// composer, tier and level, the score with its mark, the four counts, the
// partner, the ways on (back to the songs, play again), and a word when a
// new best could not be written.
#include <string>

#include "content/scenes/MenuLayout.h"
#include "content/scenes/MenuUi.h"
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/RunRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/ResultManager.h"
#include "game/menus/SceneTable.h"

namespace qv::content {
namespace {

using QV::GameUI::Result::ResultManager;
const Color kSoft(1, 1, 1, 0.75f);

// The picture a result shows when nobody chose a partner.
constexpr const char* kDefaultPartner = "Chara/Quill";
// A name prefix rather than a folder: the number of the mark is appended straight to it, so mark 2
// loads "UI/ScoreMark/Mark2".
constexpr const char* kScoreMarkFolder = "UI/ScoreMark/Mark";

// Builds one count box and returns only its number text, so the caller can hand that to the
// manager; the caption is never touched again. The column comes from `index`: boxes start 170
// units apart and are 150 wide, which leaves 20 between them, so index 3 lands at x = 60 + 3 * 170
// = 570. Two cells with the same index would cover each other.
Text* Cell(GameObject* parent, const char* name, int index, const char* caption) {
  GameObject* cell =
      menu::At(name, parent, Vector2(0, 1), Vector2(60 + index * 170.0f, -430), Vector2(150, 92));
  menu::Panel(cell, Color(0, 0, 0, 0.45f), "UI/RoundedRect");
  GameObject* top = menu::At("Caption", cell, Vector2(0.5f, 1), Vector2(0, -8), Vector2(140, 26));
  menu::Label(top, caption, 18, TextAnchor::MiddleCenter, kSoft);
  GameObject* number = menu::At("Number", cell, Vector2(0.5f, 0), Vector2(0, 8), Vector2(140, 50));
  return menu::Bold(menu::Label(number, "0", 36, TextAnchor::MiddleCenter, Color::white()));
}

// Lays out the screen from back to front, keeping a pointer to each component whose content
// depends on the play, then gives them all to a ResultManager made last. No result is read here:
// the texts start empty or at "0".
void Build() {
  PersistentObjects::Ensure();
  // Only the store is asked for, not the chapters and characters that RunRecords::Ensure would
  // also fill in. Repeated visits to this screen add no second store.
  RunRecords::EnsureStore();  // a play that starts here still stores its best
  GameObject* canvas = MenuLayout::Canvas("ResultCanvas");

  // Big enough to cover a 4:3 screen too (the canvas is 960 units high there).
  GameObject* bgObject =
      menu::At("Background", canvas, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1707, 960));
  // No picture is named, since the illustration differs from play to play. The rect's 1707 is 960
  // * 16 / 9 rounded up, so it keeps a 16:9 shape at the taller height.
  Image* bg = menu::Panel(bgObject, Color::white(), "");
  menu::Panel(menu::Fill("Dim", canvas), Color(0.02f, 0.02f, 0.06f, 0.6f));

  GameObject* partnerObject =
      menu::At("Partner", canvas, Vector2(1, 0), Vector2(-20, 0), Vector2(440, 660));
  // The default partner is in place before the manager wakes, so the image has a picture even if
  // nothing replaces it.
  Image* partner = menu::Panel(partnerObject, Color::white(), kDefaultPartner);
  partner->SetPreserveAspect(true);

  GameObject* titleObject =
      menu::At("Title", canvas, Vector2(0, 1), Vector2(60, -108), Vector2(740, 56));
  Text* title =
      menu::Bold(menu::Label(titleObject, "", 44, TextAnchor::MiddleLeft, Color::white()));
  GameObject* composerObject =
      menu::At("Composer", canvas, Vector2(0, 1), Vector2(60, -164), Vector2(740, 32));
  Text* composer = menu::Label(composerObject, "", 24, TextAnchor::MiddleLeft, kSoft);

  GameObject* badge = menu::At("Tier", canvas, Vector2(0, 1), Vector2(60, -212), Vector2(70, 40));
  menu::Panel(badge, Color(0.85f, 0.3f, 0.45f, 1), "UI/RoundedRect");
  Text* tier = menu::Bold(menu::Label(badge, "", 24, TextAnchor::MiddleCenter, Color::white()));
  GameObject* levelObject =
      menu::At("Level", canvas, Vector2(0, 1), Vector2(142, -212), Vector2(120, 40));
  Text* level =
      menu::Bold(menu::Label(levelObject, "", 30, TextAnchor::MiddleLeft, Color::white()));

  GameObject* scoreObject =
      menu::At("Score", canvas, Vector2(0, 1), Vector2(60, -280), Vector2(500, 110));
  Text* score =
      menu::Bold(menu::Label(scoreObject, "", 88, TextAnchor::MiddleLeft, Color::white()));
  GameObject* markObject =
      menu::At("ScoreMark", canvas, Vector2(0, 1), Vector2(560, -262), Vector2(150, 150));
  // Placed at x = 560, which is the score's x of 60 plus its width of 500. It starts without a
  // picture; the candidates are loaded into the manager's `results` below.
  Image* mark = menu::Panel(markObject, Color::white(), "");
  mark->SetPreserveAspect(true);

  Text* perfect = Cell(canvas, "Perfect", 0, "PERFECT");
  Text* good = Cell(canvas, "Good", 1, "GOOD");
  Text* bad = Cell(canvas, "Bad", 2, "BAD");
  Text* miss = Cell(canvas, "Miss", 3, "MISS");

  Button* back =
      MenuLayout::IconButton("Back", canvas, Vector2(0, 1), Vector2(24, -24), "UI/Icon/Back");
  // Neither button gets a click action here; both are passed to the manager further down.
  Button* restart =
      MenuLayout::TextButton("Restart", canvas, Vector2(0, 0), Vector2(60, 48), Vector2(240, 64),
                             "Retry", Color(0.25f, 0.55f, 0.95f, 1), 30);

  // Between the counts and the buttons; hidden unless the best was not written.
  GameObject* noticeObject =
      menu::At("SaveNotice", canvas, Vector2(0, 0), Vector2(60, 124), Vector2(740, 64));
  // The notice shares the Retry button's anchor, x and height of 64, and sits 124 - 48 = 76 units
  // higher, so 12 units stay free between them. Raising either one or making Retry taller uses up
  // that gap.
  Text* saveNotice =
      menu::Label(noticeObject, "", 22, TextAnchor::MiddleLeft, Color(1, 0.8f, 0.45f, 1));
  saveNotice->SetHorizontalOverflow(Text::HorizontalWrapMode::Wrap);

  GameObject* managerObject = GameObject::Create("ResultManager");
  // Kept inactive while its fields are filled in, because adding the component to an active object
  // would wake it with the pointers still unset.
  managerObject->SetActive(false);
  auto* m = managerObject->AddComponent<ResultManager>();
  m->bg = bg;
  m->musicName = title;
  m->composerName = composer;
  m->difficulty = tier;
  m->diffNum = level;
  m->nowScore = score;
  m->ResultMark = mark;
  m->perfect = perfect;
  m->good = good;
  m->bad = bad;
  m->miss = miss;
  m->partner = partner;
  // The array's own size decides how many pictures are loaded, numbered from 0, so enlarging it
  // also calls for a picture with the next number.
  for (size_t i = 0; i < m->results.size(); ++i)
    m->results[i] = Resources::Load<Sprite>(kScoreMarkFolder + std::to_string(i));
  m->backButton = back;
  m->restartButton = restart;
  m->saveNotice = saveNotice;
  // Must stay after the last assignment: the manager wakes here, and a field set later would be
  // missing while it does.
  managerObject->SetActive(true);
}

// Runs during static initialisation, and the returned `true` only gives the variable something to
// hold. Everything in this file has internal linkage, so no other file can refer to it; the object
// file has to be linked in explicitly or the scene never registers.
const bool registered = [] {
  SceneManager::Register(QV::GameUI::Global::SceneTable::ResultScene, &Build);
  return true;
}();

}  // namespace
}  // namespace qv::content
