#pragma once

#include <string>

namespace qv::iolog {

// The io module logs through core's Debug; these keep its call sites short.
void Warning(const std::string& message);
void Error(const std::string& message);
void SetLogFile(const std::string& path);

}  // namespace qv::iolog
