#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/reflect/TypeInfo.h"

namespace engine {

/// Reading asset files from the resources folder. Assets come from outside the program (a modder
/// may edit them), so names, sizes and nesting are bounded before anything is parsed.
namespace AssetFiles {

constexpr std::size_t MaxFileBytes = 16u * 1024u * 1024u;
constexpr int MaxJsonDepth = 128;
constexpr std::size_t MaxNameLength = 200;

/// Relative, '/'-separated, without ".json": letters, digits, ' ', '_', '-', '.'; no empty, "." or
/// ".." segments and no segment starting with '.'.
bool IsValidName(std::string_view name);
/// The file an asset name stands for: "<resources>/<name>.json".
std::string PathOf(const std::string& name);

enum class ReadResult { Ok, Missing, Bad };
/// Reads and parses an asset; `error` says why when the result is not Ok.
ReadResult Read(const std::string& name, Json& out, std::string& error);

} // namespace AssetFiles
} // namespace engine
