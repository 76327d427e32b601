#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace qv {

// A one-line text entry. A click focuses it and starts the platform's text
// input; typed text arrives through Input::inputString(). Return, or a press
// anywhere else, ends the edit and raises onEndEdit with the text.
class InputField : public Selectable, public IPointerClickHandler, public IDeselectHandler {
public:
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Sets the text (cut to characterLimit) and raises onValueChanged if it changed.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  // In characters (code points); 0 = no limit.
  int characterLimit() const { return limit_; }
  void SetCharacterLimit(int limit);
  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* text) { textComponent_ = Ref<Text>(text); }
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* graphic) { placeholder_ = Ref<Graphic>(graphic); }
  bool isFocused() const { return focused_; }

  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& data) override;
  void OnDeselect() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

private:
  void Changed(bool notify);
  std::string text_;
  int limit_ = 0;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
  std::string shownText_;
  bool shownCaret_ = false;
};

}  // namespace qv
