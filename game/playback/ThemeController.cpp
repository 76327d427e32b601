/*
 * Loads a background sprite and a judgement template per theme once in Awake, then picks from them
 * by the chart header's two themes, so Awake has to run before UpdateTheme.
 */
#include "game/playback/ThemeController.h"

#include <string>

#include "engine/io/Resources.h"
#include "game/playback/MainCommander.h"

namespace Main {

void ThemeController::Awake() {
  for (Map::ThemeType theme :
       {Map::ThemeType::Light, Map::ThemeType::Dark, Map::ThemeType::SparkLight}) {
    const std::string name(Map::ChartEnums::Name(theme));
    BackgroundThemes[theme] =
        qv::Resources::Load<qv::Sprite>(std::string(BackgroundFolder) + "/" + name);
    JudgementThemes[theme] = qv::Resources::LoadTemplate(std::string(JudgementFolder) + "/" + name)
                                 .value_or(qv::Template{});
  }
}

void ThemeController::UpdateTheme(const Map::MainCommander_QV& header) {
  if (backgroundRenderer) backgroundRenderer->SetSprite(BackgroundThemes[header.BackgroundTheme]);
  // Indexing inserts an empty entry for a theme Awake did not load, which leaves an empty template
  // here.
  currentJudgement = JudgementThemes[header.JudgementTheme];
}

void ThemeController::UpdateTheme() {
  if (MainCommander::Map) UpdateTheme(MainCommander::Map->MainQv);
}

}  // namespace Main
