// The main menu: the partner character on the right, the player's card and
// the three ways on (play, characters, settings) on the left.
#include <memory>
#include <vector>

#include "content/scenes/MenuLayout.h"
#include "content/scenes/MenuUi.h"
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/RunRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/Catalogue.h"
#include "game/data/PlayerDataController.h"
#include "game/menus/ActivityDataObject.h"
#include "game/menus/MainManager.h"
#include "game/menus/SceneTable.h"

namespace qv::content {
namespace {

// The first play's captions, timed to the tutorial chart: each kind of note
// is named just before its first one arrives.
std::vector<std::shared_ptr<QV::Gameplay::Activity::ActivityDataObject>> TutorialBanners() {
  struct Line {
    float from, to;
    const char* text;
  } lines[] = {
      {0.0f, 2.5f, "Notes fly out from the centre to the arc below it"},
      {2.5f, 5.2f, "Tap: touch the arc where the note lands, as it lands"},
      {5.2f, 6.6f, "Flick: touch and swipe"},
      {6.6f, 7.9f, "Slick: a finger already there catches it"},
      {7.9f, 9.2f, "Hold: touch and keep the finger down to its end"},
      {9.2f, 10.6f, "Drag: a finger resting on its path catches it"},
      {10.6f, 12.0f, "Select: touch it as it lands"},
  };
  std::vector<std::shared_ptr<QV::Gameplay::Activity::ActivityDataObject>> banners;
  for (const Line& l : lines) {
    auto b = std::make_shared<QV::Gameplay::Activity::ActivityDataObject>();
    b->StartTime = l.from;
    b->EndTime = l.to;
    b->Pos = Vector2(0, 300);
    b->Size = Vector3(1, 1, 1);
    b->text = l.text;
    b->curve = AnimationCurve({{0, 0}, {0.15f, 1}, {0.85f, 1}, {1, 0}});
    banners.push_back(std::move(b));
  }
  return banners;
}

const Color kPlay(0.95f, 0.42f, 0.55f, 1);
const Color kSecondary(0.16f, 0.2f, 0.36f, 0.92f);

void BuildMain() {
  PersistentObjects::Ensure();
  RunRecords::Ensure();
  GameObject* canvas = MenuLayout::Canvas("MainCanvas");
  MenuLayout::AddImage(
      menu::At("Background", canvas, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1707, 960)),
      "Illustration/Chapter/Tutorial");
  MenuLayout::AddImage(menu::Fill("Veil", canvas), "", Color(0.05f, 0.06f, 0.14f, 0.55f));

  // The partner stands on the bottom edge, as tall as a 16:9 screen.
  GameObject* partnerObject = menu::Ui("Partner", canvas, Vector2(1, 0), Vector2(1, 0),
                                       Vector2(1, 0), Vector2(-70, 0), Vector2(480, 720));
  Image* partner = MenuLayout::AddImage(partnerObject, "");
  partner->SetPreserveAspect(true);
  partner->SetRaycastTarget(false);

  GameObject* title = menu::Ui("Title", canvas, Vector2(0, 1), Vector2(0, 1), Vector2(0, 1),
                               Vector2(64, -48), Vector2(640, 90));
  menu::Label(title, "Quill Verse", 64, TextAnchor::MiddleLeft);

  // The player's card: name and overall rating.
  GameObject* card = menu::Ui("PlayerCard", canvas, Vector2(0, 1), Vector2(0, 1), Vector2(0, 1),
                              Vector2(64, -150), Vector2(360, 84));
  MenuLayout::AddImage(card, "UI/RoundedRect", Color(0, 0, 0, 0.4f));
  GameObject* nameRow = menu::Ui("Name", card, Vector2(0, 0.5f), Vector2(1, 1), Vector2(0.5f, 0.5f),
                                 Vector2(0, 0), Vector2(-40, 0));
  GameObject* ratingRow = menu::Ui("Rating", card, Vector2(0, 0), Vector2(1, 0.5f),
                                   Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(-40, 0));
  auto* player = card->AddComponent<QV::Global::PlayerDataController>();
  player->Name = menu::Label(nameRow, "Player", 28, TextAnchor::MiddleLeft);
  player->Lv =
      menu::Label(ratingRow, "NDV--", 20, TextAnchor::MiddleLeft, Color(0.75f, 0.85f, 1, 1));

  Button* play = MenuLayout::TextButton("Play", canvas, Vector2(0, 0.5f), Vector2(64, 10),
                                        Vector2(360, 110), "Play", kPlay, 44);
  Button* characters =
      MenuLayout::TextButton("Characters", canvas, Vector2(0, 0.5f), Vector2(64, -100),
                             Vector2(360, 76), "Characters", kSecondary);
  Button* settings = MenuLayout::TextButton("Settings", canvas, Vector2(0, 0.5f), Vector2(64, -190),
                                            Vector2(360, 76), "Settings", kSecondary);

  auto* m = GameObject::Create("MainManager")->AddComponent<QV::GameUI::Main::MainManager>();
  m->chapterSelectButton = play;
  m->characterSelectButton = characters;
  m->settingButton = settings;
  m->Partner = partner;
  if (auto tutorial = QV::Data::Catalogue::Tutorial()) {
    m->ChapterData = tutorial->CurrentData();
    m->levelDatasObjects = tutorial->levelDataObjects;
  }
  m->activityDataObjects = TutorialBanners();
}

const bool registered = [] {
  SceneManager::Register(QV::GameUI::Global::SceneTable::MainScene, BuildMain);
  return true;
}();

}  // namespace
}  // namespace qv::content
