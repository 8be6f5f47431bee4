#include "engine/resources/AssetFiles.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/resources/AssetJson.h"

namespace engine::AssetFiles {
namespace {

namespace fs = std::filesystem;

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
           c == '-' || c == '.';
}

/// The deepest bracket nesting outside strings; the parser itself is never handed deeper input.
int NestingDepth(const std::string& text)
{
    // Brackets inside strings are text, so quotes and escapes are tracked too. A stray closing
    // bracket can take the count below zero, but the parser stops at that bracket anyway.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The comparison is purely textual, so both paths must already be canonical. Against /res,
// /res/a.json gives a.json, while /other/a.json gives ../other/a.json and is refused.
bool IsInside(const fs::path& path, const fs::path& folder)
{
    auto rel = path.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}

} // namespace

bool IsValidName(std::string_view name)
{
    if (name.empty() || name.size() > MaxNameLength) return false;
    std::size_t start = 0;
    // The bound includes the size itself so that a trailing slash is seen: for "a/" the second
    // round starts at 2, finds an empty segment and refuses the name.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment.front() == '.' || segment.front() == ' ' || segment.back() == ' ') return false;
        for (char c : segment)
            if (!IsNameChar(c)) return false;
        start = end + 1;
    }
    return true;
}

std::string PathOf(const std::string& name) { return Application::ResourcesDirectory() + "/" + name + ".json"; }

ReadResult Read(const std::string& name, Json& out, std::string& error)
{
    if (!IsValidName(name)) {
        error = "bad asset name '" + name.substr(0, MaxNameLength) +
                "' (names are relative paths inside the resources folder)";
        return ReadResult::Bad;
    }
    std::string file = name + ".json";
    std::error_code ec;
    fs::path path = PathOf(name);
    if (!fs::exists(path, ec)) {
        error = "asset '" + name + "' not found (no " + path.string() + ")";
        return ReadResult::Missing;
    }
    // A link inside the folder must not lead out of it.
    fs::path real = fs::canonical(path, ec);
    fs::path root = fs::canonical(Application::ResourcesDirectory(), ec);
    if (ec || !IsInside(real, root)) {
        error = file + ": the file lies outside the resources folder";
        return ReadResult::Bad;
    }
    if (!fs::is_regular_file(real, ec)) {
        error = file + ": not a regular file";
        return ReadResult::Bad;
    }
    auto size = fs::file_size(real, ec);
    if (ec || size > MaxFileBytes) {
        error = file + ": the file is too large (" + std::to_string(size) + " bytes; the limit is " +
                std::to_string(MaxFileBytes) + ")";
        return ReadResult::Bad;
    }
    std::ifstream in(real, std::ios::binary);
    std::string text(size, '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        error = file + ": the file could not be read";
        return ReadResult::Bad;
    }
    // Plain JSON, as the assets are, takes the quick reader; whatever it leaves goes to the full
    // parser, which accepts or refuses it and words the refusal.
    try {
        if (std::optional<Json> quick = AssetJson::Parse(text, MaxJsonDepth)) {
            out = std::move(*quick);
            return ReadResult::Ok;
        }
    } catch (const std::exception& e) {
        error = file + ": could not be read: " + e.what();
        return ReadResult::Bad;
    }
    if (NestingDepth(text) > MaxJsonDepth) {
        error = file + ": values are nested deeper than " + std::to_string(MaxJsonDepth) + " levels";
        return ReadResult::Bad;
    }
    // Any failure of the parser is the file's fault (bad syntax, a number beyond a double's range),
    // and running out of memory on a hostile file fails that file only.
    try {
        out = Json::parse(text);
    } catch (const Json::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, ..." reads better without the tag.
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        error = file + ": invalid JSON: " + what;
        return ReadResult::Bad;
    } catch (const std::exception& e) {
        error = file + ": could not be read: " + e.what();
        return ReadResult::Bad;
    }
    return ReadResult::Ok;
}

} // namespace engine::AssetFiles
