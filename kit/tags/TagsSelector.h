#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kit/tags/GameTagsHub.h"

namespace Corvid {

/// A set of tags chosen in the editor from one tag source, matched against an object's tags.
class TagsSelector {
public:
    /// How a first tag set A matches a second set B.
    enum class MatchType {
        Any = 0,          ///< A and B share at least one tag
        LeftBroader = 1,  ///< every tag of A is in B
        LeftNarrower = 2, ///< every tag of B is in A
        Equal = 3,        ///< both
    };

    /// Which tag source the editor offers.
    std::string type;
    std::vector<std::string> tags;

    explicit TagsSelector(std::string sourceType) : type(std::move(sourceType)) {}
    virtual ~TagsSelector() = default;

    /// False for a selector without tags; otherwise MatchTagsCoup(tags, ts, matchType).
    virtual bool MatchTags(const std::vector<std::string>& ts, MatchType matchType) const;
    /// The rule of `matchType` for A against B; false for a value outside the enumeration.
    static bool MatchTagsCoup(const std::vector<std::string>& a, const std::vector<std::string>& b,
                              MatchType matchType);

    static std::map<std::string, GameTagsHub::Getter>& Getters() { return GameTagsHub::Getters(); }
    static std::vector<std::string> GetAllTags(const std::string& sourceType)
    {
        return GameTagsHub::GetAllTags(sourceType);
    }
};

} // namespace Corvid
