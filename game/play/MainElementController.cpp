/*
 * Loads the chart and drives one play from count-in to result. Start copies the settings, hooks
 * the score callback and the end check, then launches ReadyStart, which reads the chart, fills the
 * display, runs the clock up to zero and starts the song. While notes are judged, UIoutput updates
 * the numbers and resets Tc or Tc2, and Flash fades the background back from there. Once the
 * conductor raises IsGameEnd, EndAndInitNDV shows the board and ToResult hands over the result.
 * MainCommander's static Map, Global and JudgedDeviation are the state shared with the playback
 * code.
 */
#include "game/play/MainElementController.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/Application.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "engine/ui/Text.h"
#include "game/chart/EasingFunction.h"
#include "game/chart/QvTqv.h"
#include "game/judgement/TouchController.h"
#include "game/menus/ActivityCanvaController.h"
#include "game/menus/ChartSelectManager.h"
#include "game/play/NDVBroad.h"
#include "game/play/ResultData.h"
#include "game/play/StopSPC.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/SourcePlayer.h"
#include "game/playback/SpriteController.h"
#include "game/playback/ThemeController.h"

namespace QV::Gameplay::Play {

using QV::Gameplay::Managers::ChartSelectManager;

namespace {
Main::MainCommander* Conductor() { return Main::MainCommander::Main; }
}  // namespace

void MainElementController::Start() {
  qv::Application::SetTargetFrameRate(TargetFrameRate);
  // Must come before ReadyStart, which reads the music offset from the copy of the settings taken
  // here.
  SetGlobalSettings();
  // Nothing to play: back to the start of the game (the steps below still
  // run, so the scene shows its empty play until the load lands).
  if (!ChartSelectManager::TargetData && !direct) qv::SceneManager::LoadSceneAsync(0);
  // The conductor reports judgements through this callback, so combo, score and flashes stay still
  // without it.
  if (Main::MainCommander* conductor = Conductor())
    conductor->UIoutput =
        Main::MainCommander::UIoutputCallback(this, &MainElementController::UIoutput);
  Add(this, &MainElementController::EndAndInitNDV);
  StartRoutine(ReadyStart());
}

void MainElementController::SetGlobalSettings() {
  global = QV::Global::GlobalSettings::CurrentSettings();
  const float L = global.Lighting();
  if (Main::MainCommander* conductor = Conductor(); conductor && conductor->startVec) {
    const float s = Main::EasingFunction::Curve(0, 20, global.Mask(), Map::EasingType::Linear);
    conductor->startVec->transform().SetLocalScale(qv::Vector3(s, s, 1));
  }
  Add(this, &MainElementController::ApplyVolume);
  if (SCBG) {
    const float c1 = L * (Tc * 0.3f + 0.7f), c2 = L * (Tc2 * 0.3f + 0.7f);
    SCBG->SetColor(L, c1, c1, 1);
    SCBG->SetColor(c2, c2, L, 1);
  }
  Add(this, &MainElementController::Flash);
  if (SCBG) {
    const float c1 = L * (Tc * 0.3f + 0.7f), c2 = L * (Tc2 * 0.3f + 0.7f);
    SCBG->SetColor(L, c1, c1, 1);
    SCBG->SetColor(c2, c2, L, 1);
  }
  // The setting is in milliseconds and changes sign on the way: 50 becomes -0.05 seconds.
  // ReadyStart later counts up to this same value.
  Main::MainCommander::Global->GlobalOffset = MusicOffsetSeconds();
  Note::NoteController::Speed = global.GlobalNoteSpeed();
  Note::NoteController::HitFxSize = global.HitFxSize();
  Note::NoteController::HitSoundVolume = global.HitSoundVolume();
  // Tests the lowest bit alone, while EndAndInitNDV reacts to any non-zero IsTest value.
  if ((global.IsTest() & 1) != 0 || AutoPlay) {
    if (Message::TouchController* touch = Message::TouchController::MainTouch)
      touch->TS = Message::TouchController::TouchState::InTest;
    // The pause control restores TargetState on resume, so without this an automatic play would
    // turn into a touch play after its first pause.
    StopSPC::TargetState = Message::TouchController::TouchState::InTest;
  }
}

// The music source exists from the first frame on, not at Start.
void MainElementController::ApplyVolume(Base::Carrier& carrier) {
  if (qv::AudioSource* music = SourcePlayer::SourcePlayer::source)
    music->SetVolume(global.MusicVolume());
  // The resume mutes the music and then restores this copy of the volume, so it has to match the
  // setting.
  if (StopSPC* pause = StopSPC::MainSPC) pause->volume = global.MusicVolume();
  // Ends this step after one run; Flash leaves its carrier alone because it has to keep running.
  carrier.state = Base::State::Destroy;
}

// Fades both flashes. A miss dims green and blue, leaving red; a good hit dims red and green,
// leaving blue. The dimmed channels go from 70% to 100% of the lighting: at lighting 0.5 they
// start near 0.35 and return to 0.5.
void MainElementController::Flash(Base::Carrier&) {
  if (!SCBG) return;
  const float L = global.Lighting();
  if (Tc < 1) {
    Tc += FlashStep;
    const float c = L * (Tc * 0.3f + 0.7f);
    SCBG->SetColor(L, c, c, 1);
  }
  // Coloured after the miss flash, so the blue tint is the one that stays when both are fading.
  if (Tc2 < 1) {
    Tc2 += FlashStep;
    const float c = L * (Tc2 * 0.3f + 0.7f);
    SCBG->SetColor(c, c, L, 1);
  }
}

// Prepares and starts the play across several frames. Each early co_return leaves songStarted_
// false and the song unplayed.
qv::Routine MainElementController::ReadyStart() {
  // An own shared pointer keeps the level alive over the waits below, even if TargetData is
  // replaced meanwhile.
  std::shared_ptr<QV::Data::LevelData> level = ChartSelectManager::TargetData;
  if (direct) {
    Main::MainCommander::Map = direct->chart;
  } else if (!level) {
    co_return;  // the first scene is on its way
  } else {
    const std::string path = level->GetPath();
    std::shared_ptr<qv::TextAsset> text = qv::Resources::Load<qv::TextAsset>(path);
    if (!text) {
      qv::Debug::LogError("MainElementController: no chart at " + path);
      co_return;
    }
    // A failed parse converts to false and may carry an error; the log falls back to a fixed word
    // when it has none.
    Map::ChartParseResult chart = Map::QvTqv::ParseForPlay(text->text());
    if (!chart) {
      qv::Debug::LogError("MainElementController: the chart " + path + " cannot be played: " +
                          (chart.error ? chart.error->ToString() : std::string("unreadable")));
      co_return;
    }
    Main::MainCommander::Map = std::shared_ptr<Map::QvTqv>(std::move(chart.map));
  }
  if (!Main::MainCommander::Map) co_return;
  const Map::MainCommander_QV& header = Main::MainCommander::Map->MainQv;
  if (ChartSelectManager::ActivityDataObjects && activityCanvaController && !direct)
    activityCanvaController->Init(*ChartSelectManager::ActivityDataObjects);
  Main::MainCommander* conductor = Conductor();
  // The conductor chose its background when it started, before a handed-over
  // chart was read: choose again for this chart's theme.
  if (conductor) conductor->SetSprite();
  if (conductor && conductor->themeController)
    conductor->themeController->currentJudgement =
        conductor->themeController->JudgementThemes[header.JudgementTheme];
  if (direct) {
    SetSongName(direct->songName);
    SetComposer(direct->composer);
    // A file play has no tier to name, so the bare whole level is shown: 12.7 prints as 12.
    if (NDdiff) NDdiff->SetText(std::to_string(static_cast<int32_t>(header.NeregolDreamLevel)));
  } else {
    // The level cannot be null here, because the branch without one has already returned.
    SetIllustration(level->GetIllustration());
    SetSongName(level->songName);
    SetComposer(level->songArtist);
    SetDiff(level->TargetDiff, header.NeregolDreamLevel);
  }

  // The chart clock runs through the count-in, from three seconds before the
  // song's start up to it. A pause holds the count-in where it is.
  float e = 0;
  // With no music offset the clock starts at -3 and stands at -1.5 when e is 1.5. The pause
  // control is looked up again every frame, and e stands still while it reports a pause.
  while (e <= CountIn) {
    Main::MainCommander::Global->GlobalOffset = e - CountIn + MusicOffsetSeconds();
    co_await qv::WaitForNextFrame{};
    StopSPC* pause = StopSPC::MainSPC;
    if (!pause || !pause->IsPaused()) e += qv::Time::deltaTime();
  }
  // Frame steps seldom land on exactly three seconds, so the offset is set to its final value
  // before the song starts.
  Main::MainCommander::Global->GlobalOffset = MusicOffsetSeconds();
  SourcePlayer::SourcePlayer::SetClip(direct ? direct->song : level->GetSongClip());
  Main::MainCommander::UpdateMusicSpeed();
  if (qv::AudioSource* music = SourcePlayer::SourcePlayer::source) {
    // Reads the current settings afresh instead of the copy made in Start.
    music->SetVolume(QV::Global::GlobalSettings::CurrentSettings().MusicVolume());
    music->Play();
  }
  songStarted_ = true;
}

// The deviation is left unnamed because the display has no use for it.
void MainElementController::UIoutput(int32_t, bool isWarning, bool isGoodWaring, int32_t combo,
                                     int32_t score) {
  SetCombo(combo, isWarning, isGoodWaring);
  SetScore(score);
}

void MainElementController::SetCombo(int32_t combo, bool isWaring, bool isGoodWaring) {
  // The shown number starts at -1, so a first combo of 0 is still written.
  if (Combo && combo != shownCombo_) {
    Combo->SetText(std::to_string(combo));
    shownCombo_ = combo;
  }
  // Resetting to 0 restarts the fade even when an earlier flash is still running; Flash does the
  // colouring.
  if (isWaring) Tc = 0;
  if (isGoodWaring) Tc2 = 0;
}

void MainElementController::SetScore(int32_t score) {
  if (Score && score != shownScore_) {
    Score->SetText(std::to_string(score));
    shownScore_ = score;
  }
}

// The cast drops the fraction and the remainder decides the plus: 12.4 gives 12, while 12.5 and
// 12.9 give 12+.
std::string MainElementController::DiffText(QV::Data::NeregolLevel diff, double diffnum) {
  const auto w = static_cast<int32_t>(diffnum);
  std::string text = std::string(QV::Data::NeregolLevelName(diff)) + "/" + std::to_string(w);
  if (diffnum - w >= 0.5) text += "+";
  return text;
}

void MainElementController::SetDiff(QV::Data::NeregolLevel diff, double diffnum) {
  if (NDdiff) NDdiff->SetText(DiffText(diff, diffnum));
}

void MainElementController::SetComposer(const std::string& Composername) {
  if (Composer) Composer->SetText(Composername);
}

void MainElementController::SetSongName(const std::string& name) {
  if (SongName) SongName->SetText(name);
}

void MainElementController::SetIllustration(std::shared_ptr<qv::Sprite> sprite) {
  if (SCI) SCI->UpdateSprite(std::move(sprite));
}

void MainElementController::EndAndInitNDV(Base::Carrier&) {
  Main::MainCommander* conductor = Conductor();
  if (!conductor || !conductor->IsGameEnd) return;
  if (global.IsTest() != 0) ChartSelectManager::ReturnBack();
  if (InitNDVBraod) InitNDVBraod->Init();
  // Lowering the flag makes the end run once; otherwise each later call would start another
  // ToResult.
  conductor->IsGameEnd = false;
  StartRoutine(ToResult());
}

// Collects the result before waiting, so changes to the conductor's list or score during the delay
// do not reach the tally.
qv::Routine MainElementController::ToResult() {
  Main::MainCommander* conductor = Conductor();
  QV::Data::ResultData result;
  result.Tally(Main::MainCommander::JudgedDeviation);
  result.Score = conductor ? conductor->Score : 0;
  result.judgeList = Main::MainCommander::JudgedDeviation;
  result.ND = conductor ? conductor->NeregolDreamValue() : 0.0f;
  co_await qv::WaitForSeconds(ResultDelay);
  finished = result;
  // A file play stops here, with finished already filled in for whoever started it.
  if (direct) co_return;
  // Looked up again because the conductor may have gone during the wait; the score collected
  // earlier then stands in.
  conductor = Conductor();
  ChartSelectManager::EndGame(result, result.ND, conductor ? conductor->Score : result.Score);
}

void MainElementController::OnEnd() { gameObject().SetActive(false); }

}  // namespace QV::Gameplay::Play
