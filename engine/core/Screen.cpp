#include "engine/core/Screen.h"

namespace qv {

namespace {
// A phone-shaped landscape default so layout code has sane numbers before a window exists.
int g_width = 1920;
int g_height = 1080;
float g_dpi = 96.0f;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpi() { return g_dpi; }
void Screen::SetResolution(int width, int height) {
  g_width = width > 0 ? width : 1;
  g_height = height > 0 ? height : 1;
}
void Screen::SetDpi(float dpi) { g_dpi = dpi > 0 ? dpi : 96.0f; }

}  // namespace qv
