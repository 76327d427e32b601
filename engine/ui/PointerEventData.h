#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"

namespace qv {

// What the event system knows about one pointer (a finger, or the mouse).
class PointerEventData {
public:
  int pointerId = -1;  // finger id, or -1 for the mouse
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  // The top-most raycast target under the pointer this frame.
  Ref<GameObject> pointerCurrentRaycast;
  Ref<GameObject> pointerEnter;
  // The object that took the press (down or click handler), and the one the
  // pointer first went down on.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  // The camera that sees the world object under the pointer now and the one
  // of the press; none for interface elements on screen-space canvases. Items
  // in the world turn the screen point into a world point with these.
  Ref<Camera> enterEventCamera;
  Ref<Camera> pressEventCamera;
  bool eligibleForClick = false;
  bool dragging = false;
  bool pressed = false;
  // Widgets that follow the finger at once (sliders) clear this on the
  // potential-drag event so dragging starts without a threshold.
  bool useDragThreshold = true;
  int clickCount = 0;
};

struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
// Sent to whatever took the press when the system cancels the touch (a phone
// call, the window losing focus): no click follows.
struct ICancelHandler {
  virtual ~ICancelHandler() = default;
  virtual void OnCancel(PointerEventData& data) = 0;
};

// Sent every frame, without any event data, to the world object under the
// mouse (one that a WorldRaycaster's camera draws) while no interface element
// covers it; and to the world object the mouse went down on, every frame the
// button stays held, wherever the mouse is by then.
struct IMouseOverHandler {
  virtual ~IMouseOverHandler() = default;
  virtual void OnMouseOver() = 0;
};
struct IMouseDragHandler {
  virtual ~IMouseDragHandler() = default;
  virtual void OnMouseDrag() = 0;
};

// Sent to the selected object (a focused text field) when a press lands
// outside it, or another object is selected.
struct IDeselectHandler {
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace qv
