// Object templates of chart playback: the runtime track, one note per kind
// (the play form under "Note/", the editor form under "Note_Prefab/"), the
// bars between chained notes and the hit effect of each judgement theme.
// Pictures are loaded by resource path; a missing one leaves the renderer
// empty rather than stopping the build.
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/playback/BondController.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteQueue.h"
#include "game/playback/NoteSpriteController.h"
#include "game/playback/SpriteController.h"
#include "game/playback/TrackController.h"

namespace qv::content {
namespace {

constexpr const char* kKinds[] = {"Tap", "Flick", "Slick", "Hold", "Drag", "Select"};

std::shared_ptr<Sprite> Picture(const std::string& name) {
  return Resources::Load<Sprite>(UIController::SpriteController::ImageFolder + name);
}

GameObject* BuildTrack(Transform* parent) {
  GameObject* go = GameObject::Create("Track", parent);
  go->SetTag("Track");
  auto* track = go->AddComponent<Track::TrackController>();
  auto* queue = go->AddComponent<Track::NoteQueue>();
  track->noteQueue = queue;
  // Stands ahead of the notes; play mode removes it once the queue is filled.
  GameObject::Create("Lead", &go->transform());
  return go;
}

GameObject* BuildNote(Transform* parent, const std::string& kind, bool editor) {
  GameObject* go = GameObject::Create(kind, parent);
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->SetSprite(Picture(kind));
  // Notes draw above the bars that join them.
  renderer->SetSortingOrder(2);
  auto* sprite = go->AddComponent<Note::NoteSpriteController>();
  sprite->Sprite_ = Picture(kind + "Multiple");
  // The shimmer keeps a flying note opaque: play starts every note transparent.
  sprite->isRandomVariations = true;
  auto* source = go->AddComponent<AudioSource>();
  source->playOnAwake = false;
  auto* note = go->AddComponent<Note::NoteController>();
  note->noteSpriteController = sprite;
  note->audioSource = source;
  sprite->controller = note;
  // Scaled to nothing until it flies in.
  go->transform().SetLocalScale(editor ? Vector3(1, 1, 1) : Vector3(0, 0, 0));
  return go;
}

GameObject* BuildBond(Transform* parent, const std::string& kind) {
  GameObject* go = GameObject::Create(kind + "Body", parent);
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->SetSprite(Picture(kind + "Body"));
  renderer->SetSortingOrder(1);
  auto* sprite = go->AddComponent<UIController::SpriteController>();
  sprite->Sprite_ = Picture(kind + "BodyMultiple");
  sprite->sleepWhenIdle = true;
  auto* bond = go->AddComponent<Note::BondController>();
  bond->spriteController = sprite;
  go->transform().SetLocalScale(Vector3(0, 0, 0));
  return go;
}

GameObject* BuildHitEffect(Transform* parent, const std::string& theme) {
  GameObject* go = GameObject::Create("HitEffect_" + theme, parent);
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->SetSprite(Resources::Load<Sprite>("Themed/HitEffect/" + theme));
  renderer->SetSortingOrder(3);
  // An effect is a flash: it clears itself away.
  Object::Destroy(go, 0.35f);
  return go;
}

const bool registered = [] {
  TemplateRegistry::Register("Track_Prefab/baseTrack", &BuildTrack);
  for (const char* kind : kKinds) {
    const std::string k(kind);
    TemplateRegistry::Register("Note/" + k,
                               [k](Transform* parent) { return BuildNote(parent, k, false); });
    TemplateRegistry::Register("Note_Prefab/" + k,
                               [k](Transform* parent) { return BuildNote(parent, k, true); });
  }
  TemplateRegistry::Register("Note/HoldBody",
                             [](Transform* parent) { return BuildBond(parent, "Hold"); });
  TemplateRegistry::Register("Note/DragBody",
                             [](Transform* parent) { return BuildBond(parent, "Drag"); });
  for (const char* theme : {"Light", "Dark", "SparkLight"}) {
    const std::string t(theme);
    TemplateRegistry::Register("Themed/JudgementPrefab/" + t,
                               [t](Transform* parent) { return BuildHitEffect(parent, t); });
  }
  return true;
}();

}  // namespace
}  // namespace qv::content
