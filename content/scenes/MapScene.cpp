// The map chapter told as two roads side by side. Which songs walk which road
// is written in the chapter's own file under "routes"; a chapter file without
// them splits its songs in half, so the screen never opens an empty road.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
#include "game/data/LevelDataObject.h"
#include "game/menus/ChapterSelectManager.h"
#include "game/menus/MapManager.h"
#include "game/menus/SceneTable.h"

namespace qv::content {
namespace {

using QV::Data::ChapterDataObject;
using QV::Data::LevelDataObject;
using LevelList = std::vector<std::shared_ptr<LevelDataObject>>;

struct Route {
  std::string name, introduction;
  LevelList levels;
};

// The chapter file the catalogue index lists for `identifier`, parsed.
nlohmann::json ChapterFile(const std::string& identifier) {
  const std::string folder = QV::Data::Catalogue::Folder();
  const auto index = File::ReadAllText(folder + "/index.json");
  if (!index) return {};
  // With exceptions turned off, a malformed file parses to a discarded value for which is_object()
  // is false, so a bad index ends in null and a bad chapter file is passed over.
  const auto list = nlohmann::json::parse(*index, nullptr, false);
  if (!list.is_object() || !list.contains("chapters") || !list["chapters"].is_array()) return {};
  for (const auto& entry : list["chapters"]) {
    if (!entry.is_string()) continue;
    const auto text = File::ReadAllText(folder + "/" + entry.get<std::string>());
    if (!text) continue;
    auto chapter = nlohmann::json::parse(*text, nullptr, false);
    // The object check has to come first, because value() throws on anything that is not an
    // object. The first match in index order wins.
    if (chapter.is_object() && chapter.value("identifier", "") == identifier) return chapter;
  }
  return {};
}

// The result has at least two roads, which lets BuildMap index 0 and 1 without a check. Roads past
// the second stay in the result but do not reach the screen.
std::vector<Route> Routes(const ChapterDataObject& chapter) {
  std::vector<Route> routes;
  const nlohmann::json file = ChapterFile(chapter.identifier);
  if (file.is_object() && file.contains("routes") && file["routes"].is_array()) {
    for (const auto& r : file["routes"]) {
      if (!r.is_object()) continue;
      Route route{r.value("name", ""), r.value("introduction", ""), {}};
      if (r.contains("levels") && r["levels"].is_array())
        for (const auto& song : r["levels"]) {
          if (!song.is_string()) continue;
          // The outer loop follows the file, so its order decides the order on the card. A title
          // that matches no level adds nothing, one shared by two levels adds both, and one
          // written twice adds its level twice.
          for (const auto& level : chapter.levelDataObjects)
            if (level && level->CurrentData()->songName == song.get<std::string>())
              route.levels.push_back(level);
        }
      routes.push_back(std::move(route));
    }
  }
  // If either leading road matched no level, the file's routes are dropped altogether, names and
  // introductions included.
  if (routes.size() < 2 || routes[0].levels.empty() || routes[1].levels.empty()) {
    Debug::LogWarning("map: chapter '" + chapter.identifier +
                      "' names no two routes; its songs are split in half");
    const LevelList& all = chapter.levelDataObjects;
    // Rounding up gives the first road the odd song: 5 levels make half = 3, so roads of 3 and 2.
    // An empty list gives two empty roads.
    const size_t half = (all.size() + 1) / 2;
    routes = {{"First Road", "", LevelList(all.begin(), all.begin() + half)},
              {"Second Road", "", LevelList(all.begin() + half, all.end())}};
  }
  return routes;
}

// The whole card is the button, and its labels let presses through. The pivot is the centre, so
// with a width of 500 x = -270 covers -520 to -20 and x = 270 covers 20 to 520, a gap of 40.
Button* RouteCard(GameObject* canvas, const char* name, float x, const Route& route, Color color) {
  GameObject* card =
      menu::At(name, canvas, Vector2(0.5f, 0.5f), Vector2(x, -50), Vector2(500, 400));
  MenuLayout::AddImage(card, "UI/RoundedRect", color);
  auto* button = card->AddComponent<Button>();
  // Stretches a line across the card, 56 narrower than it: 444 wide with 28 free on each side.
  // `top` counts downwards and is negated because y grows upwards.
  auto text = [&](const char* n, float top, float height, const std::string& s, int size, Color c) {
    GameObject* go = menu::Ui(n, card, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1),
                              Vector2(0, -top), Vector2(-56, height));
    menu::Label(go, s, size, TextAnchor::UpperLeft, c);
  };
  text("Name", 28, 56, route.name, 40, Color::white());
  text("Introduction", 92, 96, route.introduction, 22, Color(1, 1, 1, 0.85f));
  // Rows are 40 high and 46 apart. The fourth starts at 210 + 3 * 46 = 348 and ends at 388, the
  // last to fit the card's height of 400.
  float top = 210;
  for (const auto& level : route.levels) {
    text("Song", top, 40, "\xE2\x99\xAA  " + level->CurrentData()->songName, 28, Color::white());
    top += 46;
  }
  return button;
}

void BuildMap() {
  PersistentObjects::Ensure();
  RunRecords::Ensure();
  const auto& chapters = QV::Data::Catalogue::Chapters();
  const size_t mapIndex = QV::GameUI::ChapterSelect::ChapterSelectManager::MapChapterIndex;
  const std::shared_ptr<ChapterDataObject> chapter =
      chapters.size() > mapIndex ? chapters[mapIndex] : nullptr;

  GameObject* canvas = MenuLayout::Canvas("MapCanvas");
  // 1707 x 960 is 16:9 at the canvas height of a 4:3 screen, so the picture covers that view as
  // well as 1280 x 720.
  MenuLayout::AddImage(
      menu::At("Background", canvas, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1707, 960)),
      chapter ? chapter->illustration : "");
  MenuLayout::AddImage(menu::Fill("Veil", canvas), "", Color(0.04f, 0.04f, 0.1f, 0.55f));

