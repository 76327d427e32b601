/*
 * Shows a list of characters as pages that are all created up front and switched on and off. The
 * list and the opening index are static and must be set through _init before the scene loads;
 * OnAwake copies the index, and Start builds the pages. Step is the single way to another page and
 * refreshes the neighbour pictures and the partner label with it.
 */
#include "game/menus/CharaShowManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "game/data/DataContainers.h"
#include "game/menus/TransitionManager.h"

namespace QV::GameUI::CharaShow {
using Global::SceneTable;

void CharaShowManager::_init(const std::vector<QV::Data::CharaData>& charaData, int32_t index) {
  charaDatas = charaData;
  nowIndex = index;
}

// Wraps to the nearest end rather than by remainder: of three, 3 gives 0 and -1 gives 2, but 4
// also gives 0. An empty list has no valid result, so callers test for that first.
int32_t CharaShowManager::IndexR(int32_t i) const {
  const auto n = static_cast<int32_t>(charaDatas.size());
  if (n - 1 < i) return 0;
  if (i < 0) return n - 1;
  return i;
}

void CharaShowManager::OnAwake() {
  NowIndex = nowIndex;
  if (backButton) backButton->onClick.Add(this, &CharaShowManager::Back);
  if (charaDatas.empty()) {
    // Opened without a list (a direct start): nothing to show, so back to the cards.
    leaving_ = true;
    qv::SceneManager::LoadScene(SceneTable::CharaSelectScene);
    return;
  }
  if (upShower) upShower->onClick.Add(this, &CharaShowManager::Up);
  if (downShower) downShower->onClick.Add(this, &CharaShowManager::Down);
  if (applyButton) applyButton->onClick.Add(this, &CharaShowManager::Apply);
}

void CharaShowManager::Start() {
  if (charaDatas.empty()) return;
  for (size_t i = 0; i < charaDatas.size(); ++i) {
    qv::GameObject* page = qv::Instantiate(showerPrefab, showerTransform.get());
    CharaShower* shower = page ? page->GetComponent<CharaShower>() : nullptr;
    if (shower) shower->Init_Shower(charaDatas[i]);
    // Added even when null, so that a page's position stays equal to its character's index.
    _charaShowers.emplace_back(shower);
    if (page && static_cast<int32_t>(i) != NowIndex) page->SetActive(false);
  }
  ShowNeighbours();
  ShowApplyState();
}

void CharaShowManager::SetPage(int32_t i, bool shown) {
  if (i < 0 || i >= static_cast<int32_t>(_charaShowers.size())) return;
  if (CharaShower* page = _charaShowers[static_cast<size_t>(i)].get())
    page->gameObject().SetActive(shown);
}

void CharaShowManager::ShowNeighbours() {
  if (charaDatas.empty()) return;
  auto sprite = [this](int32_t i) {
    return qv::Resources::Load<qv::Sprite>(charaDatas[static_cast<size_t>(IndexR(i))]._Sprite);
  };
  if (upImage) upImage->SetSprite(sprite(NowIndex - 1));
  if (downImage) downImage->SetSprite(sprite(NowIndex + 1));
}

void CharaShowManager::ShowApplyState() {
  if (!applyText) return;
  // The partner is stored as a position in this list, not as the character's identifier.
  const bool partner = QV::Global::DataContainers::GetPartner() == NowIndex;
  applyText->SetText(partner ? "Your partner" : "Choose as partner");
}

void CharaShowManager::Step(int32_t k) {
  if (charaDatas.empty()) return;
  // The old page must be hidden before NowIndex moves, as its index is lost afterwards. With a
  // single character the same page is hidden and shown again.
  SetPage(NowIndex, false);
  NowIndex = IndexR(NowIndex + k);
  SetPage(NowIndex, true);
  ShowNeighbours();
  ShowApplyState();
}

void CharaShowManager::Apply() {
  qv::IoResult r = QV::Global::DataContainers::SetPartner(NowIndex);
  // Runs before the failure check; the other way round it would overwrite the warning text set
  // below.
  ShowApplyState();
  // The choice holds for this run either way; the player should know it may not last.
  if (!r) {
    qv::Debug::LogError("The partner choice was not written: " + r.error);
    if (applyText) applyText->SetText("Partner kept until you quit");
  }
}

void CharaShowManager::Back() {
  // The button and the Escape key both lead here, and the flag lets only the first start a
  // transition.
  if (leaving_) return;
  leaving_ = true;
  Global::TransitionManager::DoScene(SceneToDo(), SceneTable::White);
}

void CharaShowManager::Update() {
  using qv::Input;
  using qv::KeyCode;
  if (Input::GetKeyDown(KeyCode::Escape)) Back();
  if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::UpArrow)) Up();
  if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::DownArrow)) Down();
  if (Input::GetKeyDown(KeyCode::Return)) Apply();
}

}  // namespace QV::GameUI::CharaShow
