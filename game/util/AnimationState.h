#pragma once
#include <cstdint>

namespace Base::Animation {

// Where an animation stands against the time its owner last wrote.
enum class State : int32_t { unsafe_ = 0, ready = 1, current = 2, end = 3 };

}  // namespace Base::Animation
