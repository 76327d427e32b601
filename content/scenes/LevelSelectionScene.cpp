// The level select: the song on screen fills it (its entry carries the
// backdrop), the neighbouring songs wait above and below its art, and the
// tier and start buttons sit bottom right. Pressing start fades the
// controls while the entry lifts its art.
#include <memory>
#include <string>

#include "content/scenes/MenuLayout.h"
#include "content/scenes/MenuUi.h"
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/RunRecords.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/menus/LevelSelectManager.h"
#include "game/menus/SceneTable.h"

namespace qv::content {
namespace {

using QV::GameUI::LevelSelect::LevelSelectManager;

// A neighbour song's picture with an arrow; its parent is what a chapter of
// one song hides.
Button* Neighbour(GameObject* controls, const char* name, float y, const char* arrow) {
  // Holds picture and arrow together. The returned button sits on the picture, so its parent is
  // this holder, and switching that off hides both.
  GameObject* holder =
      menu::At(name, controls, Vector2(0.5f, 0.5f), Vector2(-260, y), Vector2(224, 110));
  GameObject* thumb = menu::Fill("Picture", holder);
  auto* image = MenuLayout::AddImage(thumb, "", Color(1, 1, 1, 0.8f));
  // The box is a fixed 224 by 110, so art of another shape is fitted inside it, not stretched.
  image->SetPreserveAspect(true);
  auto* button = thumb->AddComponent<Button>();
  // Anchored to the holder's right edge with its pivot on the left, so the arrow starts 12 units
  // beyond the picture.
  GameObject* label = menu::Ui("Arrow", holder, Vector2(1, 0), Vector2(1, 1), Vector2(0, 0.5f),
                               Vector2(12, 0), Vector2(60, 0));
  menu::Label(label, arrow, 36, TextAnchor::MiddleLeft);
  return button;
}

// Builds the song entries' parent, the controls and the hidden marks as separate children of the
// canvas, then hands the pieces to the manager. Keeping entries apart from controls lets the start
// fade touch just the controls.
void BuildLevelSelection() {
  PersistentObjects::Ensure();
  RunRecords::Ensure();
  GameObject* canvas = MenuLayout::Canvas("LevelSelectCanvas");
  GameObject* entries = menu::Fill("Levels", canvas);
  GameObject* controls = menu::Fill("Controls", canvas);
  // The start clip below animates this group's alpha; without the component the fade has nothing
  // to act on.
  controls->AddComponent<CanvasGroup>();

  // The chapter's name heads the song's credits, clear of the song above.
  GameObject* chapter = menu::Ui("Chapter", controls, Vector2(0.5f, 1), Vector2(0.5f, 1),
                                 Vector2(0.5f, 1), Vector2(330, -40), Vector2(520, 56));
  // The chapter is a static pointer that may be null, in which case the heading stays empty. It is
  // read once, while the scene is built.
  const std::string chapterName =
      LevelSelectManager::ChapterData ? LevelSelectManager::ChapterData->chapterName : "";
  menu::Label(chapter, chapterName, 32, TextAnchor::MiddleCenter, Color(1, 1, 1, 0.9f));

  auto* m = GameObject::Create("LevelSelectManager")->AddComponent<LevelSelectManager>();
  // If the template is not registered, levelPrefab keeps its initial value.
  if (auto t = TemplateRegistry::Find("LevelSelect/LevelShower")) m->levelPrefab = *t;
  m->levelTransform = &entries->transform();
  m->musicSource = m->gameObject().AddComponent<AudioSource>();
  m->backButton =
      MenuLayout::IconButton("Back", controls, Vector2(0, 1), Vector2(36, -36), "UI/Icon/Back");
  m->settingsButton = MenuLayout::IconButton("Settings", controls, Vector2(1, 1), Vector2(-36, -36),
                                             "UI/Icon/Settings");
  m->upLevel = Neighbour(controls, "Previous", 262, "\xE2\x96\xB2");
  m->downLevel = Neighbour(controls, "Next", -242, "\xE2\x96\xBC");
  m->diffSet =
      MenuLayout::TextButton("Tier", controls, Vector2(1, 0), Vector2(-372, 36), Vector2(220, 96),
                             "Tier", Color(0.16f, 0.2f, 0.36f, 0.92f), 34);
  m->startButton =
      MenuLayout::TextButton("Start", controls, Vector2(1, 0), Vector2(-48, 36), Vector2(300, 96),
                             "Start", Color(0.95f, 0.42f, 0.55f, 1), 40);

  GameObject* marks = menu::Fill("ScoreMarks", canvas);
  for (int i = 0; i < 6; ++i) {
    // The number in the picture's name is the slot in results, so results[3] holds Mark3; the two
    // must stay in step.
    m->results[static_cast<size_t>(i)] = MenuLayout::AddImage(
        menu::Fill("Mark" + std::to_string(i), marks), "UI/ScoreMark/Mark" + std::to_string(i));
  }
  // Switches off the whole group, so the six images are kept for the manager without being drawn
  // over the screen.
  marks->SetActive(false);

  auto fade = std::make_shared<AnimationClip>("Start");
  fade->SetWrapMode(WrapMode::Once);
  // The path is the name of the canvas child made above, so renaming "Controls" means changing it
  // here too. Alpha goes from 1 to 0 in 0.35 seconds.
  fade->SetCurve("Controls", "CanvasGroup.alpha", AnimationCurve::EaseInOut(0, 1, 0.35f, 0));
  auto* animation = canvas->AddComponent<Animation>();
  // Without this the clip could play as the scene opens and fade the controls before start is
  // pressed.
  animation->SetPlayAutomatically(false);
  animation->AddClip(fade);
  m->_canvas = animation;
  m->musicVolumeCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
}

const bool registered = [] {
  SceneManager::Register(QV::GameUI::Global::SceneTable::LevelSelectionScene, BuildLevelSelection);
  return true;
}();

}  // namespace
}  // namespace qv::content
