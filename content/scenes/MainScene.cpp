// The main menu: the partner character on the right, the player's card and
// the three ways on (play, characters, settings) on the left.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/editor/ChartEditor.h"
#include "content/scenes/MenuLayout.h"
#include "content/scenes/MenuUi.h"
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/RunRecords.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/File.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/Catalogue.h"
#include "game/data/PlayerDataController.h"
#include "game/menus/ActivityDataObject.h"
#include "game/menus/MainManager.h"
#include "game/menus/SceneTable.h"
#include "game/menus/TransitionManager.h"

namespace qv::content {
namespace {

// The first play's banners, authored beside the catalogue ("tutorialActivities"
// in its index) and timed to the tutorial chart. A missing or broken file
// leaves the tutorial without banners, not the menu without a play button.
std::vector<std::shared_ptr<QV::Gameplay::Activity::ActivityDataObject>> TutorialBanners() {
  using nlohmann::json;
  std::vector<std::shared_ptr<QV::Gameplay::Activity::ActivityDataObject>> banners;
  const std::string folder = QV::Data::Catalogue::Folder();
  const auto index = File::ReadAllText(folder + "/index.json");
  // The last argument turns parse exceptions off: broken text gives a discarded value and a
  // missing file a null one, and neither passes the object check below.
  const json list = index ? json::parse(*index, nullptr, false) : json();
  // The checks run from left to right, so the key is looked up only in an object known to contain
  // it. An index without the key is a normal case and returns no banners without a warning.
  if (!list.is_object() || !list.contains("tutorialActivities") ||
      !list["tutorialActivities"].is_string())
    return banners;
  const auto text = File::ReadAllText(folder + "/" + list["tutorialActivities"].get<std::string>());
  const json items = text ? json::parse(*text, nullptr, false) : json();
  // A missing file, broken text and valid JSON of another kind all end up here, since none of them
  // is an array.
  if (!items.is_array()) {
    Debug::LogWarning("main menu: the tutorial banners are not a list; the tutorial plays without");
    return banners;
  }
  // Reads one array element as a float and gives 0 for a missing array, a short one or an element
  // that is not a number: [120, "a"] reads as 120 and 0.
  auto number = [](const json& j, size_t i) {
    return j.is_array() && j.size() > i && j[i].is_number() ? j[i].get<float>() : 0.0f;
  };
  for (const json& b : items) {
    // One bad entry is dropped and the rest of the list still loads.
    if (!b.is_object()) continue;
    auto banner = std::make_shared<QV::Gameplay::Activity::ActivityDataObject>();
    banner->StartTime = b.value("StartTime", 0.0f);
    banner->EndTime = b.value("EndTime", 0.0f);
    const json none;
    const json& pos = b.contains("Pos") ? b["Pos"] : none;
    const json& size = b.contains("Size") ? b["Size"] : none;
    const json& rotation = b.contains("Rotation") ? b["Rotation"] : none;
    const json& color = b.contains("color") ? b["color"] : none;
    banner->Pos = Vector2(number(pos, 0), number(pos, 1));
    banner->Size = Vector3(number(size, 0), number(size, 1), number(size, 2));
    banner->Rotation = Vector3(number(rotation, 0), number(rotation, 1), number(rotation, 2));
    banner->text = b.value("text", "");
    banner->sprite = menu::Picture(b.value("sprite", ""));
    // Takes a colour only when all four channels are there; otherwise the banner keeps the colour
    // it was created with.
    if (color.is_array() && color.size() == 4)
      banner->color = Color(number(color, 0), number(color, 1), number(color, 2), number(color, 3));
    std::vector<Keyframe> keys;
    // Keys keep the order of the file, and entries that are not objects are skipped. Without a
    // curve the list stays empty and so does the banner's curve.
    if (b.contains("curve") && b["curve"].is_array())
      for (const json& k : b["curve"])
        if (k.is_object())
          keys.emplace_back(k.value("time", 0.0f), k.value("value", 0.0f),
                            k.value("inTangent", 0.0f), k.value("outTangent", 0.0f));
    banner->curve = AnimationCurve(std::move(keys));
    banners.push_back(std::move(banner));
  }
  return banners;
}

// The play button has a colour of its own, so it stands out from the two that share kSecondary.
const Color kPlay(0.95f, 0.42f, 0.55f, 1);
const Color kSecondary(0.16f, 0.2f, 0.36f, 0.92f);

// Lays out the picture, partner, card and buttons, then creates the manager and gives it pointers
// to the parts it drives. The shared objects and the records are ensured first, before anything
// here could need them.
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
  // Fits a partner picture of any shape inside the 480 by 720 box without distorting it.
  partner->SetPreserveAspect(true);
  // The partner is there to be looked at, so its large box must not swallow taps.
  partner->SetRaycastTarget(false);

