#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Map {

class QvTqv;

// Ordered members and 32-bit floats: dumped with an indent of 2 this is the
// chart text form.
using ChartJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                       std::int64_t, std::uint64_t, float>;

// Writes chart text straight from the records. It produces the same bytes as
// ToJson(map).dump(2) without building the tree first, which matters for the
// editor's save of a large chart. Both forms follow the records' member
// tables (ChartMembers.h), as the readers do.
class ChartWriter {
public:
  static void Write(std::string& out, const QvTqv& map);
  static std::string Write(const QvTqv& map);
  // The chart as a JSON tree, for callers that write JSON tokens themselves.
  static ChartJson ToJson(const QvTqv& map);
};

}  // namespace Map
