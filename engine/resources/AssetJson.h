#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/reflect/TypeInfo.h"

namespace engine::AssetJson {

/// Reads plain JSON the way nlohmann::ordered_json::parse does (the same values, numbers of the same
/// kinds, keys in file order), several times faster: most of a start-up's loading is reading
/// assets. None for anything it leaves to the full parser: a syntax error (whose message the full
/// parser words), a string that is not UTF-8, a leading byte order mark, a number out of a
/// double's range, brackets nested deeper than `maxDepth`. Callers then parse with the full
/// parser, which accepts or refuses as it always has. A repeated key keeps its first place and
/// takes its last value, as with the full parser.
std::optional<Json> Parse(std::string_view text, int maxDepth);

} // namespace engine::AssetJson
