/*
 * Compares tag sets for the selectors. MatchTags rejects a selector without tags, then hands its
 * own tags as A and the caller's as B to the static MatchTagsCoup, which builds its rules from two
 * linear-search helpers.
 */
#include "kit/tags/TagsSelector.h"

#include <algorithm>

namespace Corvid {

namespace {

bool Contains(const std::vector<std::string>& set, const std::string& tag)
{
    return std::find(set.begin(), set.end(), tag) != set.end();
}

/// Every tag of `inner` is in `outer`.
bool AllIn(const std::vector<std::string>& inner, const std::vector<std::string>& outer)
{
    return std::all_of(inner.begin(), inner.end(), [&](const std::string& t) { return Contains(outer, t); });
}

} // namespace

bool TagsSelector::MatchTags(const std::vector<std::string>& ts, MatchType matchType) const
{
    // Without this check an empty selector would pass LeftBroader, because a rule over no tags
    // holds.
    return !tags.empty() && MatchTagsCoup(tags, ts, matchType);
}

bool TagsSelector::MatchTagsCoup(const std::vector<std::string>& a, const std::vector<std::string>& b,
                                 MatchType matchType)
{
    switch (matchType) {
    case MatchType::Any: return std::any_of(a.begin(), a.end(), [&](const std::string& t) { return Contains(b, t); });
    case MatchType::LeftBroader: return AllIn(a, b);
    case MatchType::LeftNarrower: return AllIn(b, a);
    // Order and duplicates don't count: {x, x, y} equals {y, x}.
    case MatchType::Equal: return AllIn(a, b) && AllIn(b, a);
    }
    return false;
}

} // namespace Corvid
