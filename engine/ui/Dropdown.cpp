/*
 * Keeps a list of options with one chosen index, and builds a temporary popup under the root
 * canvas when clicked. Set clamps the index, refreshes the caption and then, if asked, reports a
 * change. Show creates a full-canvas blocker and a list of rows, each bound to this dropdown by
 * index; a click on one goes through DropdownItem to Choose, which sets the value and hides the
 * popup. The handles list_ and blocker_ record the open state, so Show fills them and Hide empties
 * them.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace qv {
namespace {
// The cast is unchecked, so it is for objects created with a RectTransform, as those made in Show
// are.
RectTransform& Rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }
}  // namespace

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  // The old index may lie past the new list; Set clamps it without raising onValueChanged.
  Set(value_, false);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options_.push_back(OptionData{t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
  // With three options 7 becomes 2 and -1 becomes 0; an empty list gives 0, which
  // RefreshShownValue must not use as an index.
  v = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
  const bool changed = v != value_;
  value_ = v;
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::SetCaptionText(Text* text) {
  caption_ = Ref<Text>(text);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* t = caption_.get())
    t->SetText(options_.empty() ? std::string() : options_[value_].text);
}

void Dropdown::OnEnable() { RefreshShownValue(); }

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  if (isExpanded())
    Hide();
  else
    Show();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The popup hangs under the canvas root, so disabling the dropdown would not close it by itself.
  Hide();
}

void Dropdown::Show() {
  if (isExpanded() || options_.empty()) return;
  const auto* self = dynamic_cast<const RectTransform*>(&transform());
  Canvas* canvas = self ? self->rootCanvas() : nullptr;
  if (!canvas) return;
  auto* root = dynamic_cast<RectTransform*>(&canvas->transform());
  if (!root) return;

  // The blocker covers the whole canvas under the list, so a click beside the
  // list closes it instead of reaching the widget underneath.
  GameObject* blocker = GameObject::Create<RectTransform>("Blocker", root);
  Rt(blocker).SetAnchors(Vector2(0, 0), Vector2(1, 1));
  Rt(blocker).SetSizeDelta(Vector2(0, 0));
  Image* shade = blocker->AddComponent<Image>();
  shade->SetColor(Color(0, 0, 0, 0));
  blocker->AddComponent<DropdownItem>()->Bind(this, -1);
  blocker_ = Ref<GameObject>(blocker);

  // Place the list under the dropdown, in the root's units; above it when
  // there is no room below.
  const Rect mine = self->GetScreenRect();
  // Screen pixels divided by the canvas scale give canvas units: 320 pixels at scale 2 is 160
  // wide.
  const float scale = canvas->scaleFactor();
  const float width = mine.width / scale;
  const float height = itemHeight_ * static_cast<float>(options_.size());
  const Vector2 bottom = root->ScreenToLocalPoint(Vector2(mine.x + mine.width * 0.5f, mine.y));
  const Vector2 top =
      root->ScreenToLocalPoint(Vector2(mine.x + mine.width * 0.5f, mine.y + mine.height));
  const Rect rootRect = root->rect();
  // In a root spanning -300 to 300, a 200-high list from bottom -150 would reach -350; from top
  // -110 it ends at 90, so it opens upwards. With room on neither side it opens below.
  const bool below =
      bottom.y - height >= rootRect.y || top.y + height > rootRect.y + rootRect.height;

  GameObject* list = GameObject::Create<RectTransform>("Dropdown List", root);
  RectTransform& lr = Rt(list);
  lr.SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
  lr.SetPivot(Vector2(0.5f, below ? 1.0f : 0.0f));
  lr.SetAnchoredPosition(below ? bottom : top);
  lr.SetSizeDelta(Vector2(width, height));
  list->AddComponent<Image>()->SetColor(listColor_);
  list_ = Ref<GameObject>(list);

  for (size_t i = 0; i < options_.size(); ++i) {
    GameObject* item = GameObject::Create<RectTransform>("Item " + std::to_string(i), &lr);
    RectTransform& ir = Rt(item);
    ir.SetAnchors(Vector2(0, 1), Vector2(1, 1));
    ir.SetPivot(Vector2(0.5f, 1));
    ir.SetSizeDelta(Vector2(0, itemHeight_));
    // Rows hang from the list's top edge: at height 40, row 2 sits at -80.
    ir.SetAnchoredPosition(Vector2(0, -itemHeight_ * static_cast<float>(i)));
    Image* bg = item->AddComponent<Image>();
    bg->SetColor(static_cast<int>(i) == value_ ? Color(0.78f, 0.86f, 1.0f, 1) : listColor_);
    auto* row = item->AddComponent<DropdownItem>();
    row->Bind(this, static_cast<int>(i));
    row->SetTargetGraphic(bg);

    GameObject* label = GameObject::Create<RectTransform>("Item Label", &ir);
    RectTransform& tr = Rt(label);
    tr.SetAnchors(Vector2(0, 0), Vector2(1, 1));
    tr.SetSizeDelta(Vector2(-20, 0));
    Text* text = label->AddComponent<Text>();
    text->SetText(options_[i].text);
    text->SetFontSize(fontSize_);
    text->SetColor(itemTextColor_);
    text->SetAlignment(TextAnchor::MiddleLeft);
    text->SetRaycastTarget(false);
  }
}

void Dropdown::Hide() {
  // Deactivated at once, so the closed list takes no further pointer events
  // in the rest of this frame; destruction itself waits for the frame's end.
  for (GameObject* go : {list_.get(), blocker_.get()}) {
    if (!go) continue;
    go->SetActive(false);
    Object::Destroy(go);
  }
  // Emptied now because the objects live until the frame's end; isExpanded() must already be false
  // for Show to work again.
  list_ = Ref<GameObject>();
  blocker_ = Ref<GameObject>();
}

void Dropdown::Choose(int index) {
  if (index >= 0) SetValue(index);
  Hide();
}

void DropdownItem::OnPointerClick(PointerEventData&) {
  if (Dropdown* d = owner_.get()) d->Choose(index_);
}

}  // namespace qv
