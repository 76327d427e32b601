/*
 * Feeds each pointer's position and button state through ProcessPointer once a frame and turns the
 * changes into handler calls. Process takes the mouse as pointer -1 or goes over the touches, and
 * SlotFor finds the slot that carries a pointer's data from frame to frame. ProcessPointer casts
 * the point, first at the canvases and then at the world, and sends enter and exit, press, drag,
 * then cancel or release. The templates at the top find handlers on an object or its parents. On
 * the mouse path ProcessMouseMessages adds separate over and drag messages for world objects.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WorldRaycaster.h"

namespace qv {
namespace {

EventSystem* currentSystem = nullptr;

// A disabled or inactive Behaviour counts as no handler, so HandlerObject goes on to the parent.
template <typename Handler>
Handler* HandlerOn(GameObject& go) {
  Handler* h = go.GetComponent<Handler>();
  if (!h) return nullptr;
  if (auto* b = dynamic_cast<Behaviour*>(h); b && !b->isActiveAndEnabled()) return nullptr;
  return h;
}

// The first object from `go` upwards that handles the event.
template <typename Handler>
GameObject* HandlerObject(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (HandlerOn<Handler>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

template <typename Handler, typename Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
  GameObject* target = HandlerObject<Handler>(go);
  if (target) fn(*HandlerOn<Handler>(*target));
  return target;
}

template <typename Handler, typename Fn>
bool Execute(GameObject* go, Fn&& fn) {
  if (!go) return false;
  Handler* h = HandlerOn<Handler>(*go);
  if (h) fn(*h);
  return h != nullptr;
}

bool IsSelfOrAncestor(const GameObject* maybeAncestor, GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == maybeAncestor) return true;
  return false;
}

GameObject* Hit(const Vector2& position) {
  Graphic* g = EventSystem::RaycastAll(position);
  return g ? &g->gameObject() : nullptr;
}

// The interface first; only where it leaves the pointer free do world sprites
// seen through a raycasting camera get it.
GameObject* HitAny(const Vector2& position, Camera** camera) {
  *camera = nullptr;
  if (GameObject* ui = Hit(position)) return ui;
  return WorldRaycaster::RaycastAll(position, camera);
}

}  // namespace

EventSystem* EventSystem::current() { return currentSystem; }

Graphic* EventSystem::RaycastAll(const Vector2& screen) {
  const auto& roots = Canvas::allRoots();
  // Walked from the back, so the last root in the list gets the first chance and the first hit
  // ends the search.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (Graphic* g = (*it)->Raycast(screen)) return g;
  return nullptr;
}

void EventSystem::OnEnable() {
  if (!currentSystem) currentSystem = this;
}

void EventSystem::OnDisable() {
  // Comes before currentSystem is cleared, so cancel handlers run by it can still find a current
  // system.
  ReleaseAll();
  if (currentSystem == this) currentSystem = nullptr;
}

void EventSystem::Update() { Process(); }

bool EventSystem::PointerOverInterface(int pointerId) {
  if (pointerId == -1 && !Input::touchSupported()) {
    const Vector3 m = Input::mousePosition();
    return Hit(Vector2(m.x, m.y)) != nullptr;
  }
  for (int i = 0, n = Input::touchCount(); i < n; ++i) {
    const Touch t = Input::GetTouch(i);
    if ((pointerId == -1 || t.fingerId == pointerId) && Hit(t.position)) return true;
  }
  return false;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.get();
  if (old == object) return;
  // Stored before OnDeselect runs, so a handler that asks for the selection sees the new one.
  selected_ = Ref<GameObject>(object);
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
}

// One pass looks for the pointer's own slot and notes the first free one on the way. A new slot
// starts with fresh data and seen false; null means all kMaxPointers slots are taken, and Process
// then skips the pointer.
EventSystem::Slot* EventSystem::SlotFor(int pointerId) {
  Slot* free = nullptr;
  for (Slot& s : slots_) {
    if (s.used && s.data.pointerId == pointerId) return &s;
    if (!s.used && !free) free = &s;
  }
  if (!free) return nullptr;
  free->used = true;
  free->seen = false;
  free->data = PointerEventData();
  free->data.pointerId = pointerId;
  return free;
}

void EventSystem::EnterExit(PointerEventData& data, GameObject* target) {
  GameObject* old = data.pointerEnter.get();
  if (old == target) return;
  // Objects both under the old and the new target stay entered: moving from a
  // button's background onto its label is not leaving the button.
  GameObject* common = nullptr;
  // Going from a label to an icon in the same button, the button is the common object: the label
  // exits, the icon enters and the button hears nothing. A null target leaves no common object.
  for (Transform* t = old ? &old->transform() : nullptr; t && !common; t = t->parent())
    if (IsSelfOrAncestor(&t->gameObject(), target)) common = &t->gameObject();
  for (Transform* t = old ? &old->transform() : nullptr; t && &t->gameObject() != common;
       t = t->parent())
    Execute<IPointerExitHandler>(&t->gameObject(),
                                 [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  // Changed between the two loops: exit handlers still read the old object, enter handlers the new
  // one.
  data.pointerEnter = Ref<GameObject>(target);
  for (Transform* t = target ? &target->transform() : nullptr; t && &t->gameObject() != common;
       t = t->parent())
    Execute<IPointerEnterHandler>(&t->gameObject(),
                                  [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::ProcessPointer(Slot& slot, const Vector2& position, bool pressed, bool released,
                                 bool cancelled, bool leavesAfterRelease) {
  PointerEventData& data = slot.data;
  // A slot's first frame has no earlier position to measure from, so its delta is zero.
  data.delta = slot.seen ? position - data.position : Vector2(0, 0);
  data.position = position;
  slot.seen = true;
  Camera* camera = nullptr;
  GameObject* hit = cancelled ? nullptr : HitAny(position, &camera);
  data.pointerCurrentRaycast = Ref<GameObject>(hit);
  data.enterEventCamera = Ref<Camera>(camera);

  if (pressed) {
    data.pressPosition = position;
    data.pressEventCamera = Ref<Camera>(camera);
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressed = true;
    // Pressing the selected object or something inside it keeps the selection; a press elsewhere,
    // or on nothing, clears it.
    if (GameObject* sel = selected_.get(); sel && !IsSelfOrAncestor(sel, hit))
      SetSelectedGameObject(nullptr);
    EnterExit(data, hit);
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that handles clicks but not presses is remembered here, as the release compares
    // its click target with pointerPress.
    if (!press) press = HandlerObject<IPointerClickHandler>(hit);
    data.pointerPress = Ref<GameObject>(press);
    data.rawPointerPress = Ref<GameObject>(hit);
    // Chosen once at the press, so the drag stays with this object wherever the pointer goes.
    GameObject* drag = HandlerObject<IDragHandler>(hit);
    data.pointerDrag = Ref<GameObject>(drag);
    if (drag)
      Execute<IInitializePotentialDragHandler>(
          drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  } else if (!cancelled) {
    EnterExit(data, hit);
  }

  if (data.pressed && !cancelled) {
    if (GameObject* drag = data.pointerDrag.get()) {
      const bool moving = data.delta.sqrMagnitude() > 0;
      const float threshold = static_cast<float>(dragThreshold_);
      // With the threshold at 10, a move of 6 by 8 pixels starts the drag: 36 + 64 reaches 100.
      if (!data.dragging && moving &&
          (!data.useDragThreshold ||
           (position - data.pressPosition).sqrMagnitude() >= threshold * threshold)) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // A drag is never also a click, even when one object handles both.
        data.eligibleForClick = false;
        // Dragging something other than what took the press releases the press.
        if (GameObject* press = data.pointerPress.get(); press && press != drag) {
          Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
          data.pointerPress = Ref<GameObject>();
        }
      }
      // The frame that begins a drag also sends the first OnDrag; a pointer held still sends none.
      if (data.dragging && moving)
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
    }
  }

  // A cancelled press ends with cancel, up and end drag but no click, so widgets can drop their
  // pressed state.
  if (cancelled && data.pressed) {
    if (GameObject* press = data.pointerPress.get())
      ExecuteHierarchy<ICancelHandler>(press, [&](ICancelHandler& h) { h.OnCancel(data); });
    if (GameObject* press = data.pointerPress.get())
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (data.dragging)
      if (GameObject* drag = data.pointerDrag.get())
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    released = false;
    data.pressed = data.dragging = data.eligibleForClick = false;
    data.pointerPress = data.pointerDrag = data.rawPointerPress = Ref<GameObject>();
    EnterExit(data, nullptr);
    slot.used = false;
    return;
  }

  if (released && data.pressed) {
    GameObject* press = data.pointerPress.get();
    if (press)
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* click = HandlerObject<IPointerClickHandler>(hit);
    // A click needs the release over the object that took the press, and no drag begun in between.
    // Down and up in one frame can still click, since the press block above ran first.
    if (press && press == click && data.eligibleForClick) {
      ++data.clickCount;
      Execute<IPointerClickHandler>(click,
                                    [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging)
      if (GameObject* drag = data.pointerDrag.get())
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.pressed = data.dragging = data.eligibleForClick = false;
    data.pointerPress = data.pointerDrag = data.rawPointerPress = Ref<GameObject>();
    // A lifted finger no longer hovers, so everything it entered is exited and the slot goes back;
    // the mouse stays where it is.
    if (leavesAfterRelease) {
      EnterExit(data, nullptr);
      slot.used = false;
    } else {
      EnterExit(data, hit);
    }
  }
}

void EventSystem::Process() {
  if (!Input::touchSupported()) {
    Slot* mouse = SlotFor(-1);
    if (!mouse) return;
    const Vector3 m = Input::mousePosition();
    ProcessPointer(*mouse, Vector2(m.x, m.y), Input::GetMouseButtonDown(0),
                   Input::GetMouseButtonUp(0), false, false);
    ProcessMouseMessages();
    return;
  }
  for (int i = 0, n = Input::touchCount(); i < n; ++i) {
    const Touch t = Input::GetTouch(i);
    Slot* slot = SlotFor(t.fingerId);
    if (!slot) continue;
    ProcessPointer(*slot, t.position, t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended,
                   t.phase == TouchPhase::Canceled, true);
  }
}

void EventSystem::ReleaseAll() {
  for (Slot& s : slots_) {
    if (!s.used) continue;
    // Takes the cancel path at the last position: no raycast is made and the delta is zero.
    if (s.data.pressed) ProcessPointer(s, s.data.position, false, false, true, true);
    s.used = false;
  }
}

void EventSystem::ProcessMouseMessages() {
  if (WorldRaycaster::allEnabled().empty()) return;
  const Vector3 m = Input::mousePosition();
  const Vector2 at(m.x, m.y);
  GameObject* over = nullptr;
  if (!Hit(at)) over = WorldRaycaster::RaycastAll(at, nullptr);
  // Fixed at the press, so the object keeps getting OnMouseDrag after the mouse leaves it.
  if (Input::GetMouseButtonDown(0))
    mouseDragTarget_ = Ref<GameObject>(HandlerObject<IMouseDragHandler>(over));
  if (!Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0))
    mouseDragTarget_ = Ref<GameObject>();
  ExecuteHierarchy<IMouseOverHandler>(over, [](IMouseOverHandler& h) { h.OnMouseOver(); });
  if (GameObject* drag = mouseDragTarget_.get())
    Execute<IMouseDragHandler>(drag, [](IMouseDragHandler& h) { h.OnMouseDrag(); });
  // Cleared after the call above, so the release frame still sends OnMouseDrag.
  if (Input::GetMouseButtonUp(0)) mouseDragTarget_ = Ref<GameObject>();
}

}  // namespace qv
