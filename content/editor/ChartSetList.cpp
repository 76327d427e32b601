/*
 * Turns the chart sets on disk into one flat list of rows, shows a window of them and hands the
 * chosen chart to the editor scene. Refresh rebuilds rows_ from disk and settles the choice;
 * Layout then draws the rows from first_ onwards, so a change of choice or scroll shows only once
 * Layout has run. Clicks, keys and the wheel all work with indices into rows_, which hold until
 * the next Refresh.
 */
#include "content/editor/ChartSetList.h"

#include <algorithm>

#include "content/editor/ChartEditor.h"
#include "content/editor/EditorUi.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "engine/ui/EventSystem.h"
#include "game/menus/SceneTable.h"
#include "game/menus/TransitionManager.h"
#include "game/widgets/control/ADBC.h"

namespace QV::Editor {

void ChartSetList::Start() { Refresh(); }

void ChartSetList::Status(const std::string& text) {
  if (statusLabel) statusLabel->SetText(text);
  qv::Debug::Log("chart sets: " + text);
}

void ChartSetList::Refresh() {
  rows_.clear();
  for (const ChartSets::Entry& set : ChartSets::List()) {
    for (const std::string& chart : set.charts) {
      std::string caption = set.name + "   ·   " + qv::Path::GetFileName(chart);
      if (qv::File::Exists(EditorDocument::AutosavePath(chart)))
        caption += "   (unsaved changes kept)";
      rows_.push_back({chart, caption});
    }
  }
  // An empty list leaves no choice (-1). Otherwise the old index is clamped into the new list,
  // which turns the initial -1 into 0, and the loop below lets the chart opened last override it.
  chosen_ = rows_.empty() ? -1 : std::clamp(chosen_, 0, static_cast<int>(rows_.size()) - 1);
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
    if (rows_[i].chart == lastOpened_) chosen_ = i;
  // Scrolls just far enough to show the choice: with 11 visible rows, row 14 gives first_ 4, while
  // rows 0 to 10 give 0.
  first_ = std::max(0, chosen_ - VisibleRows + 1);
  Layout();
  if (rows_.empty())
    Status("No chart sets yet: type the path of a song file below and press Make.");
  else
    Status("Double-click a chart (or choose it and press Return) to open it in the editor.");
}

void ChartSetList::Layout() {
  for (auto& row : shown_)
    if (row) qv::Destroy(row.get());
  shown_.clear();
  if (!listRoot) return;
  const int last = std::min(static_cast<int>(rows_.size()), first_ + VisibleRows);
  for (int i = first_; i < last; ++i) {
    // Rows hang down from the top of listRoot 44 units apart, so the third visible one sits at
    // -88.
    const float y = -static_cast<float>(i - first_) * (RowHeight + 4);
    qv::GameObject* go = Ui::Pressable(
        "Row", listRoot.get(), qv::Vector2(0, 1), qv::Vector2(0, y), qv::Vector2(900, RowHeight),
        "", i == chosen_ ? Ui::Button : qv::Color(0.15f, 0.17f, 0.24f, 1));
    if (auto* text = go->GetComponentInChildren<qv::Text>()) {
      text->SetText(rows_[i].caption);
      text->SetAlignment(qv::TextAnchor::MiddleLeft);
    }
    // The row is off while its button is set up and goes on again only when the value and both
    // handlers are in place.
    go->SetActive(false);
    auto* button = go->AddComponent<Item::Control::AD::ADBC>();
    // This is the index into rows_, not the place on screen, so the handlers need no scroll
    // offset.
    button->value = static_cast<float>(i);
    qv::Ref<ChartSetList> self(this);
    button->OnClick.Add([self](float v) {
      if (self) self->Choose(static_cast<int>(v));
    });
    button->OnDoubleClick.Add([self](float v) {
      if (self) self->Open(static_cast<int>(v));
    });
    go->SetActive(true);
    shown_.emplace_back(go);
  }
}

void ChartSetList::Choose(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  chosen_ = row;
  Layout();
}

// The range check also covers Return on an empty list, where chosen_ is -1.
void ChartSetList::Open(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  chosen_ = row;
  std::string error;
  if (!ChartEditor::OpenChart(rows_[row].chart, &error)) {
    Status("That chart does not open: " + error);
    return;
  }
  lastOpened_ = rows_[row].chart;
  QV::GameUI::Global::TransitionManager::DoScene(ChartEditor::SceneName,
                                                 QV::GameUI::Global::SceneTable::Black);
}

void ChartSetList::MakeNew() {
  const std::string song = songField ? songField->text() : std::string();
  if (song.empty()) {
    Status("Type the path of a song file (.ogg, .wav or .mp3) first.");
    return;
  }
  std::string chart;
  if (qv::IoResult r = ChartSets::MakeNew(song, &chart); !r) {
    Status("No chart set was made: " + r.error);
    return;
  }
  // The new chart has a row only after the disk is read again. Refresh and a failed lookup leave
  // their own status or none, so the "Made" message has to come last.
  Refresh();
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
    if (rows_[i].chart == chart) Choose(i);
  Status("Made " + chart + ". Double-click it to start charting.");
}

void ChartSetList::Back() {
  if (qv::SceneManager::IsRegistered(BackSceneName))
    QV::GameUI::Global::TransitionManager::DoScene(BackSceneName,
                                                   QV::GameUI::Global::SceneTable::Black);
  else
    Status("There is no main menu to go back to in this build.");
}

void ChartSetList::Update() {
  // While the path is being typed, Return and Escape must not open a chart or leave the scene.
  if (songField && songField->isFocused()) return;
  if (qv::Input::GetKeyDown(qv::KeyCode::Escape)) Back();
  if (qv::Input::GetKeyDown(qv::KeyCode::Return)) Open(chosen_);
  int move = 0;
  if (qv::Input::GetKeyDown(qv::KeyCode::DownArrow)) move = 1;
  if (qv::Input::GetKeyDown(qv::KeyCode::UpArrow)) move = -1;
  if (move && !rows_.empty()) {
    chosen_ = std::clamp(chosen_ + move, 0, static_cast<int>(rows_.size()) - 1);
    // Moves the window no further than needed: from first_ 0, choosing row 11 gives bounds 1 and
    // 11, so first_ becomes 1.
    first_ = std::clamp(first_, chosen_ - VisibleRows + 1, chosen_);
    Layout();
  }
  const float wheel = qv::Input::mouseScrollDelta().y;
  if (wheel != 0) {
    // The furthest scroll that still fills the window: 15 rows give 4, and 11 or fewer give 0. The
    // wheel leaves chosen_ alone, so the choice may scroll out of view.
    const int most = std::max(0, static_cast<int>(rows_.size()) - VisibleRows);
    const int next = std::clamp(first_ - (wheel > 0 ? 1 : -1), 0, most);
    if (next != first_) {
      first_ = next;
      Layout();
    }
  }
}

}  // namespace QV::Editor
