#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/tags/TagList.h"

/// The registry of tag sources that tag selectors offer tags from, by source name.
class GameTagsHub {
public:
    using Getter = std::function<std::optional<Corvid::TagList>()>;

    /// Empty at start.
    static std::map<std::string, Getter>& Getters();
    /// The tags of the source; an empty list when it is not registered or gives nothing.
    static std::vector<std::string> GetAllTags(const std::string& type);
};
