#pragma once

#include <bit>
#include <cstdint>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace qv {

// Four floats worked lane by lane in one register (the compiler's vector
// extension: SSE on x86-64, NEON on ARM). Each lane does exactly what the
// same expression on one float does, so results match scalar code to the
// bit; it only saves the instructions of doing it four times.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
using UInt4 = uint32_t __attribute__((vector_size(16)));

// From and to four floats lying side by side (a Color, say).
template <class T>
inline Float4 LoadFloat4(const T& four) {
  return std::bit_cast<Float4>(four);
}
template <class T>
inline T StoreFloat4(const Float4& v) {
  return std::bit_cast<T>(v);
}

// Lane by lane: 0 below 0, 1 above 1, anything else (a NaN too) as it is.
inline Float4 ClampUnit(const Float4& v) {
  const Float4 zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
#if defined(__SSE__)
  // The same choices as below in two instructions: max and min hand back
  // their second operand when the first is not greater (or less), NaN or -0.
  return _mm_min_ps(one, _mm_max_ps(zero, v));
#else
  const Float4 low = v < zero ? zero : v;
  return one < low ? one : low;
#endif
}

}  // namespace qv
