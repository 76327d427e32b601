#include "content/scenes/PlayScreen.h"

#include <cmath>
#include <memory>

#include "content/scenes/MenuLayout.h"
#include "content/scenes/MenuUi.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/Catalogue.h"
#include "game/menus/ActivityCanvaController.h"
#include "game/menus/ChartSelectManager.h"
#include "game/menus/ScreenAspect.h"
#include "game/play/MainElementController.h"
#include "game/play/NDVBroad.h"
#include "game/play/StopSPC.h"
#include "game/play/WaterPost.h"
#include "game/playback/SpriteController.h"

namespace qv::content {

namespace {

const Color kSoft(1, 1, 1, 0.75f);
const Color kPanel(0.06f, 0.07f, 0.12f, 0.92f);
constexpr float kWide = 16.0f / 9.0f;
constexpr float kDegToRad = 3.14159265f / 180.0f;

// A number over a small caption, the way score and combo read at a glance.
Text* Counter(GameObject* parent, const char* name, Vector2 anchor, Vector2 position,
              TextAnchor align, const char* caption, const char* start) {
  GameObject* box = menu::At(name, parent, anchor, position, Vector2(360, 84));
  GameObject* number = menu::At("Number", box, Vector2(0.5f, 1), Vector2(0, 0), Vector2(360, 58));
  Text* text = menu::Bold(menu::Label(number, start, 46, align, Color::white()));
  GameObject* label = menu::At("Caption", box, Vector2(0.5f, 0), Vector2(0, 0), Vector2(360, 24));
  menu::Label(label, caption, 17, align, kSoft);
  return text;
}

// The rating board comes in once "IsInit" goes on and stays.
std::shared_ptr<AnimatorController> RatingBoardAnimation() {
  auto hidden = std::make_shared<AnimationClip>("Hidden");
  hidden->SetCurve("", "CanvasGroup.alpha", AnimationCurve::Constant(0, 0.1f, 0));
  auto appear = std::make_shared<AnimationClip>("Appear");
  appear->SetCurve("", "CanvasGroup.alpha", AnimationCurve::EaseInOut(0, 0, 0.35f, 1));
  appear->SetCurve("", "localScale.x", AnimationCurve::EaseInOut(0, 0.85f, 0.35f, 1));
  appear->SetCurve("", "localScale.y", AnimationCurve::EaseInOut(0, 0.85f, 0.35f, 1));
  auto shown = std::make_shared<AnimationClip>("Shown");
  shown->SetCurve("", "CanvasGroup.alpha", AnimationCurve::Constant(0, 0.1f, 1));
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter(QV::Gameplay::Play::NDVBroad::IsInitParameter,
                           AnimatorControllerParameterType::Bool);
  controller->AddState("Hidden", hidden).AddState("Appear", appear).AddState("Shown", shown);
  AnimatorStateTransition in;
  in.from = "Hidden";
  in.to = "Appear";
  in.conditions.push_back(
      {AnimatorConditionMode::If, QV::Gameplay::Play::NDVBroad::IsInitParameter, 0});
  controller->AddTransition(in);
  AnimatorStateTransition stay;
  stay.from = "Appear";
  stay.to = "Shown";
  stay.hasExitTime = true;
  controller->AddTransition(stay);
  return controller;
}

// Side of a banner's picture in canvas units: a note as big as a landed one.
constexpr float BannerPicture = 72;

Template BannerTemplate() {
  return {"Activity/Banner", [](Transform* parent) {
            GameObject* root = GameObject::Create<RectTransform>("Banner", parent);
            auto& rt = static_cast<RectTransform&>(root->transform());
            // A note picture is square: a wide box would squash it flat.
            rt.SetSizeDelta(Vector2(BannerPicture, BannerPicture));
            auto* picture = root->AddComponent<Image>();
            picture->SetRaycastTarget(false);
            picture->SetPreserveAspect(true);
            GameObject* caption =
                menu::At("Caption", root, Vector2(0.5f, 0), Vector2(0, -44), Vector2(760, 40));
            auto* text = caption->AddComponent<Text>();
            text->SetFontSize(26);
            text->SetAlignment(TextAnchor::MiddleCenter);
            text->SetRaycastTarget(false);
            return root;
          }};
}

}  // namespace

PlayScreen BuildPlayScreen(PlaybackStage& stage, bool handOff) {
  PlayScreen s;
  // The hand-off first: the play controller reads what it settles when it starts.
  if (handOff) {
    GameObject* handOffObject = GameObject::Create("ChartSelectManager");
    handOffObject->SetActive(false);
    s.handOff = handOffObject->AddComponent<QV::Gameplay::Managers::ChartSelectManager>();
    s.handOff->isTest = false;
    // A play handed over without a chapter (the first-play tutorial) belongs to
    // the tutorial chapter, which cannot be paused.
    if (auto tutorial = QV::Data::Catalogue::Tutorial())
      s.handOff->ChapterData__ = tutorial->CurrentData();
    handOffObject->SetActive(true);
  }

  if (stage.touch) stage.touch->IsDebug = false;  // touch markers are for chart checks
  // The circle is framed for 16:9; a narrower screen widens the view until
  // the whole arc, where every note lands, is on it.
  const float aspect = QV::GameUI::Global::ScreenAspect::Current();
  if (aspect < kWide) {
    const float before = std::tan(stage.camera->fieldOfView() * 0.5f * kDegToRad);
    const float after = before * kWide / aspect;
    stage.camera->SetFieldOfView(2.0f * std::atan(after) / kDegToRad);
    // The background grows with the view, so no edge of it shows.
    if (stage.background && stage.background->transform().parent()) {
      Transform* holder = stage.background->transform().parent();
      holder->SetLocalScale(holder->localScale() * (after / before));
    }
  }
  auto* ripple = stage.camera->gameObject().AddComponent<QV::Gameplay::Play::WaterPost>();
  ripple->EffectShader = QV::Gameplay::Play::WaterPost::LoadShader();
  ripple->_Material();
  s.ripple = ripple;

  // Banners sit under the HUD, over the playfield.
  GameObject* bannerCanvas = MenuLayout::Canvas("ActivityCanvas", 10);
  GameObject* bannerLayer = menu::Fill("Banners", bannerCanvas);
  s.banners = bannerLayer->AddComponent<QV::Gameplay::Activity::ActivityCanvaController>();
  s.banners->Prefab = BannerTemplate();

  GameObject* hud = MenuLayout::Canvas("HUD", 20);
  s.pauseButton =
      MenuLayout::IconButton("PauseButton", hud, Vector2(0, 1), Vector2(24, -24), "UI/Icon/Pause");

  GameObject* title = menu::At("Title", hud, Vector2(0, 1), Vector2(104, -22), Vector2(620, 40));
  Text* songName = menu::Bold(menu::Label(title, "", 30, TextAnchor::MiddleLeft, Color::white()));
  GameObject* composer =
      menu::At("Composer", hud, Vector2(0, 1), Vector2(104, -62), Vector2(620, 28));
  Text* composerText = menu::Label(composer, "", 20, TextAnchor::MiddleLeft, kSoft);

  Text* score = Counter(hud, "Score", Vector2(1, 1), Vector2(-28, -14), TextAnchor::MiddleRight,
                        "SCORE", "0");
  Text* combo = Counter(hud, "Combo", Vector2(0.5f, 1), Vector2(0, -14), TextAnchor::MiddleCenter,
                        "COMBO", "0");

  // Bottom left, clear of the arc: the song's picture with its tier and level above it.
  GameObject* card =
      menu::At("Illustration", hud, Vector2(0, 0), Vector2(24, 24), Vector2(176, 99));
  menu::Panel(card, Color(0, 0, 0, 0.4f));
  GameObject* picture = menu::Fill("Picture", card, Vector2(3, 3));
  picture->AddComponent<Image>()->SetRaycastTarget(false);
  auto* illustration = picture->AddComponent<UIController::SpriteController>();
  s.illustrationCard = card;
  GameObject* diff = menu::At("Difficulty", hud, Vector2(0, 0), Vector2(24, 128), Vector2(300, 36));
  Text* diffText = menu::Bold(menu::Label(diff, "", 26, TextAnchor::MiddleLeft, Color::white()));

  // The rating board, hidden until the play ends.
  GameObject* board =
      menu::At("RatingBoard", hud, Vector2(0.5f, 0.5f), Vector2(0, 40), Vector2(420, 200));
  board->SetActive(false);
  auto* group = board->AddComponent<CanvasGroup>();
  group->SetAlpha(0);
  group->SetBlocksRaycasts(false);
  menu::Panel(board, kPanel, "UI/Panel");
  GameObject* caption =
      menu::At("Caption", board, Vector2(0.5f, 1), Vector2(0, -18), Vector2(380, 30));
  menu::Label(caption, "RATING", 20, TextAnchor::MiddleCenter, kSoft);
  GameObject* value =
      menu::At("Value", board, Vector2(0.5f, 0.5f), Vector2(0, -14), Vector2(380, 100));
  Text* ndv =
      menu::Bold(menu::Label(value, "", 72, TextAnchor::MiddleCenter, Color(1, 0.86f, 0.45f, 1)));
  auto* animator = board->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(RatingBoardAnimation());
  s.ratingBoard = board->AddComponent<QV::Gameplay::Play::NDVBroad>();
  s.ratingBoard->NDVnum = ndv;
  s.ratingBoard->animator = animator;
  board->SetActive(true);

  // The pause board: a dim sheet that takes every press, and three choices.
  GameObject* pauseBoard = menu::Fill("PauseBoard", hud);
  MenuLayout::AddImage(pauseBoard, "", Color(0, 0, 0, 0.6f));
  GameObject* panel =
      menu::At("Panel", pauseBoard, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(440, 380));
  menu::Panel(panel, kPanel, "UI/Panel");
  GameObject* heading =
      menu::At("Heading", panel, Vector2(0.5f, 1), Vector2(0, -26), Vector2(400, 50));
  menu::Bold(menu::Label(heading, "PAUSED", 36, TextAnchor::MiddleCenter, Color::white()));
  s.continueButton =
      MenuLayout::TextButton("Continue", panel, Vector2(0.5f, 1), Vector2(0, -104),
                             Vector2(320, 64), "Continue", Color(0.25f, 0.55f, 0.95f, 1));
  s.replayButton = MenuLayout::TextButton("Retry", panel, Vector2(0.5f, 1), Vector2(0, -188),
                                          Vector2(320, 64), "Retry", Color(0.35f, 0.38f, 0.48f, 1));
  s.backButton =
      MenuLayout::TextButton("Back", panel, Vector2(0.5f, 1), Vector2(0, -272), Vector2(320, 64),
                             "Back to songs", Color(0.35f, 0.38f, 0.48f, 1));

  GameObject* pauseObject = &s.pauseButton->gameObject();
  pauseObject->SetActive(false);
  s.pause = pauseObject->AddComponent<QV::Gameplay::Play::StopSPC>();
  s.pause->StopBroad = Ref<RectTransform>(&static_cast<RectTransform&>(pauseBoard->transform()));
  s.pause->ConPlayButton = s.continueButton;
  s.pause->RePlayButton = s.replayButton;
  s.pause->BackButton = s.backButton;
  pauseObject->SetActive(true);

  GameObject* playScreen = GameObject::Create(PlayScreen::ObjectName);
  playScreen->SetActive(false);
  auto* c = playScreen->AddComponent<QV::Gameplay::Play::MainElementController>();
  c->SongName = songName;
  c->Composer = composerText;
  c->Score = score;
  c->Combo = combo;
  c->NDdiff = diffText;
  c->SCI = illustration;
  if (stage.background) c->SCBG = stage.background->GetComponent<UIController::SpriteController>();
  c->InitNDVBraod = s.ratingBoard;
  c->activityCanvaController = s.banners;
  playScreen->SetActive(true);
  s.controller = c;
  return s;
}

}  // namespace qv::content
