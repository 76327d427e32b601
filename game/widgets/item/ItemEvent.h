#pragma once
#include "engine/core/Event.h"

namespace Item {

// The one-argument event the kit's widgets raise; scenes bind their
// listeners to it.
template <class T>
class ItemEvent : public qv::Event<T> {};

}  // namespace Item
