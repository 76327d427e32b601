/*
 * Holds the colours and pointer state shared by clickable widgets. Handlers only record hover and
 * press, currentState() combines these with interactability, and LateUpdate() applies the result,
 * so setters need no refresh call. Derived widgets that override a handler or lifecycle method
 * should call the base version to keep this tracking and tinting working.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace qv {

// One tint for each Selectable::State; the chosen colour is multiplied by colorMultiplier before
// it reaches the graphic.
struct ColorBlock {
  Color normalColor = Color(1, 1, 1, 1);
  Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
  float colorMultiplier = 1;
};

// The base of widgets a pointer works: tracks hover and press and tints the
// target graphic by state. Non-interactable widgets (or those under a canvas
// group that says so) ignore pointers.
class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  // Just the widget's own flag. IsInteractable() also asks the canvas groups, so input handling
  // should test that one.
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool IsInteractable() const;
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = Ref<Graphic>(graphic); }
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors) { colors_ = colors; }
  State currentState() const;
  bool isPointerInside() const { return inside_; }
  bool isPointerDown() const { return down_; }

  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

private:
  bool interactable_ = true;
  // May be null, in which case the widget still tracks its state but tints nothing.
  Ref<Graphic> targetGraphic_;
  ColorBlock colors_;
  bool inside_ = false;
  bool down_ = false;
};

}  // namespace qv