  GameObject* title = menu::Ui("Title", canvas, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1),
                               Vector2(0, -30), Vector2(-320, 64));
  menu::Label(title, chapter ? chapter->chapterName : "", 48, TextAnchor::MiddleCenter);
  GameObject* intro = menu::Ui("Introduction", canvas, Vector2(0, 1), Vector2(1, 1),
                               Vector2(0.5f, 1), Vector2(0, -98), Vector2(-320, 64));
  menu::Label(intro, chapter ? chapter->chapterTitle : "", 22, TextAnchor::UpperCenter,
              Color(1, 1, 1, 0.85f));

  auto* m = GameObject::Create("MapManager")->AddComponent<QV::GameUI::Map::MapManager>();
  m->backButton =
      MenuLayout::IconButton("Back", canvas, Vector2(0, 1), Vector2(36, -36), "UI/Icon/Back");
  m->settingButton = MenuLayout::IconButton("Settings", canvas, Vector2(1, 1), Vector2(-36, -36),
                                            "UI/Icon/Settings");
  // With no chapter at that index the screen still gets its back and settings buttons; the
  // manager's road fields are left unset here.
  if (!chapter) return;
  const std::vector<Route> routes = Routes(*chapter);
  m->schapterDataObjects = {chapter};
  m->firstRouteLevels = routes[0].levels;
  m->secondRouteLevels = routes[1].levels;
  m->firstRouteButton =
      RouteCard(canvas, "FirstRoute", -270, routes[0], Color(0.93f, 0.62f, 0.25f, 0.92f));
  m->secondRouteButton =
      RouteCard(canvas, "SecondRoute", 270, routes[1], Color(0.36f, 0.28f, 0.62f, 0.92f));
}

// The constant exists for its initialiser, which registers BuildMap during static initialisation.
const bool registered = [] {
  SceneManager::Register(QV::GameUI::Global::SceneTable::MapScene, BuildMap);
  return true;
}();

}  // namespace
}  // namespace qv::content
