#include "content/scenes/PlaybackStage.h"

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/playback/SpriteController.h"

namespace qv::content {

namespace {

GameObject* Pictured(const char* name, int order) {
  GameObject* o = GameObject::Create(name);
  o->AddComponent<SpriteRenderer>()->SetSortingOrder(order);
  o->AddComponent<UIController::SpriteController>();
  return o;
}

}  // namespace

PlaybackStage BuildPlaybackStage(bool realPlayer) {
  PlaybackStage s;
  GameObject* cameraObject = GameObject::Create("MainCamera");
  s.camera = cameraObject->AddComponent<Camera>();
  s.camera->SetOrthographic(false);
  s.camera->SetFieldOfView(60);
  s.camera->SetNearClipPlane(0.3f);
  s.camera->SetFarClipPlane(1000);
  s.camera->SetBackgroundColor(Color(0, 0, 0, 1));

  // The background stands behind the circle; the camera sits 14 units in
  // front of it (the conductor's camera offset) and looks at it. The
  // conductor sizes the background as a fraction of the view; the holder
  // turns that fraction into the view's size at this distance.
  GameObject* holder = GameObject::Create("BackgroundHolder");
  holder->transform().SetPosition(Vector3(0, 0, 2));
  holder->transform().SetLocalScale(Vector3(5.85f, 5.85f, 1));
  s.background = Pictured("Background", -10);
  s.background->transform().SetParent(&holder->transform(), false);
  s.triangle = Pictured("Triangle", -9);
  s.triangle->transform().SetPosition(Vector3(0, 1.5f, 1.5f));
  s.triangle->transform().SetLocalScale(Vector3(2.2f, 2.2f, 1));
  // The judgement circle's centre, a little above the middle of the screen
  // so its lower arc, where the notes land, sits in the lower half.
  s.startVec = GameObject::Create("StartVec");
  s.startVec->transform().SetPosition(Vector3(0, 1.5f, 0));
  // The arc the notes land on, drawn at the conductor's radius (the
  // picture's circle is 4.88 units across its radius).
  GameObject* arc = GameObject::Create("JudgementArc", &s.startVec->transform());
  auto* arcRenderer = arc->AddComponent<SpriteRenderer>();
  arcRenderer->SetSprite(Resources::Load<Sprite>(
      std::string(UIController::SpriteController::ImageFolder) + "JudgementArc"));
  arcRenderer->SetSortingOrder(-5);
  s.mainElementObj = GameObject::Create("MainElement");

  s.music = GameObject::Create("SourcePlayer")->AddComponent<SourcePlayer::SourcePlayer>();
  s.themes = GameObject::Create("ThemeController")->AddComponent<Main::ThemeController>();
  s.clips = GameObject::Create("AudioClipController")->AddComponent<Main::AudioClipController>();

  // Its values go in before it wakes, as a scene hands them to its components.
  GameObject* conductorObject = GameObject::Create("MainCommander");
  conductorObject->SetActive(false);
  s.conductor = conductorObject->AddComponent<Main::MainCommander>();
  s.conductor->IsRealPlayer = realPlayer;
  s.conductor->radius = 5.5f;
  arc->transform().SetLocalScale(Vector3(5.5f / 4.88f, 5.5f / 4.88f, 1));
  s.conductor->IsUseMemoryPoolMode = false;
  s.conductor->audioClipController = s.clips;
  s.conductor->themeController = s.themes;
  s.conductor->background = s.background;
  s.conductor->startVec = s.startVec;
  s.conductor->mainElementObj = s.mainElementObj;
  conductorObject->SetActive(true);
  return s;
}

}  // namespace qv::content
