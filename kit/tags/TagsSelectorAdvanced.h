#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "kit/tags/TagsSelector.h"

namespace Corvid {

/// A selector whose entries are tag groups: each entry of `tags` holds one group, its tags joined
/// by SEP_STR. It matches when any one group does.
class TagsSelectorAdvanced : public TagsSelector {
public:
    static constexpr std::string_view SEP_STR = "$#;#$";

    using TagsSelector::TagsSelector;

    /// Each entry split at the separator, empty pieces dropped.
    std::vector<std::vector<std::string>> AllTagsGroups() const;
    /// Each group joined with the separator, one entry per group.
    void SetAllTagsGroups(const std::vector<std::vector<std::string>>& groups);

    bool MatchTags(const std::vector<std::string>& ts, MatchType matchType) const override;

    /// A group for display: "*" for an empty one, else its tags joined by ", ".
    static std::string RepresentTagsGroup(std::string_view text);
};

} // namespace Corvid
