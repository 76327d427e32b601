/*
 * Runs a carousel from two linked values: a fractional scroll position and the whole index in
 * focus. Init fills the static chapter list, which has to happen before the scene's OnAwake builds
 * one card per entry. Each frame then takes keys, touch or spring-back, and finally places the
 * cards from the resulting scroll. Moving the scroll rounds it to a new focus, while setting the
 * focus leaves the scroll alone; the spring-back is what brings the two together again.
 */
#include "game/menus/ChapterSelectManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/ChapterDataObject.h"
#include "game/data/DataContainers.h"
#include "game/menus/ChapterShowerControl.h"
#include "game/menus/LevelSelectManager.h"
#include "game/menus/MapManager.h"
#include "game/menus/SceneTable.h"
#include "game/menus/TransitionManager.h"

using QV::GameUI::Global::SceneTable;
using QV::GameUI::Global::TransitionManager;

namespace QV::GameUI::Settings {
// A forward declaration is enough, as the type serves only as the argument of MonoSingleton below.
class SettingsManager;
}

namespace QV::GameUI::ChapterSelect {

using QV::Utils::Singleton::MonoSingleton;

std::vector<QV::Data::ChapterData> ChapterSelectManager::ChapterData;

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// True for an empty string as well. The unsigned char parameter matters: isspace is undefined for
// negative values, which a plain char may hold.
bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

// Null entries are dropped, so later chapters move up and an index here can differ from the
// position in `objs`.
void ChapterSelectManager::Init(
    const std::vector<std::shared_ptr<QV::Data::ChapterDataObject>>& objs) {
  ChapterData.clear();
  for (const auto& o : objs)
    if (o) ChapterData.push_back(o->CurrentData());
}

int ChapterSelectManager::NowIndex() {
  if (!nowIndex_) nowIndex_ = 0;
  return *nowIndex_;
}

void ChapterSelectManager::SetNowIndex(int v) {
  const int n = static_cast<int>(ChapterData.size());
  // The upper limit is applied first so that an empty list, where it yields -1, still ends at 0.
  if (v >= n) v = n - 1;
  if (v < 0) v = 0;
  nowIndex_ = v;
  if (ChapterSelectManager* live = Instance()) live->UpdateIndex(v);
}

// Seeded from the focus on the first read. OnAwake therefore sets the remembered chapter before
// anything asks for the scroll; an earlier read would fix it at 0.
float ChapterSelectManager::ScrollIndex() {
  if (!scrollIndex_) scrollIndex_ = static_cast<float>(NowIndex());
  return *scrollIndex_;
}

void ChapterSelectManager::SetScrollIndex(float v) {
  const float n = static_cast<float>(ChapterData.size());
  // Half a card of overshoot is allowed at either end; a move beyond that is dropped whole rather
  // than clamped, so the scroll stays where it was.
  if (std::isnan(v) || v < -0.5f || v > n - 0.5f) return;
  scrollIndex_ = v;
  // Halfway between two chapters the even one keeps the focus, so a card
  // resting exactly on the midpoint never flickers between two.
  const int r = static_cast<int>(std::nearbyint(v));
  // Writes the preference and reorders cards only when the focus changes. With four chapters 3.5
  // rounds to 4, which SetNowIndex brings back to 3.
  if (!(nowIndex_ && *nowIndex_ == r)) SetNowIndex(r);
}

void ChapterSelectManager::UpdateIndex(int v) {
  if (v < 0 || v >= static_cast<int>(ChapterData.size())) return;
  if (qv::IoResult r = qv::PlayerPrefs::SetString(LastKey, ChapterData[v].identifier); !r.ok)
    qv::Debug::LogWarning("chapter select: could not remember the chapter: " + r.error);
  if (v < static_cast<int>(ChapterShowers.size()) && ChapterShowers[v])
    ChapterShowers[v]->transform().SetSiblingIndex(topOrder);
}

void ChapterSelectManager::OnAwake() {
  if (backButton)
    backButton->onClick.Add(
        +[] { TransitionManager::DoScene(ChapterSelectManager::SceneToDo(), SceneTable::White); });
  if (settingButton)
    settingButton->onClick.Add(
        +[] { TransitionManager::DoScene(SceneTable::SettingsScene, SceneTable::White); });
  // Written before the early return below: the screens opened from here must
  // come back here even when there is nothing to choose.
  MonoSingleton<Settings::SettingsManager>::SetSceneToDo(SceneTable::ChapterSelectScene);
  MonoSingleton<Map::MapManager>::SetSceneToDo(SceneTable::ChapterSelectScene);
  MonoSingleton<LevelSelect::LevelSelectManager>::SetSceneToDo(SceneTable::ChapterSelectScene);
  if (ChapterData.empty()) return;

  for (size_t i = 0; i < ChapterData.size(); ++i) {
    qv::GameObject* card =
        qv::Instantiate(chapterShowerPrefab, chapterTransform ? chapterTransform.get() : nullptr);
    ChapterShowerControl* shower = card ? card->GetComponent<ChapterShowerControl>() : nullptr;
    if (!shower) {
      qv::Debug::LogError("chapter select: the card template has no ChapterShowerControl");
      // An empty entry keeps ChapterShowers in step with ChapterData, since both are read with the
      // same index.
      ChapterShowers.emplace_back();
      continue;
    }
    shower->Init(ChapterData[i]);
    ChapterShowers.emplace_back(shower);
    // Only a starting place: MoveCards sets the position again on every update.
    card->transform().SetLocalPosition(qv::Vector3(500.0f * i, -200.0f * i, 0));
  }

  int chosen = 0;
  const std::string last = qv::PlayerPrefs::GetString(LastKey);
  if (!IsBlank(last)) {
    for (size_t i = 0; i < ChapterData.size(); ++i)
      if (ChapterData[i].identifier == last) {
        chosen = static_cast<int>(i);
        break;
      }
  }
  // Comes after the cards exist, so that UpdateIndex can raise the chosen one. A blank or unknown
  // identifier has left the choice at 0.
  SetNowIndex(chosen);
  if (startButton) startButton->onClick.Add(this, &ChapterSelectManager::IntoLevelSelect);
}

void ChapterSelectManager::Update() {
  if (ChapterData.empty()) return;
  DesktopKeys();
  ScrollInput();
  MoveCards();
}

void ChapterSelectManager::ScrollInput() {
  const int touches = qv::Input::touchCount();
  if (touches > 0) {
    float m = -INFINITY;
    // The finger with the largest x movement decides: moves of -5 and 3 give 3. The start at minus
    // infinity lets a leftward move, which is negative, win as well.
    for (int i = 0; i < touches; ++i) m = std::max(m, qv::Input::GetTouch(i).deltaPosition.x);
    // Dragging right lowers the index. At a speed of 20, a move of 50 goes back one whole chapter;
    // moves of 1 or less are ignored as jitter.
    if (std::fabs(m) > 1.0f) SetScrollIndex(ScrollIndex() + scrollSpeed * (-m) / 1000.0f);
    // Forgetting the spring-back while a finger is down makes the first frame after release start
    // a new one from the place reached.
    bounceDuration.reset();
    bounceStartTime.reset();
    bounceStartScrollIndex.reset();
    return;
  }
  const float now = qv::Time::time();
  if (!bounceDuration || !bounceStartTime || !bounceStartScrollIndex) {
    bounceStartTime = now;
    bounceStartScrollIndex = ScrollIndex();
    // The time grows with the distance: released at 1.4 with chapter 1 in focus and a speed of 2,
    // the card takes 0.2 seconds.
    bounceDuration = std::fabs(ScrollIndex() - static_cast<float>(NowIndex())) / bounceSpeed;
  }
  // A carousel already at rest has a spring-back of no length: it is over at once.
  const float t = *bounceDuration > 0 ? Clamp01((now - *bounceStartTime) / *bounceDuration) : 1.0f;
  const float e = Clamp01(bounceCurve.Evaluate(t));
  SetScrollIndex(*bounceStartScrollIndex +
                 e * (static_cast<float>(NowIndex()) - *bounceStartScrollIndex));
}

void ChapterSelectManager::MoveCards() {
  const float scroll = ScrollIndex();
  for (size_t i = 0; i < ChapterShowers.size(); ++i) {
    ChapterShowerControl* card = ChapterShowers[i].get();
    if (!card) continue;
    // Signed distance from the focus in cards. The next card has a = -1 and stands at (400, -200,
    // -200), turned by -30 degrees. The backdrop is gone at half a card, the content only at two.
    const float a = scroll - static_cast<float>(i);
    card->transform().SetLocalPosition(qv::Vector3(-400 * a, 200 * a, 200 * a));
    card->transform().SetLocalEulerAngles(qv::Vector3(0, 30 * a, 0));
    if (card->backGround)
      card->backGround->SetColor(qv::Color(1, 1, 1, Clamp01(1 - std::fabs(2 * a))));
    card->SetShowerAlpha(Clamp01(1 - std::fabs(a * 0.5f)));
  }
  const int k = static_cast<int>(scroll);  // truncated toward zero
  // Truncation keeps a chapter's picture until the next index is fully reached: 1.9 still shows
  // picture 1.
  if (bg && k >= 0 && k < static_cast<int>(bgImage.size())) bg->SetSprite(bgImage[k]);
  if (line) {
    qv::Color c = scroll > 0.5f ? qv::Color(0, 0.87f, 1, 1) : qv::Color(1, 0.78f, 0.82f, 1);
    if (k == MapChapterIndex) c = qv::Color(0.7f, 0.5f, 1, 1);
    line->SetColor(c);
  }
}

void ChapterSelectManager::DesktopKeys() {
  // A key press puts the carousel straight on the next card; a spring-back
  // from where it stood would round back to the card it left.
  int step = 0;
  if (qv::Input::GetKeyDown(qv::KeyCode::LeftArrow)) step -= 1;
  if (qv::Input::GetKeyDown(qv::KeyCode::RightArrow)) step += 1;
  if (step != 0 && qv::Input::touchCount() == 0) {
    const int last = static_cast<int>(ChapterData.size()) - 1;
    SetScrollIndex(static_cast<float>(std::clamp(NowIndex() + step, 0, last)));
    // Clearing one of the three values is enough: ScrollInput, next in this frame, sees it empty
    // and starts afresh from the new card.
    bounceDuration.reset();
  }
  if (qv::Input::GetKeyDown(qv::KeyCode::Return)) IntoLevelSelect();
  if (qv::Input::GetKeyDown(qv::KeyCode::Escape))
    TransitionManager::DoScene(SceneToDo(), SceneTable::White);
}

void ChapterSelectManager::IntoLevelSelect() {
  if (ChapterData.empty()) return;
  if (std::fmod(ScrollIndex(), 1.0f) >= 0.01f) return;  // still between chapters
  const int index = NowIndex();
  // The map chapter leaves before the level list is handed over and before the history is written.
  if (index == MapChapterIndex) {
    TransitionManager::DoScene(SceneTable::MapScene, SceneTable::White);
    return;
  }
  LevelSelect::LevelSelectManager::Init(ChapterData[index]);
  // The store has logged why; the choice still holds until the game closes.
  if (!QV::Global::DataContainers::SetHistoryChapter(index))
    qv::Debug::LogWarning("Chapter select: the chapter choice is kept for this run only");
  qv::Debug::Log(std::to_string(index));
  TransitionManager::DoScene(SceneTable::LevelSelectionScene, SceneTable::White);
}

}  // namespace QV::GameUI::ChapterSelect
