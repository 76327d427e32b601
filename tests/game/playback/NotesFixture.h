#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/io/File.h"
#include "game/chart/QvTqv.h"
#include "game/playback/BondController.h"
#include "game/playback/MainCommander.h"
#include "game/playback/NoteController.h"
#include "game/playback/NoteQueue.h"
#include "game/playback/NoteSpriteController.h"
#include "game/playback/TrackController.h"
#include "tests/game/playback/PlaybackFixture.h"

namespace playback_test {

// The conductor's scene with the real track, note and bond templates, a
// picture for every note form, and charts from tests/data/playback. The
// chart clock is moved through the global offset: the music stays at 0.
class NotesFixture : public PlaybackFixture {
protected:
  void SetUp() override {
    PlaybackFixture::SetUp();
    // The player's settings outlive a play: a test that changes one must not
    // hand it to the next test run in the same process.
    Note::NoteController::Speed = 1.0f;
    for (const char* kind : {"Tap", "Flick", "Slick", "Hold", "Drag", "Select"}) {
      WritePicture("PlayImage/" + std::string(kind));
      WritePicture("PlayImage/" + std::string(kind) + "Multiple");
    }
    for (const char* body : {"HoldBody", "DragBody"}) {
      WritePicture("PlayImage/" + std::string(body));
      WritePicture("PlayImage/" + std::string(body) + "Multiple");
    }
    qv::Resources::ClearCache();
  }

  // The play reader by default, as the gameplay scene reads charts.
  static std::shared_ptr<Map::QvTqv> LoadChart(const std::string& name, bool forPlay = true) {
    const std::string path = std::string(QV_TESTS_DATA_DIR) + "/playback/" + name;
    std::optional<std::string> text = qv::File::ReadAllText(path);
    EXPECT_TRUE(text) << path;
    if (!text) return nullptr;
    Map::ChartParseResult r =
        forPlay ? Map::QvTqv::ParseForPlay(*text) : Map::QvTqv::ParseJson(*text);
    EXPECT_TRUE(r) << path << ": " << (r.error ? r.error->ToString() : "");
    return std::shared_ptr<Map::QvTqv>(std::move(r.map));
  }

  // Play mode with the chart present: tracks are built on the first frame.
  Main::MainCommander* Play(const std::string& chart, bool pool = false) {
    Main::MainCommander* c = MakeConductor(true);
    c->IsUseMemoryPoolMode = pool;
    Main::MainCommander::Map = LoadChart(chart);
    SetChartTime(0);
    Frames(1);
    return c;
  }

  static void SetChartTime(float t) {
    const float offset =
        Main::MainCommander::Map ? Main::MainCommander::Map->MainQv.TimeOffset : 0.0f;
    Main::MainCommander::Global->GlobalOffset = t + offset;
  }

  static Note::NoteController* NoteOf(int key, std::size_t index) {
    Track::TrackController* t = Main::MainCommander::FindTrack(key);
    if (!t || !t->noteQueue || index >= t->noteQueue->noteList.size()) return nullptr;
    return t->noteQueue->noteList[index];
  }

  static std::shared_ptr<qv::Sprite> ShownOn(const qv::Component* c) {
    return c->GetComponent<qv::SpriteRenderer>()->sprite();
  }
};

}  // namespace playback_test
