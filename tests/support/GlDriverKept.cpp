// Linked into every program that opens a GL context under the sanitizers.
// Mesa's software driver keeps a few records per context for the life of
// the process and is unloaded before the leak check runs, so a report could
// not even name it, and the only way to quiet it was to switch the leak
// check off. Keeping the driver's modules loaded lets the one suppression
// file (gl-driver-leaks.supp) name them, so the leak check stays on for our
// own code. LSAN_OPTIONS from the environment still wins.
#include <dlfcn.h>

#include <string>

namespace {

const bool kDriverKept = [] {
  for (const char* module : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0"})
    dlopen(module, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  for (const char* folder :
       {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri", "/usr/lib64/dri"}) {
    const std::string driver = std::string(folder) + "/swrast_dri.so";
    if (dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) break;
  }
  return true;
}();

}  // namespace

extern "C" const char* __lsan_default_options() {
  return "suppressions=" QV_GL_LEAK_SUPPRESSIONS ":print_suppressions=0";
}
