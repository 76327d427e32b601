// The chapter carousel over a pale wash of the chapter's picture (the cards
// write in ink, so the page stays light), with the coloured line below it.
#include <algorithm>

#include "content/scenes/MenuLayout.h"
#include "content/scenes/MenuUi.h"
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/RunRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/ChapterSelectManager.h"
#include "game/menus/SceneTable.h"

namespace qv::content {
namespace {

using QV::GameUI::ChapterSelect::ChapterSelectManager;

// Creates the pieces from the back forwards (picture, wash, line, cards, captions, buttons), then
// hands the ones the manager works with to a single ChapterSelectManager. The two Ensure calls
// come first, so what they set up is there before the manager is added.
void BuildChapterSelect() {
  PersistentObjects::Ensure();
  RunRecords::Ensure();
  GameObject* canvas = MenuLayout::Canvas("ChapterSelectCanvas");
  Image* bg = MenuLayout::AddImage(
      menu::At("Background", canvas, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1707, 960)), "");
  bg->SetRaycastTarget(false);
  // Half-opaque near-white: a picture channel of 0.2 shows as 0.2 * 0.5 + 0.97 * 0.5 = 0.585,
  // light enough for ink. It covers the canvas, so it gives up the pointer like the picture under
  // it.
  MenuLayout::AddImage(menu::Fill("Wash", canvas), "", Color(0.97f, 0.97f, 1, 0.5f))
      ->SetRaycastTarget(false);

  // Anchored to both side edges with no extra width, so it follows the canvas; only the height of
  // 8 is fixed.
  GameObject* lineObject = menu::Ui("Line", canvas, Vector2(0, 0.5f), Vector2(1, 0.5f),
                                    Vector2(0.5f, 0.5f), Vector2(0, -215), Vector2(0, 8));
  Image* line = MenuLayout::AddImage(lineObject, "");
  line->SetRaycastTarget(false);

  // A sizeless origin for the cards. Start uses the same -120 shift, which keeps that button in
  // line with them.
  GameObject* cards =
      menu::At("Cards", canvas, Vector2(0.5f, 0.5f), Vector2(-120, 50), Vector2(0, 0));

  // The width is the canvas less 320, which leaves 160 free at either end for the corner buttons.
  GameObject* heading = menu::Ui("Heading", canvas, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1),
                                 Vector2(0, -36), Vector2(-320, 60));
  menu::Label(heading, "Choose a chapter", 36, TextAnchor::MiddleCenter,
              Color(0.1f, 0.1f, 0.16f, 1));
  GameObject* hint = menu::Ui("Hint", canvas, Vector2(0, 0), Vector2(1, 0), Vector2(0, 0),
                              Vector2(40, 40), Vector2(-420, 40));
  menu::Label(hint, "Drag sideways to browse", 22, TextAnchor::MiddleLeft,
              Color(0.1f, 0.1f, 0.16f, 0.8f));

  Button* back =
      MenuLayout::IconButton("Back", canvas, Vector2(0, 1), Vector2(36, -36), "UI/Icon/Back");
  Button* settings = MenuLayout::IconButton("Settings", canvas, Vector2(1, 1), Vector2(-36, -36),
                                            "UI/Icon/Settings");
  Button* start =
      MenuLayout::TextButton("Start", canvas, Vector2(0.5f, 0), Vector2(-120, 28), Vector2(300, 90),
                             "Start", Color(0.95f, 0.42f, 0.55f, 1), 40);

  auto* m = GameObject::Create("ChapterSelectManager")->AddComponent<ChapterSelectManager>();
  if (auto t = TemplateRegistry::Find("ChapterSelect/ChapterShower")) m->chapterShowerPrefab = *t;
  m->chapterTransform = &cards->transform();
  m->backButton = back;
  m->settingButton = settings;
  m->startButton = start;
  m->bg = bg;
  m->line = line;
  // Pushed in ChapterData order, so an index means the same chapter in both lists; skipping an
  // entry would shift the ones after it.
  for (const auto& chapter : ChapterSelectManager::ChapterData)
    m->bgImage.push_back(menu::Picture("Background/Chapter/" + chapter.identifier));
  m->scrollSpeed = 2.0f;  // a full screen's drag moves about two and a half chapters
  m->bounceSpeed = 4.0f;
  m->bounceCurve = AnimationCurve({{0, 0, 0, 2.2f}, {1, 1, 0, 0}});  // quick out, soft landing
  // The card in focus draws last, above its neighbours.
  m->topOrder = std::max(0, static_cast<int>(ChapterSelectManager::ChapterData.size()) - 1);
}

// Runs during static initialisation and only stores the builder under the scene's name; the bool
// gives the lambda somewhere to run.
const bool registered = [] {
  SceneManager::Register(QV::GameUI::Global::SceneTable::ChapterSelectScene, BuildChapterSelect);
  return true;
}();

}  // namespace
}  // namespace qv::content
