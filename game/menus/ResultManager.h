#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/data/CharaData.h"
#include "game/data/LevelData.h"
#include "game/menus/MonoSingleton.h"
#include "game/play/ResultData.h"

namespace qv {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace qv

namespace QV::GameUI::Result {

// The result screen: what the play that just ended came to. The outcome
// arrives in the statics (the hand-off fills them), so coming back here from
// the settings shows the same play again and stores nothing.
class ResultManager : public QV::Utils::Singleton::MonoSingleton<ResultManager> {
public:
  inline static std::optional<QV::Data::ResultData> ResultData;
  inline static std::shared_ptr<QV::Data::LevelData> LevelData;
  inline static int32_t BestScore = 0;  // the score of the last play
  inline static std::optional<QV::Data::CharaData> CharaData;
  // Why the new best could not be written, empty when it was; the screen
  // says so, since the player would otherwise find it gone next time.
  inline static std::string SaveProblem;

  qv::Ref<qv::Image> bg;
  qv::Ref<qv::Image> illustration;
  qv::Ref<qv::Text> musicName, composerName, diffNum, difficulty;
  qv::Ref<qv::Text> perfect, good, bad, miss, nowScore;
  qv::Ref<qv::Image> ResultMark;
  qv::Ref<qv::Image> partner;
  std::array<std::shared_ptr<qv::Sprite>, 6> results{};  // score-mark pictures, worst first
  qv::Ref<qv::Button> backButton, restartButton;
  qv::Ref<qv::Text> saveNotice;  // shown only when the best was not written

  // Fills the statics; a new best goes into the records (and the file) here.
  static void Init(const QV::Data::ResultData& last, std::shared_ptr<QV::Data::LevelData> from,
                   int32_t score, bool IsNewBest);
  static void InitPartner(const QV::Data::CharaData& charaDate);
  // 0..5; 800000, 900000, 940000, 960000 and 990000 start marks 1 to 5.
  static int32_t ScoreMark(int32_t score);
  // A difficulty constant as the screens print it: 12.5 is "12+", 13 is "13".
  static std::string LevelText(double difficulty);

  void BackClick();
  void RestartClick();

protected:
  void OnAwake() override;
  // Escape goes back and Enter plays again, as the two buttons do.
  void Update() override;
};

}  // namespace QV::GameUI::Result
