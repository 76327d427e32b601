#include "content/scenes/PlaybackStage.h"

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/playback/PlaySession.h"
#include "game/playback/SpriteController.h"

namespace qv::content {

namespace {

using Rules = QV::Gameplay::PlayConstants;

GameObject* Pictured(const char* name, int order) {
  GameObject* o = GameObject::Create(name);
  o->AddComponent<SpriteRenderer>()->SetSortingOrder(order);
  o->AddComponent<UIController::SpriteController>();
  return o;
}

}  // namespace

PlaybackStage BuildPlaybackStage(const PlaybackStageOptions& options) {
  Main::PlaySession& session = Main::PlaySession::Begin();
  session.map = options.chart;

  PlaybackStage s;
  GameObject* cameraObject = GameObject::Create("MainCamera");
  s.camera = cameraObject->AddComponent<Camera>();
  s.camera->SetOrthographic(false);
  s.camera->SetFieldOfView(60);
  s.camera->SetNearClipPlane(0.3f);
  s.camera->SetFarClipPlane(1000);
  s.camera->SetBackgroundColor(Color(0, 0, 0, 1));

  // The background stands behind the circle; the camera sits in front of it
  // (the conductor's camera offset) and looks at it. The conductor sizes the
  // background as a fraction of the view; the holder turns that fraction
  // into the view's size at this distance.
  GameObject* holder = GameObject::Create("BackgroundHolder");
  holder->transform().SetPosition(options.backgroundPosition);
  holder->transform().SetLocalScale(Vector3(5.85f, 5.85f, 1));
  s.background = Pictured("Background", -10);
  s.background->transform().SetParent(&holder->transform(), false);
  s.triangle = Pictured("Triangle", -9);
  s.triangle->transform().SetPosition(Vector3(0, 1.5f, 1.5f));
  s.triangle->transform().SetLocalScale(Vector3(2.2f, 2.2f, 1));
  s.startVec = GameObject::Create("StartVec");
  s.startVec->transform().SetPosition(options.centre);
  // The arc the notes land on, drawn at the conductor's radius. It stands
  // beside the centre object, not under it: the player's mask setting scales
  // the centre object, and the arc must stay where the notes land.
  s.arc = GameObject::Create("JudgementArc");
  s.arc->transform().SetPosition(options.centre);
  auto* arcRenderer = s.arc->AddComponent<SpriteRenderer>();
  arcRenderer->SetSprite(Resources::Load<Sprite>(
      std::string(UIController::SpriteController::ImageFolder) + "JudgementArc"));
  arcRenderer->SetSortingOrder(-5);
  const float arcScale = options.radius / Rules::ArcPictureRadius;
  s.arc->transform().SetLocalScale(Vector3(arcScale, arcScale, 1));
  s.mainElementObj = GameObject::Create("MainElement");

  s.music = GameObject::Create("SourcePlayer")->AddComponent<SourcePlayer::SourcePlayer>();
  s.themes = GameObject::Create("ThemeController")->AddComponent<Main::ThemeController>();
  s.clips = GameObject::Create("AudioClipController")->AddComponent<Main::AudioClipController>();

  if (options.conductor) AddConductor(s, options);
  if (options.touch) AddTouchController(s, options);
  return s;
}

Main::MainCommander* AddConductor(PlaybackStage& s, const PlaybackStageOptions& options) {
  // Its values go in before it wakes, as a scene hands them to its components.
  GameObject* conductorObject = GameObject::Create("MainCommander");
  conductorObject->SetActive(false);
  s.conductor = conductorObject->AddComponent<Main::MainCommander>();
  s.conductor->IsRealPlayer = options.realPlayer;
  s.conductor->radius = options.radius;
  s.conductor->IsUseMemoryPoolMode = options.memoryPool;
  s.conductor->audioClipController = s.clips;
  s.conductor->themeController = s.themes;
  s.conductor->background = s.background;
  s.conductor->startVec = s.startVec;
  s.conductor->mainElementObj = s.mainElementObj;
  conductorObject->SetActive(true);
  return s.conductor;
}

Message::TouchController* AddTouchController(PlaybackStage& s,
                                             const PlaybackStageOptions& options) {
  s.touch = s.camera->gameObject().AddComponent<Message::TouchController>();
  s.touch->TS = options.touchState;
  s.touch->IsDebug = options.touchMarkers;
  return s.touch;
}

}  // namespace qv::content
