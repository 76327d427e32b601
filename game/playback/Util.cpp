/*
 * Reads numbers from text with a fallback, scales and divides vectors per axis, and empties a
 * container object. Both number readers let the C library convert a leading number, then use the
 * end pointer, errno and the leftover text to choose between the result and the default.
 */
#include "game/playback/Util.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// strtof/strtol accept a number followed by junk; a field reading "12abc"
// is not 12.
bool OnlyBlanksFrom(const char* p) {
  while (*p && IsBlank(*p)) ++p;
  return *p == '\0';
}

}  // namespace

float Util::FloatFromText(const std::string& text, float defaultValue) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // The C library sets errno on a range error but does not clear it on success, so an old ERANGE
  // would reject a good number.
  errno = 0;
  const float value = std::strtof(begin, &end);
  // The text "nan" converts without an error, so it needs its own test.
  if (end == begin || errno == ERANGE || !OnlyBlanksFrom(end) || std::isnan(value))
    return defaultValue;
  return value;
}

void Util::FloatFromText(float& output, const std::string& text, float defaultValue) {
  output = FloatFromText(text, defaultValue);
}

void Util::IntFromText(int32_t& output, const std::string& text, int32_t defaultValue) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  // The wide type holds 3000000000 intact, so the range test below can refuse it instead of the
  // cast changing it.
  const long long value = std::strtoll(begin, &end, 10);
  if (end == begin || errno == ERANGE || !OnlyBlanksFrom(end) ||
      value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    output = defaultValue;
    return;
  }
  output = static_cast<int32_t>(value);
}

qv::Vector3 Util::Vector3Scale(const qv::Vector3& vec, const qv::Vector3& localScale) {
  return qv::Vector3(vec.x * localScale.x, vec.y * localScale.y, vec.z * localScale.z);
}

qv::Vector2 Util::Vector2Div(const qv::Vector2& vec, const qv::Vector2& localScale) {
  return qv::Vector2(vec.x / localScale.x, vec.y / localScale.y);
}

void Util::ClearChildren(qv::Transform& transform) {
  // Destroyed children stay attached until the frame ends, so counting upward skips none.
  for (int i = 0; i < transform.childCount(); ++i)
    if (qv::Transform* child = transform.GetChild(i)) qv::Destroy(&child->gameObject());
}
