/*
 * Gives a menu test a clean engine, a clock it moves by hand, and small builders for UI objects,
 * levels and chapters. SetUp redirects audio, preferences, real time and the debug log before a
 * test touches a screen, and TearDown puts the listener and the clock back. In between, time moves
 * when the test calls Frame, which advances both clocks, takes input and then runs the engine. The
 * clock and log callbacks capture nothing, so they reach the running test through static members
 * that SetUp sets again for each case.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/ChapterData.h"
#include "game/data/ChapterDataObject.h"
#include "game/data/GlobalSettings.h"
#include "game/data/LevelDataObject.h"
#include "tests/support/TempDir.h"

namespace menus_test {

// Menus without pictures on screen: a temporary data folder and preferences,
// a stand-in builder for every scene a menu can open (so the scene a screen
// goes to can be read back), frames stepped by hand with input fed per frame,
// and the debug log kept.
class MenusFixture : public ::testing::Test {
protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    qv::AudioSettings::UseNullDevice();
    ASSERT_TRUE(qv::Application::Init({"--data-dir", dir_.path()}));
    qv::PlayerPrefs::SetPath(dir_ / "prefs.json");
    // Registrations can outlive a case in the same process, so a name is given an empty builder
    // only where none is registered yet. A builder that is already there is kept.
    for (const char* name :
         {"Scenes/EntryScene", "Scenes/MainScene", "Scenes/ChapterSelectScene", "Scenes/MapScene",
          "Scenes/LevelSelectionScene", "Scenes/GameplayScene", "Scenes/ResultScene",
          "Scenes/SettingsScene", "Scenes/CharaSelectScene"})
      if (!qv::SceneManager::IsRegistered(name)) qv::SceneManager::Register(name, [] {});
    // Real time runs on the frames too, so real-time waits repeat exactly.
    virtualNow_ = 0;
    qv::Time::SetRealtimeClock([] { return virtualNow_; });
    log_ = &logLines;
    qv::Debug::SetListener([](qv::LogType, std::string_view m, void*) { log_->emplace_back(m); });
  }

  // The listener goes first: lines logged while the engine resets are not kept, and nothing writes
  // through log_ once this test's logLines is gone. The real-time clock goes last, so the reset
  // still runs on virtual time.
  void TearDown() override {
    qv::Debug::SetListener(nullptr);
    qv::Engine::Reset();
    qv::Time::SetRealtimeClock(nullptr);
  }

  // One frame; `feed` puts this frame's input in.
  void Frame(const std::function<void()>& feed = {}) {
    // Both clocks move by the same step before input is read, so game time and real time agree
    // within the frame. After 30 frames each has moved half a second.
    virtualNow_ += kFrame;
    qv::Engine::AdvanceClock(kFrame);
    qv::Input::BeginFrame();
    // Input has to arrive between BeginFrame and EndFrame to belong to this frame, and RunFrame
    // comes after both so the screens see it at once.
    if (feed) feed();
    qv::Input::EndFrame();
    qv::Engine::RunFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  static std::string ActiveScene() { return qv::SceneManager::GetActiveScene().name(); }

  static qv::GameObject* Ui(const std::string& name, qv::GameObject* parent = nullptr) {
    return qv::GameObject::Create<qv::RectTransform>(name, parent ? &parent->transform() : nullptr);
  }
  template <class T>
  static T* Add(const std::string& name, qv::GameObject* parent = nullptr) {
    return Ui(name, parent)->AddComponent<T>();
  }

  // Changes a copy of the stored record and writes the whole of it back, so settings that `change`
  // leaves alone keep their values.
  static void StoreSettings(const std::function<void(QV::Global::GlobalSettings&)>& change) {
    QV::Global::GlobalSettings s = QV::Global::GlobalSettings::CurrentSettings();
    change(s);
    ASSERT_TRUE(QV::Global::GlobalSettings::SetCurrentSettings(s));
  }

  // A level asset offering `tiers`, named after its song.
  static std::shared_ptr<QV::Data::LevelDataObject> Level(
      const std::string& song, QV::Data::NeregolLevel tiers = QV::Data::NeregolLevel::Reality,
      std::pair<float, float> preview = {10, 30}) {
    QV::Data::LevelData d;
    d.songName = song;
    d.chapterID = "Test";
    d.songArtist = song + " artist";
    d.illusArtist = song + " painter";
    // There are five artists and five difficulties whatever `tiers` offers.
    d.chartArtist = {"c0", "c1", "c2", "c3", "c4"};
    d.levelDifficulty = {1.0f, 5.5f, 9.7f, 12.4f, 15.0f};
    d.levelDiffs = tiers;
    d.previewTime = preview;
    d.IllustrationPath = "Illustration/" + song;
    return std::make_shared<QV::Data::LevelDataObject>(d, "Test");
  }

  static std::shared_ptr<QV::Data::ChapterDataObject> Chapter(
      const std::string& id, std::vector<std::shared_ptr<QV::Data::LevelDataObject>> levels = {}) {
    auto c = std::make_shared<QV::Data::ChapterDataObject>();
    c->identifier = id;
    c->chapterName = id + " name";
    c->chapterTitle = id + " introduction";
    c->levelDataObjects = std::move(levels);
    return c;
  }

  // Matches a whole line, not a part of one.
  bool Logged(const std::string& line) const {
    for (const auto& l : logLines)
      if (l == line) return true;
    return false;
  }

  std::vector<std::string> logLines;

private:
  static inline std::vector<std::string>* log_ = nullptr;
  static inline double virtualNow_ = 0;
  qv::testing::TempDir dir_;
};

}  // namespace menus_test
