#include "content/scenes/PlayScreen.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/scenes/MenuLayout.h"
#include "content/scenes/MenuUi.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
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
#include "game/play/PlayConstants.h"
#include "game/play/StopSPC.h"
#include "game/play/WaterPost.h"
#include "game/playback/MainCommander.h"
#include "game/playback/SpriteController.h"

namespace qv::content {

namespace {

const Color kSoft(1, 1, 1, 0.75f);
const Color kPanel(0.06f, 0.07f, 0.12f, 0.92f);
constexpr float kWide = 16.0f / 9.0f;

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

// The holder's scale frames the wide picture on a 16:9 view. A view widened
// by `taller` (as high again over the same width) needs it that much larger;
// the pad picture of narrow screens comes at another size and shape (its
// height is the view's where the wide one's is 0.44 of it, stretched across),
// so there the holder undoes that and fills the view as the wide picture
// fills a 16:9 one. Left alone, a 4:3 screen showed a fifth of the pad picture
// three times too large, blurred and pulled wide.
void FitBackground(Transform& holder, float aspect, float taller) {
  const Vector3 scale = holder.localScale();
  using Conductor = Main::MainCommander;
  const std::string folder = UIController::SpriteController::ImageFolder;
  std::shared_ptr<Sprite> wide = Resources::Load<Sprite>(folder + "DarkBackground16");
  std::shared_ptr<Sprite> pad = Resources::Load<Sprite>(folder + "DarkBackground4");
  if (Conductor::WideBackground(aspect) || !wide || !pad) {
    holder.SetLocalScale(scale * taller);
    return;
  }
  const Vector3 wideSize = Conductor::BackgroundSize(kWide);
  const Vector3 padSize = Conductor::BackgroundSize(aspect);
  const float width = scale.x * wideSize.x * wide->size().x;
  const float height = scale.y * wideSize.y * wide->size().y * taller;
  holder.SetLocalScale(
      Vector3(width / (padSize.x * pad->size().x), height / (padSize.y * pad->size().y), scale.z));
}

// The triangle's top edge meets the top of a 16:9 view. A taller view would
// show that edge as a line across the screen under the title, so the triangle
// grows about its lowest corner until its top clears the view: the same V,
// with longer arms, its corner where it was.
void FitTriangle(Transform& triangle, const Vector3& eye, float halfHeightPerDepth) {
  std::shared_ptr<Sprite> picture = Resources::Load<Sprite>(
      std::string(UIController::SpriteController::ImageFolder) + "DarkTriangle16");
  if (!picture) return;
  const Vector3 at = triangle.position();
  const Vector3 scale = triangle.localScale();
  const float half = 0.5f * scale.y * picture->size().y;
  const float corner = at.y - half;
  const float top = at.y + half;
  // A little past the view's top, so not even a pixel row of the edge shows.
  const float viewTop = eye.y + 1.02f * halfHeightPerDepth * (at.z - eye.z);
  if (top >= viewTop || top <= corner) return;
  const float grow = (viewTop - corner) / (top - corner);
  triangle.SetLocalScale(Vector3(scale.x * grow, scale.y * grow, scale.z));
  triangle.SetPosition(Vector3(at.x, corner + grow * half, at.z));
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
    const float before = std::tan(stage.camera->fieldOfView() * 0.5f * Mathf::Deg2Rad);
    const float after = before * kWide / aspect;
    stage.camera->SetFieldOfView(2.0f * std::atan(after) * Mathf::Rad2Deg);
    // The background grows with the view, so no edge of it shows.
    if (stage.background && stage.background->transform().parent()) {
      Transform& holder = *stage.background->transform().parent();
      FitBackground(holder, aspect, after / before);
      // The conductor puts the camera in front of the background.
      const Vector3 eye =
          holder.position() - Vector3(0, 0, QV::Gameplay::PlayConstants::CameraDistance);
      if (stage.triangle) FitTriangle(stage.triangle->transform(), eye, after);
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
  // Under everything else on the HUD: the text is white, and a light chart's
  // background is nearly white at the top.
  GameObject* shade = menu::Ui("Shade", hud, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1),
                               Vector2(0, 0), Vector2(0, 170));
  menu::Panel(shade, Color::white(), "UI/Shade");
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
  // The tier and level sit on a strip of their own atop the picture, readable
  // over any background.
  GameObject* diff = menu::At("Difficulty", hud, Vector2(0, 0), Vector2(24, 123), Vector2(176, 40));
  menu::Panel(diff, Color(0, 0, 0, 0.5f));
  GameObject* diffLabel = menu::Fill("Label", diff, Vector2(10, 0));
  Text* diffText =
      menu::Bold(menu::Label(diffLabel, "", 26, TextAnchor::MiddleLeft, Color::white()));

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
