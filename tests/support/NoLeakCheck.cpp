// Linked into test programs that open a GL context. Mesa's software driver
// keeps a small record per context and is unloaded before the leak check
// runs, so the report cannot even name it; such programs skip only the leak
// check, every other sanitizer check still runs. Unused without the sanitizer.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
