/*
 * Checks weighted choice and the container helpers for random picks, shuffles and index handling.
 * Tests of true randomness seed engine::Random, call the helper, then seed again and repeat the
 * draws by hand, which compares both the result and the number of draws used. The seeded picks
 * rank elements by a hashed key instead, so their results must not depend on input order unless
 * keys tie.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "kit/math/ArrayExtensions.h"
#include "kit/math/ChanceDistribution.h"
#include "kit/math/EnumChanceDistribution.h"

using namespace Corvid;

namespace {

// D mostly plays the fallback that is not among the keys. The numeric values 0 to 3 matter too,
// since the seeded pick hashes them.
enum class Pick { A, B, C, D };

TEST(EnumChanceDistribution, WalksTheRunningSum)
{
    EnumChanceDistribution<Pick> d;
    EXPECT_EQ(d.Evaluate(0.5f, Pick::D), Pick::D);
    d.fulfill = true;
    EXPECT_EQ(d.Evaluate(0.5f, Pick::D), Pick::D) << "fulfill has no last key to give";

    d.keys = {Pick::A, Pick::B};
    // The running sums are 0.2 and 0.5, each bound inclusive: a draw of 0.2 still gives A and 0.5
    // gives B. A draw of 0.9 lies past the total, so it gives the fallback, or the last key when
    // fulfill is set.
    d.values = {0.2f, 0.3f};
    struct Case {
        bool fulfill;
        float t;
        Pick expected;
    };
    const Case cases[] = {
        {false, 0.1f, Pick::A}, {false, 0.2f, Pick::A}, {false, 0.5f, Pick::B},
        {false, 0.9f, Pick::D}, {true, 0.9f, Pick::B},  {false, 0.0f, Pick::A},
    };
    for (const Case& c : cases) {
        d.fulfill = c.fulfill;
        EXPECT_EQ(d.Evaluate(c.t, Pick::D), c.expected) << c.t << (c.fulfill ? " fulfill" : "");
    }

    // A zero first weight still takes a draw of exactly 0; weights past the keys are ignored and a
    // key without a weight is only reachable through fulfill.
    EnumChanceDistribution<Pick> uneven;
    uneven.keys = {Pick::A, Pick::B, Pick::C};
    uneven.values = {0.0f, 0.5f};
    EXPECT_EQ(uneven.Evaluate(0.0f, Pick::D), Pick::A);
    // 0.7 passes the total of 0.5, and C has no weight to catch it.
    EXPECT_EQ(uneven.Evaluate(0.7f, Pick::D), Pick::D);
    uneven.fulfill = true;
    EXPECT_EQ(uneven.Evaluate(0.7f, Pick::D), Pick::C);
}

TEST(EnumChanceDistribution, GetRandomDrawsOneUniformValue)
{
    ChanceDistribution<std::string> d;
    d.keys = {"low", "high"};
    d.values = {0.5f, 0.5f};
    // Seeding twice with the same value makes both sides see the same first draw, so GetRandom
    // must pass exactly that draw to Evaluate.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        std::string expected = d.Evaluate(engine::Random::Value(), "none");
        engine::Random::InitState(seed);
        EXPECT_EQ(d.GetRandom("none"), expected);
    }
}

TEST(ArrayExtensions, GetRandomPicksAnyElementOrNone)
{
    engine::Random::InitState(3);
    // Empty input gives no value for each container kind, whether it can be indexed or only
    // walked.
    EXPECT_EQ(ArrayExtensions::GetRandom(std::vector<int>{}), std::nullopt);
    EXPECT_EQ(ArrayExtensions::GetRandom(std::array<int, 0>{}), std::nullopt);
    EXPECT_EQ(ArrayExtensions::GetRandom(std::list<int>{}), std::nullopt);

    int array[] = {4, 5, 6};
    std::list<int> sequence = {7, 8, 9};
    std::set<int> fromArray, fromSequence;
    // The sets must match exactly, so each element has to turn up and nothing else may. With 200
    // draws over three elements a miss is practically impossible, and the fixed seed makes the run
    // repeatable.
    for (int n = 0; n < 200; ++n) {
        fromArray.insert(*ArrayExtensions::GetRandom(array));
        fromSequence.insert(*ArrayExtensions::GetRandom(sequence));
    }
    EXPECT_EQ(fromArray, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(fromSequence, (std::set<int>{7, 8, 9}));
}

TEST(ArrayExtensions, ShuffleMakesEveryOrderWithOneDrawPerPlaceAfterTheFirst)
{
    std::set<std::vector<int>> orders;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        std::vector<int> list = {1, 2, 3};
        ArrayExtensions::Shuffle(list);
        // The number drawn right after the shuffle reveals how far the generator has moved, and is
        // compared below with the hand-made run.
        const int next = engine::Random::Range(0, 1000);
        // The same draws by hand: the last place swaps with any of three, the middle with any of two.
        engine::Random::InitState(seed);
        std::vector<int> expected = {1, 2, 3};
        // The upper bound is exclusive and the place itself may be drawn, so an element can stay
        // put. Draws of 0 and 1 turn {1, 2, 3} into {3, 2, 1} and then leave the middle alone.
        std::swap(expected[2], expected[static_cast<std::size_t>(engine::Random::Range(0, 3))]);
        std::swap(expected[1], expected[static_cast<std::size_t>(engine::Random::Range(0, 2))]);
        EXPECT_EQ(list, expected) << seed;
        EXPECT_EQ(engine::Random::Range(0, 1000), next) << seed << ": two draws, no more";
        orders.insert(list);
    }
    // Three choices times two give six draw pairs, one for each order of three elements.
    EXPECT_EQ(orders.size(), 6u);

    engine::Random::InitState(9);
    std::vector<int> empty, single = {5};
    ArrayExtensions::Shuffle(empty);
    ArrayExtensions::Shuffle(single);
    const int next = engine::Random::Range(0, 1000);
    engine::Random::InitState(9);
    EXPECT_EQ(engine::Random::Range(0, 1000), next) << "nothing to shuffle draws nothing";
    EXPECT_EQ(single, std::vector<int>{5});
}

TEST(ArrayExtensions, SeededPickIgnoresInputOrder)
{
    using Names = std::vector<std::string>;
    auto byName = [](const std::string& s) -> std::optional<std::string> { return "seed-" + s; };
    Names names = {"amber", "birch", "cedar", "dune", "elm"};
    // Taken from the unsorted-permutation loop's starting data, this result is the yardstick for
    // all 120 orders of the five names.
    auto reference = ArrayExtensions::GetRandom(names, 3, byName);
    ASSERT_EQ(reference.size(), 3u);
    // next_permutation stops after the highest order, so the loop must start from the sorted one
    // to visit them all.
    std::sort(names.begin(), names.end());
    do {
        EXPECT_EQ(ArrayExtensions::GetRandom(names, 3, byName), reference);
        // A single pick equals the first of several, since both take the lowest keys first.
        EXPECT_EQ(ArrayExtensions::GetRandom(names, byName), reference.front());
        EXPECT_EQ(ArrayExtensions::GetRandom(names, nullptr),
                  ArrayExtensions::GetRandom(Names(names.rbegin(), names.rend()), nullptr));
    } while (std::next_permutation(names.begin(), names.end()));
}

TEST(ArrayExtensions, SeededPickKeysAndTies)
{
    // Without seed texts the key is the SHA-256 text of the hash code in decimal; for these
    // values the keys sort "4e07..." (3), "5fec..." (0), "6b86..." (1), "d473..." (2).
    std::vector<int> numbers = {0, 1, 2, 3};
    // Lowest key first gives the order 3, 0, 1, 2, so one pick yields 3 and two yield 3 and 0.
    EXPECT_EQ(ArrayExtensions::GetRandom(numbers, nullptr), 3);
    EXPECT_EQ(ArrayExtensions::GetRandom(numbers, 2, nullptr), (std::vector<int>{3, 0}));
    std::vector<Pick> picks = {Pick::C, Pick::A, Pick::D, Pick::B};
    // Enum values hash like their numbers, so the same order reads D, A, B, C.
    EXPECT_EQ(ArrayExtensions::GetRandom(picks, 4, nullptr), (std::vector<Pick>{Pick::D, Pick::A, Pick::B, Pick::C}));
    // A seed function that gives nothing falls back to the hash code.
    auto nothing = [](const int&) -> std::optional<std::string> { return std::nullopt; };
    EXPECT_EQ(ArrayExtensions::GetRandom(numbers, nothing), 3);

    // Equal seed texts keep the input order.
    auto same = [](const int&) -> std::optional<std::string> { return "same"; };
    EXPECT_EQ(ArrayExtensions::GetRandom(std::vector<int>{9, 4, 7}, 3, same), (std::vector<int>{9, 4, 7}));

    // Asking for more than there is returns everything; zero or a negative count returns an empty
    // list instead of failing.
    EXPECT_EQ(ArrayExtensions::GetRandom(numbers, 10, nullptr).size(), 4u);
    EXPECT_TRUE(ArrayExtensions::GetRandom(numbers, 0, nullptr).empty());
    EXPECT_TRUE(ArrayExtensions::GetRandom(numbers, -2, nullptr).empty());
    EXPECT_TRUE(ArrayExtensions::GetRandom(std::vector<int>{}, 2, nullptr).empty());
    EXPECT_EQ(ArrayExtensions::GetRandom(std::vector<int>{}, nullptr), std::nullopt);
}

TEST(ArrayExtensions, RepeatAndClampedIndexes)
{
    std::vector<char> list = {'a', 'b', 'c'};
    // Negative indexes wrap from the end: -5 in a list of 3 becomes -5 + 6 = 1, hence 'b'. The
    // built-in remainder alone would give -2.
    const std::pair<int, char> repeat[] = {{0, 'a'}, {4, 'b'}, {-1, 'c'}, {-5, 'b'}, {3, 'a'}, {-3, 'a'}};
    for (auto [i, expected] : repeat) EXPECT_EQ(ArrayExtensions::GetRepeat(list, i), expected) << i;
    const std::pair<int, char> clamped[] = {{-3, 'a'}, {0, 'a'}, {1, 'b'}, {2, 'c'}, {10, 'c'}};
    for (auto [i, expected] : clamped) EXPECT_EQ(ArrayExtensions::GetClamped(list, i), expected) << i;

    // The result is a reference into the list; index 5 wraps to 2, so the write lands on the last
    // element.
    ArrayExtensions::GetRepeat(list, 5) = 'z';
    EXPECT_EQ(list[2], 'z');

    std::vector<char> empty;
    // An empty list has no index to wrap or clamp to, so both functions throw.
    EXPECT_THROW(ArrayExtensions::GetRepeat(empty, 0), std::out_of_range);
    EXPECT_THROW(ArrayExtensions::GetClamped(empty, 0), std::out_of_range);
}

} // namespace
