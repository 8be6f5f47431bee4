/*
 * Checks how tagged objects compare and accept new tags, how selectors match lists of tags, and
 * how named tag sources are looked up. The advanced selector builds on the plain one: each of its
 * strings encodes a group of tags, and a match through any group is enough. Most tests use local
 * values only, but the sources live in a map shared by the whole process, so the test that fills
 * it must start with it empty and clear it at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/tags/EnumTaggedObject.h"
#include "kit/tags/GameTagsHub.h"
#include "kit/tags/TaggedObject.h"
#include "kit/tags/TagsSelector.h"
#include "kit/tags/TagsSelectorAdvanced.h"

using namespace Corvid;

namespace {

enum class Theme { City = 0, Forest = 1, Empty = 2 };
// The numbers deliberately overlap with Theme: City and White are both 0, so a comparison by
// number alone would confuse them.
enum class Colour { White = 0, Red = 1 };

using Scenery = EnumTaggedObject<Theme, std::string>;

TEST(EnumTaggedObject, TagValueOfAnotherEnumerationIsIgnored)
{
    Scenery s(Theme::Forest, "pines");
    // White is 0, so a setter that looked only at the number would turn Forest into City.
    s.SetTagValue(EnumTagValue::Of(Colour::White));
    EXPECT_EQ(s.tag, Theme::Forest);
    s.SetTagValue(std::nullopt);
    EXPECT_EQ(s.tag, Theme::Forest);
    s.SetTagValue(EnumTagValue::Of(Theme::Empty));
    EXPECT_EQ(s.tag, Theme::Empty);
    EXPECT_EQ(s.tagValue(), EnumTagValue::Of(Theme::Empty));
    EXPECT_NE(EnumTagValue::Of(Theme::City), EnumTagValue::Of(Colour::White)) << "same number, other enumeration";
}

TEST(EnumTaggedObject, SortsByTag)
{
    std::vector<Scenery> list = {{Theme::Empty, "e"}, {Theme::City, "c"}, {Theme::Forest, "f"}, {Theme::City, "c2"}};
    // The two City entries compare as equal, and only a stable sort guarantees that "c" stays
    // ahead of "c2".
    std::stable_sort(list.begin(), list.end());
    std::vector<std::string> objs;
    for (const auto& s : list) objs.push_back(s.obj);
    EXPECT_EQ(objs, (std::vector<std::string>{"c", "c2", "f", "e"}));

    // Through the base, as a list of mixed pairs would be compared.
    const EnumTaggedObject<>& city = list[0];
    const EnumTaggedObject<>& forest = list[2];
    EXPECT_EQ(city.CompareTo(forest), -1);
    EXPECT_EQ(forest.CompareTo(city), 1);
    EXPECT_EQ(city.CompareTo(list[1]), 0);
    // A null counts as equal and is not ordered before or after the object.
    EXPECT_EQ(city.CompareTo(nullptr), 0);
}

TEST(EnumTaggedObject, ComparingWithAnUntaggedObjectGivesZero)
{
    struct Untagged : EnumTaggedObject<> {
        std::optional<EnumTagValue> tagValue() const override { return std::nullopt; }
        void SetTagValue(const std::optional<EnumTagValue>&) override {}
    };
    Untagged none;
    Scenery s(Theme::Forest, "x");
    EXPECT_EQ(s.CompareTo(none), 0);
    EXPECT_EQ(none.CompareTo(none), 0);
    // The side matters: an untagged object on the left of a tagged one gives -1, while the reverse
    // gives 0.
    EXPECT_EQ(none.CompareTo(s), -1);
}

TEST(TaggedObject, SortsByTagText)
{
    std::vector<TaggedObject<int>> list = {{"beta", 2}, {"Alpha", 0}, {"alpha", 1}};
    std::sort(list.begin(), list.end());
    std::vector<int> objs;
    for (const auto& t : list) objs.push_back(t.obj);
    EXPECT_EQ(objs, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list[0].CompareTo(nullptr), 0);
    EXPECT_EQ(list[2].CompareTo(list[1]), 1);
}

TEST(TagsSelector, MatchRules)
{
    using M = TagsSelector::MatchType;
    using Tags = std::vector<std::string>;
    // Expected results for left list a against right list b. Any needs one shared tag; LeftBroader
    // needs every tag of a in b; LeftNarrower needs every tag of b in a; Equal needs both,
    // whatever the order. An empty a is therefore broader than {"z"} yet shares nothing with it.
    struct Case {
        Tags a, b;
        bool any, leftBroader, leftNarrower, equal;
    };
    const Case cases[] = {
        {{"x"}, {"x", "y"}, true, true, false, false},    {{"x", "y"}, {"x"}, true, false, true, false},
        {{"x", "y"}, {"y", "x"}, true, true, true, true}, {{"x"}, {"z"}, false, false, false, false},
        {{}, {"z"}, false, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TagsSelector::MatchTagsCoup(c.a, c.b, M::Any), c.any);
        EXPECT_EQ(TagsSelector::MatchTagsCoup(c.a, c.b, M::LeftBroader), c.leftBroader);
        EXPECT_EQ(TagsSelector::MatchTagsCoup(c.a, c.b, M::LeftNarrower), c.leftNarrower);
        EXPECT_EQ(TagsSelector::MatchTagsCoup(c.a, c.b, M::Equal), c.equal);
    }
    // A value outside the enumeration matches nothing, even for identical lists.
    EXPECT_FALSE(TagsSelector::MatchTagsCoup({"x"}, {"x"}, static_cast<M>(9)));

    TagsSelector selector("road");
    EXPECT_EQ(selector.type, "road");
    // The bare list rule would accept an empty left side here, as the last case above shows, so
    // the selector has to reject it separately.
    EXPECT_FALSE(selector.MatchTags({}, M::LeftBroader)) << "a selector without tags matches nothing";
    selector.tags = {"x"};
    EXPECT_TRUE(selector.MatchTags({"x", "y"}, M::LeftBroader));
}

TEST(TagsSelectorAdvanced, MatchesThroughAnyGroup)
{
    using M = TagsSelector::MatchType;
    std::string sep(TagsSelectorAdvanced::SEP_STR);
    EXPECT_EQ(sep, "$#;#$");

    TagsSelectorAdvanced selector("road");
    // Two groups: the first holds a and b, the second only c.
    selector.tags = {"a" + sep + "b", "c"};
    EXPECT_TRUE(selector.MatchTags({"c"}, M::LeftBroader));
    // LeftBroader needs a whole group to be present: {"b"} lacks a for the first group and c for
    // the second. Any is satisfied by the b in the first.
    EXPECT_FALSE(selector.MatchTags({"b"}, M::LeftBroader));
    EXPECT_TRUE(selector.MatchTags({"b"}, M::Any));
    const TagsSelector& base = selector;
    // Compared as raw strings, the joined first entry would not be found in {"c"}, so a match here
    // shows that the group logic also runs through a base reference.
    EXPECT_TRUE(base.MatchTags({"c"}, M::LeftBroader));
    EXPECT_EQ(TagsSelectorAdvanced::RepresentTagsGroup(selector.tags[0]), "a, b");
    EXPECT_EQ(TagsSelectorAdvanced::RepresentTagsGroup(""), "*");

    // Leading, doubled and trailing separators produce empty pieces, which are dropped, leaving
    // {"a", "b"}. An empty string is still kept as a group without tags.
    selector.tags = {sep + "a" + sep + sep + "b" + sep, ""};
    EXPECT_EQ(selector.AllTagsGroups(), (std::vector<std::vector<std::string>>{{"a", "b"}, {}}));
    selector.SetAllTagsGroups({{"p", "q"}, {"r"}, {}});
    EXPECT_EQ(selector.tags, (std::vector<std::string>{"p" + sep + "q", "r", ""}));
    EXPECT_EQ(selector.AllTagsGroups(), (std::vector<std::vector<std::string>>{{"p", "q"}, {"r"}, {}}));
    selector.tags.clear();
    EXPECT_FALSE(selector.MatchTags({"p"}, M::Any));
}

TEST(GameTagsHub, SourcesByName)
{
    auto& getters = GameTagsHub::Getters();
    ASSERT_TRUE(getters.empty());
    getters["themes"] = [] { return TagList{{"city", "forest"}}; };
    getters["nothing"] = [] { return std::optional<TagList>(); };
    // The name is registered but its function is empty. Calling it would throw
    // std::bad_function_call, so the lookup has to test for this and give an empty list.
    getters["unset"] = nullptr;

    EXPECT_EQ(TagsSelector::GetAllTags("themes"), (std::vector<std::string>{"city", "forest"}));
    EXPECT_TRUE(GameTagsHub::GetAllTags("nothing").empty());
    EXPECT_TRUE(GameTagsHub::GetAllTags("unset").empty());
    EXPECT_TRUE(GameTagsHub::GetAllTags("unknown").empty());
    // Both classes expose the same map, so a source registered through one is visible through the
    // other.
    EXPECT_EQ(&TagsSelector::Getters(), &getters);
    getters.clear();
}

} // namespace
