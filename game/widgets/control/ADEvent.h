#pragma once
#include "game/widgets/item/ItemEvent.h"

namespace Item::Control::AD {

using ADEvent = ::Item::ItemEvent<float>;

}  // namespace Item::Control::AD
