#pragma once
#include <string>
#include <vector>

namespace Corvid {

/// The tags a tag source offers.
struct TagList {
    std::vector<std::string> tags;
};

} // namespace Corvid
