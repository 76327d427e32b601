// The offset calibration screen: a light that flashes with the clicks, the
// median offset in large type with its spread, a strip with a mark for each
// recent tap from 150 ms early to 150 ms late, and Apply and Back.
#include <string>

#include "content/scenes/MenuUi.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "game/menus/OffsetManager.h"
#include "game/menus/SceneTable.h"

namespace qv::content {
namespace {

using namespace menu;
using QV::GameUI::Offset::OffsetManager;
using QV::GameUI::Offset::OffsetMeasure;

Text* Line(GameObject* canvas, const std::string& name, float y, float height, int size,
           Color color = Palette::Ink) {
  GameObject* go = Ui(name, canvas, Vector2(0, 0.5f), Vector2(1, 0.5f), Vector2(0.5f, 0.5f),
                      Vector2(0, y), Vector2(0, height));
  return Label(go, "", size, TextAnchor::MiddleCenter, color);
}

void Build() {
  Screen screen = MakeScreen("Offset");
  GameObject* canvas = screen.canvas;
  TitleBar title = MakeTitleBar(canvas, "Music offset");

  auto* m = GameObject::Create("OffsetManager")->AddComponent<OffsetManager>();
  auto* click = GameObject::Create("Click Track")->AddComponent<AudioSource>();
  m->source = click;
  // The shipped click track: 100 BPM, the first click on its first sample, 80
  // clicks, so it loops without a seam.
  m->clickTrack = Resources::Load<AudioClip>("Music/System/ClickTrack");
  m->bpm = 100;
  m->firstBeat = 0;
  m->backButton = title.back;

  GameObject* light =
      At("Beat Light", canvas, Vector2(0.5f, 0.5f), Vector2(0, 300), Vector2(150, 150));
  m->beatLight = Panel(light, Palette::Accent, "UI/SliderHandle");

  m->lastTapText = Line(canvas, "Last Tap", 175, 60, 38, Palette::Soft);
  m->medianText = Line(canvas, "Median", 70, 150, 130);
  m->spreadText = Line(canvas, "Spread", -30, 56, 34, Palette::Soft);

  // The strip: -150 ms at its left end, +150 ms at its right end.
  GameObject* strip =
      At("Tap Strip", canvas, Vector2(0.5f, 0.5f), Vector2(0, -150), Vector2(1200, 90));
  Panel(strip, Color(1, 1, 1, 0.07f));
  Panel(At("Centre", strip, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(4, 110)),
        Color(1, 1, 1, 0.6f));
  const char* ticks[] = {"-150 ms  early", "on the click", "late  +150 ms"};
  for (int i = 0; i < 3; ++i) {
    GameObject* t =
        Ui(std::string("Tick ") + ticks[i], strip, Vector2(i * 0.5f, 0), Vector2(i * 0.5f, 0),
           Vector2(i * 0.5f, 1), Vector2(0, -10), Vector2(300, 44));
    Label(t, ticks[i], 28, TextAnchor::MiddleCenter, Palette::Soft);
  }
  m->markStrip = &Rt(strip);
  for (std::size_t i = 0; i < OffsetManager::MarkCount; ++i) {
    GameObject* mark = At("Mark", strip, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(8, 70));
    m->marks.emplace_back(Panel(mark, Color(1, 1, 1, 1)));
  }

  m->hintText = Line(canvas, "Hint", -290, 50, 32, Palette::Soft);
  m->applyButton = MakeButton(canvas, "Apply", Vector2(0.5f, 0), Vector2(0, 70), Vector2(420, 110),
                              "Apply", 44, Color(0.45f, 0.8f, 0.55f, 1));
  m->appliedText = Line(canvas, "Applied", -345, 50, 32, Palette::Accent);
}

const bool registered = [] {
  SceneManager::Register(QV::GameUI::Global::SceneTable::OffsetScene, Build);
  return true;
}();

}  // namespace
}  // namespace qv::content
