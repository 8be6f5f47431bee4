/*
 * Exercises a list of pairs held as two parallel vectors, t1s and t2s, that can be searched from
 * either side. Row i of one vector belongs to row i of the other, so the tests compare both after
 * edits that could pull them apart. Index handling differs by method: some wrap a position round
 * the count, while others ignore one that is out of range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/collections/TwoWayConnection.h"

using namespace Corvid;

namespace {

using Links = TwoWayConnection<std::string, int>;

// Returns a copy of the first side, enough to show the order of the rows.
std::vector<std::string> Firsts(const Links& links) { return links.t1s; }

TEST(TwoWayConnection, AddConnectionRotatesTheIndex)
{
    Links links;
    links.AddConnection("a", 1, 0);
    links.AddConnection("b", 2, 1); // index Count wraps to the front
    EXPECT_EQ(Firsts(links), (std::vector<std::string>{"b", "a"}));
    // The index wraps on the count before the insert: -1 with two rows becomes 1, so the new pair
    // lands before the row that was at 1.
    links.AddConnection("c", 3, -1); // before the last pair
    EXPECT_EQ(Firsts(links), (std::vector<std::string>{"b", "c", "a"}));
    links.AddConnection("d", 4, 4); // 4 mod 3
    EXPECT_EQ(Firsts(links), (std::vector<std::string>{"b", "d", "c", "a"}));
    EXPECT_EQ(links.t2s, (std::vector<int>{2, 4, 3, 1}));

    Links empty;
    // With no rows there is nothing to wrap on, and the pair simply becomes the first.
    empty.AddConnection("only", 1, 5);
    EXPECT_EQ(Firsts(empty), (std::vector<std::string>{"only"}));
}

TEST(TwoWayConnection, LooksUpFromEitherSide)
{
    Links links;
    links.t1s = {"a", "b", "a"}; // a second "a": lookups take the first
    links.t2s = {1, 2, 3};
    EXPECT_EQ(links.Get(std::string("a")), 1);
    // A miss gives the value type's default, or the fallback when one is passed.
    EXPECT_EQ(links.Get(std::string("zz")), 0);
    EXPECT_EQ(links.Get(std::string("zz"), -7), -7);
    EXPECT_EQ(links.Get(3), "a");
    EXPECT_EQ(links.Get(9, "none"), "none");

    links.Set(std::string("a"), 20);
    // The argument type picks the side: 3 is found in t2s, so the first side of that row changes
    // from "a" to "c".
    links.Set(3, std::string("c"));
    links.Set(std::string("missing"), 5); // adds nothing
    EXPECT_EQ(links.t1s, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(links.t2s, (std::vector<int>{20, 2, 3}));

    EXPECT_EQ(links.IndexOf(std::string("c")), 2);
    EXPECT_EQ(links.IndexOf(20), 0);
    // Given a whole pair, the search matches on the first side; the 999 differs from the stored 2
    // and is ignored.
    EXPECT_EQ(links.IndexOf(Links::ConnectionType("b", 999)), 1);
    EXPECT_EQ(links.IndexOf(std::string("q")), -1);
}

TEST(TwoWayConnection, IndexedAccessAndCount)
{
    Links links;
    for (int i = 0; i < 4; ++i) links.AddConnection(std::string(1, static_cast<char>('a' + i)), i, 0);
    // Each insert went to the front: d c b a.
    EXPECT_EQ(links.GetConnection(0), Links::ConnectionType("d", 3));
    // Reading outside the range gives a default pair instead of wrapping or throwing.
    EXPECT_EQ(links.GetConnection(4), Links::ConnectionType());
    EXPECT_EQ(links.GetConnection(-1), Links::ConnectionType());
    links.SetConnection(1, "C", 30);
    // Row 9 does not exist, so this write is dropped and the list does not grow.
    links.SetConnection(9, "X", 90);
    links.SetConnection(3, Links::ConnectionType("A", 10));
    EXPECT_EQ(links.t1s, (std::vector<std::string>{"d", "C", "b", "A"}));

    // The flag turns on wrapping: with four rows -1 means row 3. Without it the same index removes
    // nothing.
    links.RemoveConnection(-1, true);  // the last
    links.RemoveConnection(-1, false); // out of range: nothing
    links.RemoveConnection(7, false);
    EXPECT_EQ(links.t1s, (std::vector<std::string>{"d", "C", "b"}));

    // Growing pads both sides with default values, which keeps the rows aligned.
    links.SetCount(5);
    EXPECT_EQ(links.t1s, (std::vector<std::string>{"d", "C", "b", "", ""}));
    EXPECT_EQ(links.t2s, (std::vector<int>{3, 30, 1, 0, 0}));
    links.SetCount(2);
    EXPECT_EQ(links.t1s, (std::vector<std::string>{"d", "C"}));
    // A negative count is treated as zero and empties the list.
    links.SetCount(-3);
    EXPECT_EQ(links.Count(), 0);
}

TEST(TwoWayConnection, RotateAndClampIndexes)
{
    Links links;
    for (int i = 0; i < 3; ++i) links.AddConnection("x", i, 0);
    // Negative indexes wrap from the end: with three rows, -4 + 6 = 2 and -6 + 6 = 0.
    const std::pair<int, int> rotate[] = {{0, 0}, {3, 0}, {4, 1}, {-1, 2}, {-4, 2}, {-6, 0}};
    for (auto [i, expected] : rotate) EXPECT_EQ(links.RotateIndex(i), expected) << i;
    const std::pair<int, int> clamp[] = {{-1, 0}, {1, 1}, {7, 2}};
    for (auto [i, expected] : clamp) EXPECT_EQ(links.ClampIndex(i), expected) << i;

    Links empty;
    // An empty list has no valid index. Rotation returns its input unchanged and clamping gives
    // -1, so a caller must check for empty before using either result.
    EXPECT_EQ(empty.RotateIndex(-4), -4);
    EXPECT_EQ(empty.ClampIndex(3), -1);
}

TEST(TwoWayConnection, EnumerationRereadsTheCount)
{
    Links links;
    links.t1s = {"a", "b", "c", "d", "e"};
    links.t2s = {0, 1, 2, 3, 4};
    std::vector<int> seen;
    for (const auto& connection : links) {
        seen.push_back(connection.t2);
        // Shrinking to three rows while standing on row 1 ends the loop after row 2, without an
        // error and without touching the removed rows.
        if (connection.t2 == 1) links.SetCount(3);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST(TwoWayConnection, SameTypeOnBothSidesLooksUpTheFirstSide)
{
    TwoWayConnection<int, int> links;
    links.t1s = {1, 10};
    links.t2s = {10, 100};
    // 10 is present on both sides. The match in t1s at row 1 wins over the one in t2s at row 0, so
    // the answer is 100.
    EXPECT_EQ(links.Get(10), 100);
    EXPECT_EQ(links.IndexOf(10), 1);
    links.Set(1, 11);
    EXPECT_EQ(links.t2s, (std::vector<int>{11, 100}));
}

TEST(Connection, Reverse)
{
    Connection<std::string, int> c("a", 1);
    // The result is a new pair with the two types swapped as well as the values.
    Connection<int, std::string> r = c.GetReverse();
    EXPECT_EQ(r.t1, 1);
    EXPECT_EQ(r.t2, "a");
}

} // namespace
