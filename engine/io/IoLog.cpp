/*
 * Passes the io module's messages to core's Debug when that header is found at compile time, and
 * otherwise prints them to stderr, in which case the log file path is ignored.
 */
#include "engine/io/IoLog.h"

#if __has_include("engine/core/Debug.h")
#include "engine/core/Debug.h"
#define QV_IO_HAS_DEBUG 1
#else
#include <cstdio>
#endif

namespace qv::iolog {

#ifdef QV_IO_HAS_DEBUG
void Warning(const std::string& message) { Debug::LogWarning(message); }
void Error(const std::string& message) { Debug::LogError(message); }
void SetLogFile(const std::string& path) { Debug::SetLogFile(path); }
#else
void Warning(const std::string& message) { std::fprintf(stderr, "warning: %s\n", message.c_str()); }
void Error(const std::string& message) { std::fprintf(stderr, "error: %s\n", message.c_str()); }
void SetLogFile(const std::string&) {}
#endif

}  // namespace qv::iolog
