#pragma once
#include <string>
#include <vector>

#include "content/editor/ChartSets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "game/widgets/control/ADTC.h"

namespace QV::Editor {

// The list of chart sets: every chart of every set under the player's "QVO"
// folder, one row each. A click chooses a row, a double click (or Return)
// opens its chart in the editor; a song file's path makes a new set.
class ChartSetList : public qv::Behaviour {
public:
  static constexpr const char* BackSceneName = "Scenes/MainScene";
  static constexpr int VisibleRows = 11;
  static constexpr float RowHeight = 40;

  // Scene settings.
  qv::Ref<qv::GameObject> listRoot;
  qv::Ref<qv::InputField> songField;
  qv::Ref<Item::Control::AD::ADTC> statusLabel;

  void Start() override;
  void Update() override;

  void Refresh();
  void Choose(int row);
  void Open(int row);
  void MakeNew();
  void Back();

  struct Row {
    std::string chart;
    std::string caption;
  };
  const std::vector<Row>& rows() const { return rows_; }
  int chosen() const { return chosen_; }

private:
  void Layout();
  void Status(const std::string& text);
  // The chart opened last, chosen again when the list comes back.
  inline static std::string lastOpened_;
  std::vector<Row> rows_;
  std::vector<qv::Ref<qv::GameObject>> shown_;
  int chosen_ = -1;
  int first_ = 0;
};

}  // namespace QV::Editor
