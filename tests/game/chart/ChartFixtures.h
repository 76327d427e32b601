#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The committed chart fixtures and a byte-exact reader for comparing files.
namespace chart_test {

inline const std::filesystem::path Charts = std::filesystem::path(QV_TESTS_DATA_DIR) / "charts";

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace chart_test
