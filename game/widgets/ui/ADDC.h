#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"
#include "game/widgets/item/Item.h"

namespace Item::UI {

// A dropdown whose choice reads as a number, through a scene-set mapping
// from the option's index when there is one.
class ADDC : public ::Item::Item {
public:
  std::function<float(int32_t)> transvalue;

  qv::Dropdown* dropdown();
  float value();
  void AddListener(std::function<void(int)> action);
  void ClearOptions();
  void AddOption(const std::string& option);
  void AddOptions(const std::vector<std::string>& options);
  void End();

  void Init(const Item_Map& map) override;
  bool IsIgnore() override { return true; }

private:
  qv::Ref<qv::Dropdown> dropdown_;
};

}  // namespace Item::UI
