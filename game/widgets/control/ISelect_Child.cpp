/*
 * Joins a target, at its start, to the registered selections whose AssetName matches its
 * ParentName.
 */
#include "game/widgets/control/ISelect_Child.h"

#include "game/widgets/control/ISelect.h"

namespace Item::Control::Appendage {

void ISelect_Child::Start() {
  for (auto& select : ISelect::selects)
    if (select && select->AssetName == ParentName) select->Add(this);
}

}  // namespace Item::Control::Appendage
