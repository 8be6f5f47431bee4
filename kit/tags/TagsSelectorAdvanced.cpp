/*
 * Keeps several tag groups in the inherited flat list of texts by joining a group's tags with
 * SEP_STR. Matching splits the entries again and tries the groups one by one with the base class
 * rule, so a match needs one fitting group.
 */
#include "kit/tags/TagsSelectorAdvanced.h"

#include <algorithm>

namespace Corvid {

namespace {

std::vector<std::string> Split(std::string_view text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        // With "a$#;#$b" the separator is found at 1, "a" is kept, and the search goes on at 1 + 5
        // = 6, where "b" is the last piece.
        std::size_t at = text.find(TagsSelectorAdvanced::SEP_STR, start);
        std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!piece.empty()) pieces.emplace_back(piece);
        if (at == std::string_view::npos) return pieces;
        start = at + TagsSelectorAdvanced::SEP_STR.size();
    }
}

} // namespace

std::vector<std::vector<std::string>> TagsSelectorAdvanced::AllTagsGroups() const
{
    std::vector<std::vector<std::string>> groups;
    groups.reserve(tags.size());
    for (const std::string& entry : tags) groups.push_back(Split(entry));
    return groups;
}

void TagsSelectorAdvanced::SetAllTagsGroups(const std::vector<std::vector<std::string>>& groups)
{
    tags.clear();
    for (const auto& group : groups) {
        std::string entry;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (i > 0) entry += SEP_STR;
            entry += group[i];
        }
        // An empty group is stored as an empty entry, which AllTagsGroups reads back as an empty
        // group, so the number of groups survives.
        tags.push_back(std::move(entry));
    }
}

bool TagsSelectorAdvanced::MatchTags(const std::vector<std::string>& ts, MatchType matchType) const
{
    if (tags.empty()) return false;
    auto groups = AllTagsGroups();
    // An empty group still takes part: it fits anything under LeftBroader and nothing under Any.
    return std::any_of(groups.begin(), groups.end(),
                       [&](const std::vector<std::string>& group) { return MatchTagsCoup(group, ts, matchType); });
}

std::string TagsSelectorAdvanced::RepresentTagsGroup(std::string_view text)
{
    if (text.empty()) return "*";
    std::string result;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(SEP_STR, start);
        // Empty pieces stay here, unlike in Split: two separators in a row between a and b show as
        // "a, , b".
        result.append(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return result;
        result += ", ";
        start = at + SEP_STR.size();
    }
}

} // namespace Corvid
