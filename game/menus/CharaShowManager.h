#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/CharaData.h"
#include "game/menus/CharaShower.h"
#include "game/menus/MonoSingleton.h"

namespace QV::GameUI::CharaShow {

// The character show: one page per character, one shown at a time, stepping
// round the list both ways; the apply button makes the shown one the partner.
class CharaShowManager : public QV::Utils::Singleton::MonoSingleton<CharaShowManager> {
public:
  qv::Template showerPrefab;
  qv::Ref<qv::Transform> showerTransform;
  qv::Ref<qv::Button> upShower, downShower, applyButton, backButton;
  qv::Ref<qv::Image> upImage, downImage;
  // The apply button's label: says whether the shown character is already the partner.
  qv::Ref<qv::Text> applyText;

  static inline std::vector<QV::Data::CharaData> charaDatas;
  static inline int32_t nowIndex = 0;

  int32_t NowIndex = 0;
  std::vector<qv::Ref<CharaShower>> _charaShowers;

  static void _init(const std::vector<QV::Data::CharaData>& charaData, int32_t index);

  // i wrapped into the list: past the end is the first, before the start the last.
  int32_t IndexR(int32_t i) const;
  void Step(int32_t k);
  void Up() { Step(-1); }
  void Down() { Step(1); }
  void Apply();
  void Back();

  void Start() override;

protected:
  void OnAwake() override;
  void Update() override;

private:
  void ShowNeighbours();
  void ShowApplyState();
  void SetPage(int32_t i, bool shown);

  bool leaving_ = false;
};

}  // namespace QV::GameUI::CharaShow
