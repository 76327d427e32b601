/*
 * Runs a focus-driven text edit on a UTF-8 string. A click or ActivateInputField() sets focus,
 * Update() then applies each frame's typed characters to text_, and LateUpdate() copies the result
 * and a blinking caret to the label. Return, deselection, disabling or loss of interactability all
 * end in DeactivateInputField(), which raises onEndEdit. Lengths are counted in code points while
 * the string is stored in bytes, so edits go through the helpers below to keep characters whole.
 */
#include "engine/ui/InputField.h"

#include <SDL2/SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace qv {
namespace {
// UTF-8 bytes after the first of a character have the form 10xxxxxx, so counting the other bytes
// counts code points.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

// Cuts to `limit` code points without splitting one.
void Truncate(std::string& s, int limit) {
  if (limit <= 0) return;
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // The count advances only on lead bytes. With limit 2, "aéb" (bytes 61 C3 A9 62) is cut at
    // index 3, where the third character starts.
    if (!IsContinuation(static_cast<unsigned char>(s[i])) && n++ == static_cast<size_t>(limit)) {
      s.resize(i);
      return;
    }
  }
}

// Drops trailing bytes up to and including a lead byte, so one backspace removes both bytes of
// "é".
void PopCodePoint(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if (!IsContinuation(c)) break;
  }
}
}  // namespace

void InputField::Changed(bool notify) {
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& text) {
  // Cutting a copy first makes the comparison fair: with limit 3, setting "abcd" over "abc" raises
  // no event.
  std::string t = text;
  Truncate(t, limit_);
  if (t == text_) return;
  text_ = std::move(t);
  Changed(true);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
  text_ = text;
  Truncate(text_, limit_);
}

void InputField::SetCharacterLimit(int limit) {
  limit_ = limit < 0 ? 0 : limit;
  if (limit_ > 0 && CodePoints(text_) > static_cast<size_t>(limit_)) {
    Truncate(text_, limit_);
    Changed(true);
  }
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that disables or deselects the field cannot raise
  // onEndEdit a second time.
  focused_ = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const std::string& typed = Input::inputString();
  if (typed.empty()) return;
  bool changed = false;
  for (size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c == '\b') {
      if (!text_.empty()) {
        PopCodePoint(text_);
        changed = true;
      }
    } else if (c == '\n' || c == '\r') {
      // Edits made earlier in this batch are reported before onEndEdit; characters after the line
      // break are dropped.
      if (changed) Changed(true);
      DeactivateInputField();
      return;
    } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
      // Keep a multi-byte character whole when the limit is reached.
      size_t len = 1;
      const unsigned char lead = static_cast<unsigned char>(c);
      if (lead >= 0xF0)
        len = 4;
      else if (lead >= 0xE0)
        len = 3;
      else if (lead >= 0xC0)
        len = 2;
      len = std::min(len, typed.size() - i);
      if (limit_ == 0 || CodePoints(text_) < static_cast<size_t>(limit_)) {
        text_.append(typed, i, len);
        changed = true;
      }
      // Skips the character's remaining bytes even when the limit refused it, since they would
      // otherwise be read as characters of their own.
      i += len - 1;
    }
  }
  if (changed) Changed(true);
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  if (Text* t = textComponent_.get()) {
    // Only touch the label when what it shows changes, so it is not rasterised every frame.
    const bool caret = focused_ && static_cast<long long>(Time::unscaledTime() * 2) % 2 == 0;
    if (caret != shownCaret_ || text_ != shownText_ || t->text().empty() != text_.empty()) {
      shownText_ = text_;
      shownCaret_ = caret;
      t->SetText(caret ? text_ + "|" : text_);
    }
  }
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty() && !focused_);
}

}  // namespace qv
