#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "game/widgets/control/ISelect_Child.h"
#include "game/widgets/item/Item.h"

namespace Item::Control {

// A rubber-band selection over a drag handle on the same object (one that
// stays put): while the left Control key is held the band follows the drag,
// and at its end every target hears the band's two corners; without Control
// they hear two zero points, which selects nothing.
class ISelect : public ::Item::Item {
public:
  qv::Template Panel;
  std::string AssetName = "Default";
  std::vector<qv::Ref<Appendage::ISelect_Child>> Targets;
  // Every selection made in the run; only grows.
  inline static std::vector<qv::Ref<ISelect>> selects;

  qv::Vector3 Start_, End_, MoveRoad_;

  void Awake() override;
  void OnStart(qv::Vector3 p);
  void OnMove(qv::Vector3 d);
  void OnEnd(qv::Vector3 p);
  // Adds a target once.
  void Add(Appendage::ISelect_Child* target);

  // The band, made from Panel under this object on first use.
  qv::GameObject* panel();

  void Init(const ::Item::Item_Map&) override {}
  bool IsIgnore() override { return true; }

private:
  void UpdatePanel();
  qv::Ref<qv::GameObject> panel_;
};

}  // namespace Item::Control
