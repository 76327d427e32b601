#pragma once
#include <map>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/chart/ChartEnums.h"
#include "game/chart/MainCommander_QV.h"

namespace Main {

// The chart's themes: the editor background per background theme and the
// hit effect notes make per judgement theme.
class ThemeController : public qv::Behaviour {
public:
  static constexpr const char* BackgroundFolder = "Themed/Background";
  static constexpr const char* JudgementFolder = "Themed/JudgementPrefab";

  qv::Ref<qv::SpriteRenderer> backgroundRenderer;
  // Missing resources stay in as empty entries.
  std::map<Map::ThemeType, std::shared_ptr<qv::Sprite>> BackgroundThemes;
  std::map<Map::ThemeType, qv::Template> JudgementThemes;
  // What notes instantiate when judged.
  qv::Template currentJudgement;

  void Awake() override;

  void UpdateTheme(const Map::MainCommander_QV& header);
  // The loaded chart's header; nothing without a chart.
  void UpdateTheme();
};

}  // namespace Main
