#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace qv {

class DropdownItem;

// Shows the chosen option; a click opens a list of every option over the
// canvas, a click on one chooses it (raising onValueChanged), and a click
// anywhere else closes the list unchanged.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  Event<int> onValueChanged;

  const std::vector<OptionData>& options() const { return options_; }
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  int value() const { return value_; }
  // Clamped to the options; raises onValueChanged when it changed.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  Text* captionText() const { return caption_.get(); }
  void SetCaptionText(Text* text);
  // Height of one row of the open list, in canvas units.
  float itemHeight() const { return itemHeight_; }
  void SetItemHeight(float h) { itemHeight_ = h; }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  const Color& listColor() const { return listColor_; }
  void SetListColor(const Color& c) { listColor_ = c; }
  const Color& itemTextColor() const { return itemTextColor_; }
  void SetItemTextColor(const Color& c) { itemTextColor_ = c; }

  bool isExpanded() const { return static_cast<bool>(list_); }
  // The open list's root, for tests and styling; null while closed.
  GameObject* listObject() const { return list_.get(); }
  void Show();
  void Hide();
  void RefreshShownValue();

  void OnPointerClick(PointerEventData& data) override;
  void OnDisable() override;
  void OnEnable() override;

private:
  friend class DropdownItem;
  void Choose(int index);
  void Set(int value, bool notify);

  std::vector<OptionData> options_;
  int value_ = 0;
  Ref<Text> caption_;
  float itemHeight_ = 40;
  int fontSize_ = 22;
  Color listColor_ = Color(0.95f, 0.95f, 0.95f, 1);
  Color itemTextColor_ = Color(0.1f, 0.1f, 0.1f, 1);
  Ref<GameObject> list_, blocker_;
};

// One row of an open dropdown list (or the blocker behind it, index -1).
class DropdownItem : public Selectable, public IPointerClickHandler {
public:
  void Bind(Dropdown* owner, int index) {
    owner_ = Ref<Dropdown>(owner);
    index_ = index;
  }
  int index() const { return index_; }
  void OnPointerClick(PointerEventData& data) override;

private:
  Ref<Dropdown> owner_;
  int index_ = -1;
};

}  // namespace qv
