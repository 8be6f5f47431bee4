/*
 * Pins down how the priority list sorts, places ties, searches, removes and copies, then runs the
 * dispatcher's own self-test through the log. Items carry a priority for ordering and an id for
 * identity, so Build can number them by insertion and Ids can show where each one landed. The
 * expected order comes from hand-written rows first and then from a plain vector model fed the
 * same random inserts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "framework/events/EventDispatcher.h"
#include "framework/events/PriorityList.h"

namespace {

// Ordered by priority, told apart by id, so the tests see where ties land.
struct Item {
    int priority;
    int id;
    // Subtracting two comparisons gives 1, 0 or -1 and cannot overflow, as subtracting the
    // priorities could.
    int CompareTo(const Item& other) const { return (priority > other.priority) - (priority < other.priority); }
    bool operator==(const Item& other) const { return id == other.id; }
    std::string ToString() const { return std::to_string(priority) + "#" + std::to_string(id); }
};

std::vector<int> Ids(const PriorityList<Item>& list)
{
    std::vector<int> ids;
    for (const Item& item : list) ids.push_back(item.id);
    return ids;
}

// An item's id is its index in the argument, so {20, 10} makes 20#0 and 10#1, and the list order
// reads 1, 0.
PriorityList<Item> Build(const std::vector<int>& priorities)
{
    PriorityList<Item> list;
    for (int i = 0; i < static_cast<int>(priorities.size()); ++i) list.Add({priorities[i], i});
    return list;
}

TEST(PriorityList, SortedInsertPlacesTies)
{
    struct Case {
        const char* name;
        std::vector<int> priorities; // added in this order, ids 0, 1, 2...
        std::vector<int> order;      // ids in list order
    } cases[] = {
        {"one priority: newest first", {0, 0, 0}, {2, 1, 0}},
        {"lower number first", {20, 10}, {1, 0}},
        {"tie with the highest goes behind it", {10, 20, 20}, {0, 1, 2}},
        {"tie with the lowest goes in front of it", {10, 20, 10}, {2, 0, 1}},
        {"tie in the middle goes in front", {1, 3, 5, 3}, {0, 3, 1, 2}},
        {"between two elements", {1, 5, 3}, {0, 2, 1}},
        {"binary search in a longer list", {0, 10, 20, 30, 40, 50, 25, 15, 45}, {0, 1, 7, 2, 6, 3, 4, 8, 5}},
    };
    for (const auto& c : cases) {
        auto list = Build(c.priorities);
        EXPECT_EQ(Ids(list), c.order) << c.name;
    }
}

// The insert point is the front of the item's equals, except for an item equal to the largest and
// above the smallest, which goes to the end.
std::size_t ModelIndex(const std::vector<Item>& items, const Item& item)
{
    // With 10, 20 in the model, another 20 is above the front and equal to the back, so it goes to
    // index 2. With 0, 0 a further 0 is not above the front, so the search below puts it at index
    // 0.
    if (!items.empty() && item.priority > items.front().priority && item.priority == items.back().priority)
        return items.size();
    auto at = std::find_if(items.begin(), items.end(), [&](const Item& e) { return e.priority >= item.priority; });
    return static_cast<std::size_t>(at - items.begin());
}

TEST(PriorityList, MatchesTheTieRuleOnRandomInserts)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        PriorityList<Item> list;
        std::vector<Item> model;
        // Every fifth round draws from only four priorities, so 60 items collide constantly; the
        // other rounds have 41 values and mix ties with plain inserts.
        std::uniform_int_distribution<int> priority(0, round % 5 == 0 ? 3 : 40);
        for (int id = 0; id < 60; ++id) {
            Item item{priority(rng), id};
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(ModelIndex(model, item)), item);
            list.Add(item);
        }
        std::vector<int> expected;
        for (const Item& e : model) expected.push_back(e.id);
        ASSERT_EQ(Ids(list), expected) << "round " << round;
        ASSERT_TRUE(list.CheckConsistent());
    }
}

TEST(PriorityList, QueriesAndRemovals)
{
    // Item 2 ties with the highest priority and so lands behind item 0, while item 3 goes between
    // the 1 and the fives.
    auto list = Build({5, 1, 5, 3}); // ids in order: 1(p1) 3(p3) 0(p5) 2(p5)
    ASSERT_EQ(Ids(list), (std::vector<int>{1, 3, 0, 2}));
    auto five = [](const Item& i) { return i.priority == 5; };
    auto nine = [](const Item& i) { return i.priority == 9; };

    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list[1].id, 3);
    EXPECT_THROW((void)list[4], std::out_of_range);
    EXPECT_TRUE(list.Contains({0, 3})) << "equality is the element's own, not the priority";
    EXPECT_FALSE(list.Contains({3, 9}));
    EXPECT_TRUE(list.Exists(five));
    EXPECT_FALSE(list.Exists(nine));
    EXPECT_EQ(list.Find(five)->id, 0);
    EXPECT_EQ(list.FindLast(five)->id, 2);
    EXPECT_EQ(list.Find(nine), nullptr);
    EXPECT_EQ(list.FindLast(nine), nullptr);

    // Taken before any removal, so that the later check can show the original four ids still in
    // place.
    auto copy = list.Copy();
    EXPECT_TRUE(list.Remove({0, 3}));
    EXPECT_FALSE(list.Remove({0, 3}));
    list.RemoveAt(0);
    // Two elements are left after the two removals, so index 2 is the first one out of range.
    EXPECT_THROW(list.RemoveAt(2), std::out_of_range);
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 2}));
    EXPECT_EQ(list.RemoveAll(five), 2);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Ids(copy), (std::vector<int>{1, 3, 0, 2})) << "a copy does not share elements";
    copy.Clear();
    EXPECT_EQ(copy.Count(), 0);
}

TEST(PriorityList, TextAndConsistencyCheck)
{
    auto list = Build({2, 1});
    // Each element's text is followed by a space, the last one included.
    EXPECT_EQ(list.ToString(), "1#1 2#0 ");
    EXPECT_EQ(PriorityList<Item>().ToString(), "");

    // Items whose priority changes after insertion can leave the list out of order.
    struct Shared {
        // The pointer is shared between the local item and the one in the list, so writing through
        // the local one changes the priority of an element already placed.
        std::shared_ptr<int> priority;
        int CompareTo(const Shared& o) const { return (*priority > *o.priority) - (*priority < *o.priority); }
        bool operator==(const Shared& o) const { return priority == o.priority; }
        std::string ToString() const { return std::to_string(*priority); }
    };
    PriorityList<Shared> shifting;
    Shared low{std::make_shared<int>(1)}, high{std::make_shared<int>(2)};
    shifting.Add(low);
    shifting.Add(high);
    EXPECT_TRUE(shifting.CheckConsistent());
    *low.priority = 3;
    EXPECT_FALSE(shifting.CheckConsistent());
}

TEST(PriorityEventDispatcherSelfTest, LogsConsistencyAfterEachInsertAndTheList)
{
    engine::ScopedLogCapture capture;
    // A fixed seed makes the priorities drawn by the self-test the same on each run, provided they
    // come from this generator.
    engine::Random::InitState(3);
    EventDispatcher::Test();
    auto entries = capture->Entries();
    // One line for each of 100 inserts, plus a final line with the whole list.
    ASSERT_EQ(entries.size(), 101u);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(entries[i].message, "Consistent ? True") << i;

    const std::string& last = entries.back().message;
    ASSERT_EQ(last.rfind("True - [Listener: Priority=", 0), 0u) << last;
    ASSERT_EQ(last.back(), ' ');
    std::vector<int> priorities;
    const std::string marker = "[Listener: Priority=";
    // Collects the number after each marker; stoi stops at the first character that is not a
    // digit, and searching from at + 1 moves past the match just read.
    for (auto at = last.find(marker); at != std::string::npos; at = last.find(marker, at + 1))
        priorities.push_back(std::stoi(last.substr(at + marker.size())));
    ASSERT_EQ(priorities.size(), 100u);
    EXPECT_TRUE(std::is_sorted(priorities.begin(), priorities.end()));
    EXPECT_GE(priorities.front(), 0);
    EXPECT_LT(priorities.back(), 200);
}

} // namespace
