#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace qv {

class Graphic;

// Turns this frame's touches (or the mouse, where there is no touch screen)
// into pointer events for the top-most raycast target of the canvases: enter,
// exit, down, up, click, begin drag, drag, end drag and cancel. Each event goes
// to the first object from the hit upwards that handles it.
class EventSystem : public Behaviour {
public:
  static constexpr int kMaxPointers = 33;

  // The enabled event system, if any.
  static EventSystem* current();
  // The top-most raycast target under a screen point over every canvas.
  static Graphic* RaycastAll(const Vector2& screen);

  int pixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels; }

  // Whether the pointer is over an interface element right now. -1 is the
  // mouse (or, on a touch screen, any finger); otherwise a finger id.
  bool IsPointerOverGameObject(int pointerId = -1) const { return PointerOverInterface(pointerId); }
  // The same question for code that runs where no event system may exist.
  static bool PointerOverInterface(int pointerId = -1);

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Selecting another object deselects the previous one.
  void SetSelectedGameObject(GameObject* object);

  // Runs one frame of pointer processing; Update calls it.
  void Process();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  struct Slot {
    bool used = false;
    bool seen = false;
    PointerEventData data;
  };
  Slot* SlotFor(int pointerId);
  void ProcessPointer(Slot& slot, const Vector2& position, bool pressed, bool released,
                      bool cancelled, bool leavesAfterRelease);
  void EnterExit(PointerEventData& data, GameObject* target);
  void ProcessMouseMessages();
  void ReleaseAll();

  Slot slots_[kMaxPointers];
  Ref<GameObject> selected_;
  Ref<GameObject> mouseDragTarget_;
  int dragThreshold_ = 10;
};

}  // namespace qv
