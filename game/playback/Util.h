#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace qv {
class Transform;
}

// Small helpers the editor screens share: lenient number fields, per-axis
// scaling and emptying a container object.
class Util {
public:
  // The whole text must be a number (surrounding blanks allowed); anything
  // else gives the default, so a half-typed field never turns into a value.
  static float FloatFromText(const std::string& text, float defaultValue);
  static void FloatFromText(float& output, const std::string& text, float defaultValue);
  static void IntFromText(int32_t& output, const std::string& text, int32_t defaultValue);

  static qv::Vector3 Vector3Scale(const qv::Vector3& vec, const qv::Vector3& localScale);
  static qv::Vector2 Vector2Div(const qv::Vector2& vec, const qv::Vector2& localScale);

  // Every child object goes at the end of the frame.
  static void ClearChildren(qv::Transform& transform);

  // Calls `visit` with each single-bit value set in a flag value, lowest
  // first, without making a list (a hit runs it for every judged note).
  template <class E, class F>
  static void ForEachFlag(E flags, F&& visit) {
    static_assert(std::is_enum_v<E>, "flag values are enumerations");
    using U = std::make_unsigned_t<std::underlying_type_t<E>>;
    U bits = static_cast<U>(flags);
    for (U bit = 1; bits != 0; bit = static_cast<U>(bit << 1)) {
      if (bits & bit) {
        visit(static_cast<E>(bit));
        bits = static_cast<U>(bits & ~bit);
      }
      if (bit == static_cast<U>(U(1) << (sizeof(U) * 8 - 1))) break;
    }
  }

  // The single-bit values set in a flag value, lowest first.
  template <class E>
  static std::vector<E> GetUniqueFlags(E flags) {
    std::vector<E> out;
    ForEachFlag(flags, [&out](E flag) { out.push_back(flag); });
    return out;
  }
};