  GameObject* title = menu::Ui("Title", canvas, Vector2(0, 1), Vector2(0, 1), Vector2(0, 1),
                               Vector2(64, -48), Vector2(640, 90));
  menu::Label(title, "Quill Verse", 64, TextAnchor::MiddleLeft);

  // The player's card: name and overall rating.
  GameObject* card = menu::Ui("PlayerCard", canvas, Vector2(0, 1), Vector2(0, 1), Vector2(0, 1),
                              Vector2(64, -150), Vector2(360, 84));
  MenuLayout::AddImage(card, "UI/RoundedRect", Color(0, 0, 0, 0.4f));
  // The name takes the card's upper half and the rating the lower, 42 units each. A width of -40
  // about a centred pivot leaves a margin of 20 on both sides.
  GameObject* nameRow = menu::Ui("Name", card, Vector2(0, 0.5f), Vector2(1, 1), Vector2(0.5f, 0.5f),
                                 Vector2(0, 0), Vector2(-40, 0));
  GameObject* ratingRow = menu::Ui("Rating", card, Vector2(0, 0), Vector2(1, 0.5f),
                                   Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(-40, 0));
  auto* player = card->AddComponent<QV::Global::PlayerDataController>();
  // "Player" and "NDV--" are starting texts, shown until the controller writes to these labels.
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

  // For chart authors: the chart-set list of the editor, which comes back here.
  Button* editor =
      MenuLayout::TextButton("ChartEditor", canvas, Vector2(0, 0.5f), Vector2(64, -270),
                             Vector2(360, 60), "Chart editor", Color(0.1f, 0.12f, 0.22f, 0.8f), 24);
  // The unary plus turns the lambda into a plain function pointer, which works only while it
  // captures nothing; the handler therefore uses static names alone.
  editor->onClick.Add(+[] {
    QV::GameUI::Global::TransitionManager::DoScene(QV::Editor::ChartEditor::ListSceneName,
                                                   QV::GameUI::Global::SceneTable::White);
  });

  auto* m = GameObject::Create("MainManager")->AddComponent<QV::GameUI::Main::MainManager>();
  m->chapterSelectButton = play;
  m->characterSelectButton = characters;
  m->settingButton = settings;
  m->Partner = partner;
  // The catalogue may have no tutorial; the chapter data and level list are then left as the
  // manager was created with them.
  if (auto tutorial = QV::Data::Catalogue::Tutorial()) {
    m->ChapterData = tutorial->CurrentData();
    m->levelDatasObjects = tutorial->levelDataObjects;
  }
  // Loaded whether or not a tutorial was found, and read from disk again each time the menu is
  // built.
  m->activityDataObjects = TutorialBanners();
}

// Runs at start-up for its side effect, tying the builder to the main menu's entry in the scene
// table.
const bool registered = [] {
  SceneManager::Register(QV::GameUI::Global::SceneTable::MainScene, BuildMain);
  return true;
}();

}  // namespace
}  // namespace qv::content
