#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace QV::Data {

// The JSON form of everything the game stores for the player: objects keep
// their member order and floats print in their shortest single-precision
// form (0.1 stays 0.1 instead of 0.10000000149011612).
using StoreJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                       std::int64_t, std::uint64_t, float>;

}  // namespace QV::Data
