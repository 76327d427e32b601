// The title screen: the game's name over the first chapter's picture, the
// version line, and a black sheet that lifts once the audio output is up.
// The records store starts here, so the first run writes "data.json".
#include <memory>

#include "content/scenes/MenuLayout.h"
#include "content/scenes/MenuUi.h"
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/RunRecords.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/ui/Image.h"
#include "game/data/Catalogue.h"
#include "game/menus/EntryManager.h"
#include "game/menus/SceneTable.h"

namespace qv::content {
namespace {

constexpr const char* kTitleMusic = "Music/System/Title";

void BuildEntry() {
  PersistentObjects::Ensure();
  RunRecords::EnsureStore();

  GameObject* canvas = MenuLayout::Canvas("EntryCanvas");
  // Big enough to cover 16:9 and 4:3 canvases alike without stretching.
  MenuLayout::AddImage(
      menu::At("Background", canvas, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1707, 960)),
      "Illustration/Chapter/Chapter1");
  MenuLayout::AddImage(menu::Fill("Veil", canvas), "", Color(0.02f, 0.02f, 0.07f, 0.6f));

  GameObject* title =
      menu::At("Title", canvas, Vector2(0.5f, 0.5f), Vector2(0, 70), Vector2(1000, 140));
  menu::Label(title, "Quill Verse", 104, TextAnchor::MiddleCenter);
  GameObject* tagline =
      menu::At("Tagline", canvas, Vector2(0.5f, 0.5f), Vector2(0, -10), Vector2(900, 40));
  menu::Label(tagline, "catch every note on the arc", 26, TextAnchor::MiddleCenter,
              Color(0.8f, 0.85f, 1, 0.85f));

  // "Tap to start" breathes so the screen reads as waiting, not frozen.
  GameObject* tap =
      menu::At("TapToStart", canvas, Vector2(0.5f, 0.5f), Vector2(0, -170), Vector2(600, 50));
  menu::Label(tap, "Tap to start", 34, TextAnchor::MiddleCenter);
  auto pulse = std::make_shared<AnimationClip>("Pulse");
  pulse->SetWrapMode(WrapMode::Loop);
  pulse->SetCurve("Text", "Graphic.color.a", AnimationCurve({{0, 1}, {0.9f, 0.35f}, {1.8f, 1}}));
  tap->AddComponent<Animation>()->AddClip(pulse);

  GameObject* version = menu::Ui("Version", canvas, Vector2(0, 0), Vector2(1, 0), Vector2(0, 0),
                                 Vector2(24, 16), Vector2(-48, 30));
  Text* versionText = menu::Label(version, "", 18, TextAnchor::LowerLeft, Color(1, 1, 1, 0.7f));

  Image* mask = MenuLayout::AddImage(menu::Fill("BlackMask", canvas), "", Color::black());
  mask->SetRaycastTarget(false);

  GameObject* managerObject = GameObject::Create("EntryManager");
  auto* music = managerObject->AddComponent<AudioSource>();
  music->SetClip(Resources::Load<AudioClip>(kTitleMusic));
  music->SetLoop(true);
  auto* m = managerObject->AddComponent<QV::GameUI::Entry::EntryManager>();
  m->audioSource = music;
  m->versionShow = versionText;
  m->blackMask = mask;
  m->chapterDataObjects = QV::Data::Catalogue::Chapters();
  m->charaDataObjects = QV::Data::Catalogue::Characters();
}

const bool registered = [] {
  SceneManager::Register(QV::GameUI::Global::SceneTable::EntryScene, BuildEntry);
  return true;
}();

}  // namespace
}  // namespace qv::content
