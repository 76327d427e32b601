/*
 * Shows one chapter's songs, lets the player step through songs and tiers, loops a preview and
 * launches the play. Init has to supply the chapter before the scene opens; with no levels,
 * OnAwake leaves for the entry scene and ready_ stays false, which stops Start and Update. Start
 * builds the entries and preview slots in the order of the level list, so nowIndex_ selects from
 * all three. StartGameplay sets starting_, which blocks further input while the animations run,
 * and then hands the level to ChartSelectManager.
 */
#include "game/menus/LevelSelectManager.h"

#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataContainers.h"
#include "game/data/GlobalSettings.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataHelper.h"
#include "game/menus/ChartSelectManager.h"
#include "game/menus/LevelManager.h"
#include "game/menus/LevelSelectHarder.h"
#include "game/menus/LevelShowerControl.h"
#include "game/menus/ResultManager.h"
#include "game/menus/SceneTable.h"
#include "game/menus/TransitionManager.h"
#include "game/play/FinalScore.h"

using QV::GameUI::Global::SceneTable;
using QV::GameUI::Global::TransitionManager;

namespace QV::GameUI::Settings {
// The name alone is enough, since the class serves below only as MonoSingleton's template
// argument.
class SettingsManager;
}

namespace QV::GameUI::LevelSelect {

using QV::Data::LevelDataHelper;
using QV::Data::NeregolLevel;
using QV::Global::DataContainers;
using QV::Utils::Singleton::MonoSingleton;

std::optional<QV::Data::ChapterData> LevelSelectManager::ChapterData;

void LevelSelectManager::Init(QV::Data::ChapterData chapterData) {
  ChapterData = std::move(chapterData);
}

// Returns a reference, so the case without a chapter needs an empty list that outlives the call.
const LevelSelectManager::LevelList& LevelSelectManager::LevelData() {
  static const LevelList none;
  return ChapterData ? ChapterData->levelData : none;
}

// Wraps to the opposite end rather than by remainder: with 5 levels, 5 and 9 both give 0, and -1
// gives 4.
int LevelSelectManager::IndexR(int i) const {
  const int n = static_cast<int>(LevelData().size());
  if (n - 1 < i) return 0;
  if (i < 0) return n - 1;
  return i;
}

// Brings a tier into the level's range, falling to the lowest tier from either side: with tiers 2
// and 4, both 8 and 1 become 2.
NeregolLevel LevelSelectManager::DiffR(NeregolLevel from, const QV::Data::LevelData& level) {
  const NeregolLevel d = level.levelDiffs;
  if (static_cast<int>(from) > static_cast<int>(LevelDataHelper::Max(d)))
    from = LevelDataHelper::Min(d);
  if (static_cast<int>(from) < static_cast<int>(LevelDataHelper::Min(d)))
    from = LevelDataHelper::Min(d);
  return from;
}

void LevelSelectManager::OnAwake() {
  if (backButton)
    backButton->onClick.Add(
        +[] { TransitionManager::DoScene(LevelSelectManager::SceneToDo(), SceneTable::Black); });
  if (settingsButton)
    settingsButton->onClick.Add(
        +[] { TransitionManager::DoScene(SceneTable::SettingsScene, SceneTable::Black); });
  if (LevelData().empty()) {
    qv::SceneManager::LoadScene(SceneTable::EntryScene);
    return;
  }
  // Set only once levels are known to exist, so Start, Update and the stepping code can index the
  // list without checking again.
  ready_ = true;
  if (upLevel) upLevel->onClick.Add([this] { UpdateLevelShower(-1); });
  if (downLevel) downLevel->onClick.Add([this] { UpdateLevelShower(+1); });
  if (startButton) startButton->onClick.Add(this, &LevelSelectManager::StartGameplay);
  if (diffSet)
    diffSet->onClick.Add([this] {
      // Moves one tier bit up; the DiffR call inside UpdateLevelDiffShower wraps past the top, so
      // with tiers 1, 2 and 4 a 4 becomes 8 and then 1.
      nowDiff_ = static_cast<NeregolLevel>(static_cast<int>(nowDiff_) << 1);
      UpdateLevelDiffShower();
    });
  // The play, result and settings screens are each told to come back to this scene.
  MonoSingleton<QV::Gameplay::Managers::LevelManager>::SetSceneToDo(
      SceneTable::LevelSelectionScene);
  MonoSingleton<QV::GameUI::Result::ResultManager>::SetSceneToDo(SceneTable::LevelSelectionScene);
  MonoSingleton<Settings::SettingsManager>::SetSceneToDo(SceneTable::LevelSelectionScene);
}

void LevelSelectManager::Start() {
  if (!ready_) return;
  const LevelList& levels = LevelData();
  const auto settings = QV::Global::GlobalSettings::CurrentSettings();
  // The saved index may come from a longer chapter; IndexR sends one past the end to the first
  // song. The saved tier is likewise fitted to the level found.
  nowIndex_ = IndexR(settings.HistoryChart());
  nowDiff_ = DiffR(settings.HistoryDiff(), *levels[nowIndex_]);

  levelShowers_.clear();
  for (size_t i = 0; i < levels.size(); ++i) {
    QV::Data::LevelData& level = *levels[i];
    // Every entry shows the best of the tier on screen until it is stepped to.
    const int32_t s = DataContainers::Get_RealScore(level.songName, nowDiff_);
    qv::GameObject* go =
        qv::Instantiate(levelPrefab, levelTransform ? levelTransform.get() : nullptr);
    LevelShowerControl* entry = go ? go->GetComponent<LevelShowerControl>() : nullptr;
    if (!entry) {
      qv::Debug::LogError("level select: the entry template has no LevelShowerControl");
      // The empty slot keeps levelShowers_ in step with the level list, so code that reads an
      // entry has to test it first.
      levelShowers_.emplace_back();
      continue;
    }
    entry->Init(level);
    levelShowers_.emplace_back(entry);
    go->SetActive(static_cast<int>(i) == nowIndex_);
    ShowScore(*entry, s);
  }
  // Has to follow the loop, because it looks up the current entry in levelShowers_ to fill in the
  // tier name, difficulty number and chart artist.
  UpdateLevelDiffShower();
  ShowNeighbours();
  if (levels.size() == 1) {
    // With one song both neighbours wrap to that same song, so the buttons are hidden together
    // with their parents.
    for (qv::Button* b : {upLevel.get(), downLevel.get()})
      if (b && b->transform().parent()) b->transform().parent()->gameObject().SetActive(false);
  }
  // The slots have to exist before either routine starts: one fills them by index, the other waits
  // for its own to become non-null.
  _previewClips.assign(levels.size(), nullptr);
  StartRoutine(FillPreviewClips());
  ChangeMusicPreview();
}

qv::Routine LevelSelectManager::FillPreviewClips() {
  // Songs decode on first use, so they are fetched one a frame, the song on
  // screen first, instead of stalling the screen's first frame on all of them.
  const int n = static_cast<int>(_previewClips.size());
  // Fixed at the start, so stepping during the loading cannot skip or repeat a song: with 5 songs
  // starting at 2 the order is 2, 3, 4, 1, 0.
  const int first = nowIndex_;
  for (int i = first; i < n; ++i) {
    _previewClips[i] = LevelData()[i]->GetSongClip();
    co_await qv::WaitForNextFrame();
  }
  for (int i = first - 1; i >= 0; --i) {
    _previewClips[i] = LevelData()[i]->GetSongClip();
    co_await qv::WaitForNextFrame();
  }
}

void LevelSelectManager::ShowScore(LevelShowerControl& entry, int32_t score) const {
  const int mark = QV::Gameplay::FinalScore::ScoreMark(score);
  if (entry.BestScore) entry.BestScore->SetText(std::to_string(score));
  // The mark indexes the six result pictures directly, so ScoreMark has to stay within 0 to 5. A
  // picture left unset keeps the entry's current sprite.
  if (entry.ScoreMark && results[mark]) entry.ScoreMark->SetSprite(results[mark]->sprite());
}

void LevelSelectManager::ShowNeighbours() {
  const LevelList& levels = LevelData();
  auto show = [&](qv::Button* b, int index) {
    qv::Image* image = b ? b->gameObject().GetComponent<qv::Image>() : nullptr;
    if (image) image->SetSprite(levels[IndexR(index)]->GetIllustration());
  };
  // The indices may run past either end; IndexR inside the helper wraps them, so the first song
  // shows the last one as its upper neighbour.
  show(upLevel.get(), nowIndex_ - 1);
  show(downLevel.get(), nowIndex_ + 1);
}

void LevelSelectManager::UpdateLevelDiffShower() {
  const LevelList& levels = LevelData();
  if (levels.empty()) return;
  QV::Data::LevelData& level = *levels[nowIndex_];
  // Fitted again because the level may have changed since the tier was chosen: tier 8 on a level
  // that tops out at 4 drops to that level's lowest. The result is kept, so it also applies to the
  // next song.
  nowDiff_ = DiffR(nowDiff_, level);
  // The store has logged why; the choice still holds until the game closes.
  if (!DataContainers::SetHistoryDiff(nowDiff_))
    qv::Debug::LogWarning("Level select: the tier choice is kept for this run only");
  LevelShowerControl* entry = levelShowers_.size() > static_cast<size_t>(nowIndex_)
                                  ? levelShowers_[nowIndex_].get()
                                  : nullptr;
  // The tier has been fitted and saved by now, so a missing entry only loses the display.
  if (!entry) return;
  const int index = LevelDataHelper::Index(nowDiff_);
  entry->SetDiff(LevelDataHelper::Abbr(nowDiff_));
  entry->SetDiffNum(level.levelDifficulty[index]);
  entry->SetChartArtist(index, level);
  ShowScore(*entry, DataContainers::Get_RealScore(level.songName, nowDiff_));
}

void LevelSelectManager::UpdateLevelShower(int k) {
  // StartRoutineBody reads nowIndex_ after its animations, so a step taken meanwhile would launch
  // another song than the one animated.
  if (!ready_ || starting_) return;
  // Acts on whatever nowIndex_ is at the call, so the old entry has to be hidden before the index
  // moves and the new one shown after.
  auto setShown = [this](bool shown) {
    if (static_cast<size_t>(nowIndex_) < levelShowers_.size() && levelShowers_[nowIndex_])
      levelShowers_[nowIndex_]->gameObject().SetActive(shown);
  };
  setShown(false);
  nowIndex_ = IndexR(nowIndex_ + k);
  // Runs while the new entry is still hidden, so it appears with the current tier and score
  // already in place.
  UpdateLevelDiffShower();
  setShown(true);
  ShowNeighbours();
  ChangeMusicPreview();
  if (!DataContainers::SetHistoryChart(nowIndex_))
    qv::Debug::LogWarning("Level select: the level choice is kept for this run only");
}

void LevelSelectManager::Update() {
  if (!ready_) return;
  if (qv::Input::GetKeyDown(qv::KeyCode::LeftArrow)) UpdateLevelShower(+1);
  if (qv::Input::GetKeyDown(qv::KeyCode::RightArrow)) UpdateLevelShower(-1);
  // The neighbour buttons sit above and below the song, so the vertical
  // arrows follow them.
  if (qv::Input::GetKeyDown(qv::KeyCode::UpArrow)) UpdateLevelShower(-1);
  if (qv::Input::GetKeyDown(qv::KeyCode::DownArrow)) UpdateLevelShower(+1);
  // The chosen tier is read only after the start animation, so it must not change during it.
  // Escape has the same guard, which avoids requesting a second scene change.
  if (qv::Input::GetKeyDown(qv::KeyCode::Tab) && !starting_) {
    nowDiff_ = static_cast<NeregolLevel>(static_cast<int>(nowDiff_) << 1);
    UpdateLevelDiffShower();
  }
  if (qv::Input::GetKeyDown(qv::KeyCode::Return)) StartGameplay();
  if (qv::Input::GetKeyDown(qv::KeyCode::Escape) && !starting_)
    TransitionManager::DoScene(SceneToDo(), SceneTable::Black);
}

void LevelSelectManager::ChangeMusicPreview() {
  // The preview routine loops until stopped; two at once would both set the volume and restart the
  // same source.
  if (_prevCoroutine) StopRoutine(_prevCoroutine);
  // Silences the previous song while the new routine waits for its clip and its short delay.
  if (musicSource) musicSource->Pause();
  _prevCoroutine = StartRoutine(CO_UpdateMusicVolume());
}

LevelSelectManager::PreviewWindow LevelSelectManager::PreviewWindowFor(
    std::pair<float, float> previewTime, float clipLength) {
  PreviewWindow w{previewTime.first, previewTime.second};
  // Written as a negation so that NaN is replaced as well as zero and negative starts. For times
  // (0, 0) and a 120 second song the start becomes 60 - 1.75 - 5 = 53.25, and the end below
  // becomes 53.25 + 3.5 + 5 = 61.75, a loop of 8.5 seconds.
  if (!(w.start > 0)) {
    qv::Debug::Log("音频开始预览时间有毛病, 已自动调节");
    w.start = clipLength * 0.5f - PreviewFade - 5.0f;
  }
  if (w.end - w.start < PreviewMinLength) {
    qv::Debug::Log("音频结束预览时间有毛病, 已自动调节");
    w.end = w.start + PreviewMinLength + 5.0f;
  }
  return w;
}

float LevelSelectManager::PreviewVolume(float elapsed, float length) const {
  if (elapsed < PreviewFade) return musicVolumeCurve.Evaluate(elapsed / PreviewFade);
  if (elapsed > length - PreviewFade)
    return musicVolumeCurve.Evaluate((length - elapsed) / PreviewFade);
  return 1.0f;
}

qv::Routine LevelSelectManager::CO_UpdateMusicVolume() {
  // Index and level are taken once, so this routine stays with its own song through the waits; a
  // step to another song starts a new routine.
  const int index = nowIndex_;
  const std::shared_ptr<QV::Data::LevelData> level = LevelData()[index];
  while (!_previewClips[index]) co_await qv::WaitForNextFrame();
  if (!musicSource) co_return;
  musicSource->SetClip(_previewClips[index]);
  const PreviewWindow w = PreviewWindowFor(level->previewTime, _previewClips[index]->length());
  const float length = w.length();
  // Stepping on within this delay stops the routine before it plays, so songs passed quickly stay
  // silent.
  co_await qv::WaitForSecondsRealtime(0.25f);
  PlayMusicPreview(w.start);
  while (true) {
    // Measured from the clock time noted by PlayMusicPreview, not from the source's position in
    // the song.
    const float elapsed = qv::Time::time() - _prevStartTime;
    if (elapsed > length)
      PlayMusicPreview(w.start);
    else
      musicSource->SetVolume(PreviewVolume(elapsed, length));
    co_await qv::WaitForEndOfFrame();
  }
}

void LevelSelectManager::PlayMusicPreview(float startTime) {
  // Restarts the elapsed time, so each pass of the loop begins with its fade-in.
  _prevStartTime = qv::Time::time();
  // Stopped rather than paused: our sources start a paused voice over from
  // the top, whereas a stopped one starts where it was put.
  musicSource->Stop();
  musicSource->SetTime(startTime);
  musicSource->Play();
}

void LevelSelectManager::StartGameplay() {
  const LevelList& levels = LevelData();
  if (!ready_ || starting_ || levels.empty()) return;
  const QV::Data::LevelData& level = *levels[nowIndex_];
  // Keeps the filter bits the level does not offer: filter 4 against tiers 1 and 2 (mask 3) leaves
  // 4 and refuses the start, while filter 2 or 0 leaves 0.
  const int lacking =
      static_cast<int>(LevelSelectHarder::CurrentDiffs) & ~static_cast<int>(level.levelDiffs);
  if (lacking != 0) return;
  // One press starts one play: a second press during the animation would
  // hand the level over twice and queue two scene changes.
  starting_ = true;
  StartRoutine(StartRoutineBody());
}

qv::Routine LevelSelectManager::StartRoutineBody() {
  qv::Ref<qv::Animation> entryAnim;
  if (levelShowers_[nowIndex_])
    entryAnim = levelShowers_[nowIndex_]->gameObject().GetComponent<qv::Animation>();
  // A looping animation would report itself as playing for good, and the wait below would not end.
  for (qv::Animation* a : {_canvas.get(), entryAnim.get()})
    if (a) a->SetWrapMode(qv::WrapMode::Once);
  if (_canvas) _canvas->Play();
  if (entryAnim) entryAnim->Play();
  // A missing animation counts as finished, so with neither present the wait does not hold up the
  // start.
  auto playing = [this, entryAnim] {
    return (_canvas && _canvas->isPlaying()) || (entryAnim && entryAnim->isPlaying());
  };
  co_await qv::WaitWhile(playing);
  if (musicSource) musicSource->Pause();
  const std::shared_ptr<QV::Data::LevelData> level = LevelData()[nowIndex_];
  level->usingLevelDiffs = LevelSelectHarder::CurrentDiffs;
  // Written to the level object shared with the chapter's list, before the hand-off: EndGame later
  // reads TargetDiff from it to look up the stored best.
  level->TargetDiff = nowDiff_;
  // Dereferencing the chapter relies on StartGameplay having found levels, which exist only when a
  // chapter is set. This overload also clears any activity list.
  QV::Gameplay::Managers::ChartSelectManager::StartGame(level, *ChapterData);
  TransitionManager::DoScene(SceneTable::GameplayScene, SceneTable::Black);
}

}  // namespace QV::GameUI::LevelSelect
