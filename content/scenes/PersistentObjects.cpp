#include "content/scenes/PersistentObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/EmptySingleton.h"
#include "game/menus/TransitionManager.h"

namespace qv::content {

namespace {

Ref<GameObject> g_root;

RectTransform* Stretched(const char* name, Transform* parent, Vector2 min, Vector2 max) {
  GameObject* go = GameObject::Create<RectTransform>(name, parent);
  auto& rt = static_cast<RectTransform&>(go->transform());
  rt.SetAnchors(min, max);
  rt.SetSizeDelta(Vector2(0, 0));
  return &rt;
}

}  // namespace

void PersistentObjects::Ensure() {
  if (g_root) return;
  GameObject* root = GameObject::Create(ObjectName);
  g_root = Ref<GameObject>(root);
  root->AddComponent<QV::Utils::Singleton::EmptySingleton>();
  root->AddComponent<EventSystem>();

  // The manager sits on the root, not on the canvas it hides between fades:
  // a routine stops with an inactive object.
  auto* transition = root->AddComponent<QV::GameUI::Global::TransitionManager>();
  GameObject* canvasObject =
      GameObject::Create<RectTransform>("TransitionCanvas", &root->transform());
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->SetSortingOrder(OverlaySortingOrder);
  transition->canvas = Ref<Canvas>(canvas);
  // A full sheet with a band over each half: the three fade as one curtain.
  const Vector2 mins[3] = {{0, 0}, {0, 0.5f}, {0, 0}};
  const Vector2 maxs[3] = {{1, 1}, {1, 1}, {1, 0.5f}};
  const char* names[3] = {"Sheet", "UpperBand", "LowerBand"};
  for (int i = 0; i < 3; ++i) {
    RectTransform* rt = Stretched(names[i], &canvasObject->transform(), mins[i], maxs[i]);
    auto* image = rt->gameObject().AddComponent<Image>();
    image->SetColor(Color(0, 0, 0, 0));
    image->SetRaycastTarget(false);
    transition->transitionImage[static_cast<size_t>(i)] = Ref<Image>(image);
  }
  canvasObject->SetActive(false);
}

}  // namespace qv::content
