/*
 * Turns sets of mesh draw states into text and back, and keeps one such list on disk. Construction
 * fills `remembered` from the file through Parse; Save compares a run's set with it and hands
 * Format's text to ReplaceWhole only when the two differ. Format and Parse must change together,
 * as both fix the order of the numbers in a line.
 */
#include "engine/render/DrawStateList.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/render/ProgramCache.h"

namespace engine::gl {
namespace {

constexpr std::string_view Header = "lanedash draw states 1\n";
// Far more than the states a game can use (64 variants of a few kinds each); a larger file is not
// one of these.
constexpr std::uintmax_t MaxFileSize = 64 * 1024;

} // namespace

std::string DrawStateList::Format(const std::set<MeshDrawState>& states)
{
    std::string text(Header);
    for (const MeshDrawState& s : states) {
        text += std::to_string(s.features);
        // Parse reads flags back by position: features 5 with blended and powerOfTwoWidth set
        // gives "5 1 0 0 1 0".
        for (const bool flag : {s.blended, s.twoSided, s.linearTexture, s.powerOfTwoWidth, s.powerOfTwoHeight})
            text += flag ? " 1" : " 0";
        text += '\n';
    }
    return text;
}

std::optional<std::vector<MeshDrawState>> DrawStateList::Parse(std::string_view text)
{
    if (!text.starts_with(Header)) return std::nullopt;
    text.remove_prefix(Header.size());
    std::vector<MeshDrawState> states;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt; // cut short
        std::istringstream line{std::string(text.substr(0, end))};
        text.remove_prefix(end + 1);
        long features = -1;
        int flags[5] = {-1, -1, -1, -1, -1};
        line >> features;
        for (int& flag : flags) line >> flag;
        std::string rest;
        // A missing or non-numeric field fails the stream, and a seventh word lands in `rest`;
        // either rejects the whole text, not just this line.
        if (!line || (line >> rest) || features < 0 || features >= MeshVariants) return std::nullopt;
        for (const int flag : flags)
            if (flag != 0 && flag != 1) return std::nullopt;
        MeshDrawState state;
        state.features = static_cast<unsigned>(features);
        state.blended = flags[0] == 1;
        state.twoSided = flags[1] == 1;
        state.linearTexture = flags[2] == 1;
        state.powerOfTwoWidth = flags[3] == 1;
        state.powerOfTwoHeight = flags[4] == 1;
        states.push_back(state);
    }
    return states;
}

DrawStateList::DrawStateList(std::string path) : path(std::move(path))
{
    if (this->path.empty()) return;
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(this->path, missing);
    if (missing) return; // none yet
    std::ifstream in(this->path, std::ios::binary);
    // An oversized file becomes empty text, which lacks the header, so Parse refuses it and the
    // warning is logged.
    const std::string text =
        size <= MaxFileSize ? std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()} : "";
    if (auto states = Parse(text))
        remembered = std::move(*states);
    else
        Log::Warning("Render: " + this->path + " is not a list of draw states; writing it again");
}

bool DrawStateList::Save(const std::set<MeshDrawState>& used)
{
    // An empty set leaves the earlier list on disk.
    if (path.empty() || used.empty()) return true;
    // Compared as sets, so order or duplicates in the file cause no rewrite.
    if (std::set<MeshDrawState>(remembered.begin(), remembered.end()) == used) return true;
    std::string why;
    if (!ReplaceWhole(path, Format(used), why)) {
        Log::Warning("Render: cannot write the draw states " + path + " (" + why + ")");
        return false;
    }
    // Updated only after a successful write, so a later Save with the same set tries again after a
    // failure.
    remembered.assign(used.begin(), used.end());
    return true;
}

} // namespace engine::gl
