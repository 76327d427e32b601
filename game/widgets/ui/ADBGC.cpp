/*
 * Passes one visibility flag on to each group member still alive, which switches its own game
 * object; members refuse to be built from a record.
 */
#include "game/widgets/ui/ADBGC.h"

#include <stdexcept>

namespace Item::UI {

void ADBGC::SetActive(bool t) {
  for (auto& child : childs)
    if (child) child->SetActive(t);
}

void ADBG_ChildC::Init(const Item_Map&) {
  throw std::logic_error("a group member is not built from a record");
}

void ADBG_ChildC::SetActive(bool b) { gameObject().SetActive(b); }

}  // namespace Item::UI
