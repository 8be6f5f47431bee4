/*
 * Tests a hash dictionary that keeps its entries in slots, chains clashing keys and sizes its
 * table by primes. Enumeration follows slot order, which equals insertion order until a removed
 * slot is reused, so many checks compare whole orders. The tests also read internal fields such as
 * freeList, count and version, which tie removal, reuse and enumeration together. A version that
 * moves on after a change is what makes a running enumerator fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/collections/SerializableDictionary.h"

using namespace Corvid;

namespace {

using Dict = SerializableDictionary<std::string, int>;

// Lists keys as the range loop meets them, which exposes the slot order.
std::vector<std::string> Order(const Dict& d)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : d) keys.push_back(key);
    return keys;
}

// Turns a throw into its message so that it can be compared as text. The fixed text for a call
// that does not throw matches none of the expected messages.
template <typename F> std::string Failure(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no failure)";
}

TEST(PrimeHelper, TableAndBeyond)
{
    EXPECT_EQ(Failure([] { PrimeHelper::GetPrime(-1); }), "min < 0");
    EXPECT_THROW(PrimeHelper::GetPrime(-1), std::invalid_argument);
    // The result is the first accepted prime not below the minimum, so a listed prime such as 3
    // returns itself and 4 moves up to 7.
    const std::pair<int, int> primes[] = {
        {0, 3},
        {3, 3},
        {4, 7},
        {90, 107},
        {7199369, 7199369},
        {7199370, 7199371},
        {7200493, 7200511}, // prime, but one above a multiple of 101
    };
    for (auto [min, expected] : primes) EXPECT_EQ(PrimeHelper::GetPrime(min), expected) << min;

    // Growth doubles the old size and takes the next prime: 17 gives 34 and then 37. The last two
    // would double to 2146435070 and 2147483646, so they are held at 2146435069.
    const std::pair<int, int> expand[] = {
        {3, 7}, {7, 17}, {17, 37}, {1073217535, 2146435069}, {1073741823, 2146435069},
    };
    for (auto [old, expected] : expand) EXPECT_EQ(PrimeHelper::ExpandPrime(old), expected) << old;

    // 9 and 25 are squares of primes, which a divisor search stopping just short of the root would
    // miss. The last value is the largest 32-bit signed int.
    const std::pair<int, bool> isPrime[] = {{2, true},   {4, false}, {9, false},
                                            {25, false}, {97, true}, {2147483647, true}};
    for (auto [n, expected] : isPrime) EXPECT_EQ(PrimeHelper::IsPrime(n), expected) << n;
}

TEST(SerializableDictionary, GrowsThroughThePrimeTable)
{
    SerializableDictionary<int, int> d;
    EXPECT_EQ(d.Capacity(), 3);
    std::vector<int> capacities{d.Capacity()};
    for (int k = 0; k < 400; ++k) {
        d.Add(k, k * 10);
        if (d.Capacity() != capacities.back()) capacities.push_back(d.Capacity());
    }
    // A full table grows on the next Add, so the fourth key takes 3 to 7. Later steps follow the
    // doubling rule, such as 37 to 74 to 89, and 431 has room for all 400 keys.
    EXPECT_EQ(capacities, (std::vector<int>{3, 7, 17, 37, 89, 197, 431}));
    EXPECT_EQ(d.Count(), 400);
    for (int k = 0; k < 400; ++k) ASSERT_EQ(d[k], k * 10);
    // A requested capacity is rounded up to a prime as well, here from 20 to 23.
    EXPECT_EQ((SerializableDictionary<int, int>(20).Capacity()), 23);
    EXPECT_EQ(Failure([] { SerializableDictionary<int, int> bad(-1); }), "capacity");
}

TEST(SerializableDictionary, FreedSlotsAreReusedMostRecentFirst)
{
    Dict d;
    for (const char* k : {"a", "b", "c", "d"}) d.Add(k, 1);
    EXPECT_TRUE(d.Remove("b"));
    EXPECT_FALSE(d.Remove("b"));
    // Takes slot 1, which "b" left free, so it is listed second although it was added last.
    d.Add("x", 2);
    EXPECT_EQ(Order(d), (std::vector<std::string>{"a", "x", "c", "d"}));

    EXPECT_TRUE(d.Remove("a"));
    EXPECT_TRUE(d.Remove("d"));
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"x", "c"}));
    EXPECT_EQ(d.Values(), (std::vector<int>{2, 1}));
    // Four slots have been used and two of them are free, which leaves two live entries.
    EXPECT_EQ(d.Count(), 2);
    d.Add("y", 3); // takes d's slot
    d.Add("z", 4); // then a's
    EXPECT_EQ(Order(d), (std::vector<std::string>{"z", "x", "c", "y"}));
    EXPECT_EQ(d.freeCount, 0);
    // -1 marks an empty free list. count stays at 4 because it tells how many slots have ever been
    // taken, not how many keys are alive.
    EXPECT_EQ(d.freeList, -1);
    EXPECT_EQ(d.count, 4);
}

TEST(SerializableDictionary, ChainsSurviveRemovalInTheMiddle)
{
    // Every key in one bucket: removal has to relink the chain.
    struct OneBucket {
        int GetHashCode(const int&) const { return 5; }
        bool Equals(const int& x, const int& y) const { return x == y; }
    };
    SerializableDictionary<int, int, OneBucket> d;
    for (int k = 0; k < 6; ++k) d.Add(k, k);
    // Removes a key from inside the chain, then the oldest and the newest, so both ends and the
    // middle get relinked.
    for (int k : {3, 0, 5}) EXPECT_TRUE(d.Remove(k));
    for (int k : {1, 2, 4}) EXPECT_EQ(d[k], k);
    for (int k : {0, 3, 5}) EXPECT_FALSE(d.ContainsKey(k));
    d.Set(3, 33);
    EXPECT_EQ(d[3], 33);
    // A resize rebuilds the buckets, and the keys that are left must still be found afterwards,
    // including the one added again.
    d.Resize(17, true);
    EXPECT_EQ(d.Capacity(), 17);
    for (int k : {1, 2, 3, 4}) EXPECT_TRUE(d.ContainsKey(k)) << k;
}

TEST(SerializableDictionary, ReadsAndWrites)
{
    Dict d;
    d.Add("one", 1);
    d.Add({"two", 2});
    EXPECT_EQ(Failure([&] { d.Add("one", 5); }), "Key already exists: one");
    EXPECT_THROW(d.Add("one", 5), std::invalid_argument);
    // Reading a missing key throws with the key as the message and does not insert a default,
    // unlike std::map.
    EXPECT_EQ(Failure([&] { (void)d["three"]; }), "three");
    EXPECT_THROW((void)d["three"], std::out_of_range);
    EXPECT_EQ(Failure([] { SerializableDictionary<int, int>()[42]; }), "42");

    EXPECT_EQ(d.Get("three", -1), -1);
    EXPECT_EQ(d.Get("two", -1), 2);
    int value = 99;
    EXPECT_FALSE(d.TryGetValue("three", value));
    // A miss overwrites the output with the default, so the earlier 99 does not survive.
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(d.TryGetValue("two", value));
    EXPECT_EQ(value, 2);

    d.Set("one", 10);
    EXPECT_EQ(d["one"], 10);
    EXPECT_TRUE(d.ContainsValue(10));
    EXPECT_FALSE(d.ContainsValue(1));
    EXPECT_TRUE(d.Contains({"one", 10}));
    EXPECT_FALSE(d.Contains({"one", 1}));
    // Removing by pair looks at the key alone, so the wrong value does not stop it. Contains above
    // compares both parts.
    EXPECT_TRUE(d.Remove(Dict::KeyValuePair{"one", 12345}));
    EXPECT_FALSE(d.ContainsKey("one"));
    EXPECT_FALSE(d.IsReadOnly());

    auto plain = d.AsDictionary();
    EXPECT_EQ(plain, (std::unordered_map<std::string, int>{{"two", 2}}));

    // Kept to show that Clear counts as a change, which would invalidate an enumerator still in
    // use.
    int before = d.version;
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_NE(d.version, before);
    d.Add("again", 1);
    EXPECT_EQ(Order(d), (std::vector<std::string>{"again"}));
}

TEST(SerializableDictionary, ChangeDuringEnumerationFails)
{
    Dict d;
    d.Add("a", 1);
    d.Add("b", 2);
    auto e = d.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), (Dict::KeyValuePair{"a", 1}));
    int before = d.version;
    d.Set("a", 5); // replacing a value is a change too
    EXPECT_EQ(Failure([&] { e.MoveNext(); }),
              "Enumerator version " + std::to_string(before) + " != Dictionary version " + std::to_string(before + 1));
    EXPECT_THROW(e.Reset(), std::logic_error);
    // Removing "b" while standing on "a" is noticed at the next step of the loop, so the throw
    // comes from advancing and not from Remove. The removal itself stands, leaving one pair for
    // the enumerator below.
    EXPECT_THROW(
        {
            for (const auto& pair : d)
                if (pair.first == "a") d.Remove("b");
        },
        std::logic_error);

    auto fresh = d.GetEnumerator();
    EXPECT_TRUE(fresh.MoveNext());
    EXPECT_FALSE(fresh.MoveNext());
    // Moving on past the end stays false, and Current then gives a default pair until Reset starts
    // over.
    EXPECT_FALSE(fresh.MoveNext());
    EXPECT_EQ(fresh.Current(), Dict::KeyValuePair{});
    fresh.Reset();
    EXPECT_TRUE(fresh.MoveNext());
    EXPECT_EQ(fresh.Current().first, "a");
}

TEST(SerializableDictionary, CopyTo)
{
    Dict d;
    d.Add("a", 1);
    d.Add("b", 2);
    std::vector<Dict::KeyValuePair> out(4);
    d.CopyTo(out, 1);
    // Copying starts at index 1 and leaves the slots outside the copied range as they were.
    EXPECT_EQ(out, (std::vector<Dict::KeyValuePair>{{}, {"a", 1}, {"b", 2}, {}}));

    EXPECT_EQ(Failure([&] { d.CopyTo(out, -1); }), "index = -1 array.Length = 4");
    EXPECT_EQ(Failure([&] { d.CopyTo(out, 5); }), "index = 5 array.Length = 4");
    EXPECT_THROW(d.CopyTo(out, 5), std::out_of_range);
    // From index 3 there is one place left for two pairs. Index 2 leaves exactly two and is
    // accepted.
    EXPECT_EQ(Failure([&] { d.CopyTo(out, 3); }),
              "The number of elements in the dictionary (2) is greater than the available space from index to the "
              "end of the destination array 4.");
    d.CopyTo(out, 2);
    EXPECT_EQ(out[3], (Dict::KeyValuePair{"b", 2}));
}

TEST(SerializableDictionary, ComparersAndSources)
{
    // Hash and equality have to fold case in the same way; otherwise two equal keys could land in
    // different buckets and never be compared.
    struct NoCase {
        static std::string Lower(std::string s)
        {
            // The lambda takes unsigned char because std::tolower is undefined for negative values
            // other than EOF.
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
            return s;
        }
        int GetHashCode(const std::string& k) const { return static_cast<int>(std::hash<std::string>{}(Lower(k))); }
        bool Equals(const std::string& x, const std::string& y) const { return Lower(x) == Lower(y); }
    };
    SerializableDictionary<std::string, int, NoCase> d{NoCase{}};
    d.Add("Key", 1);
    EXPECT_EQ(d["KEY"], 1);
    EXPECT_THROW(d.Add("kEy", 2), std::invalid_argument);

    std::map<std::string, int> source = {{"b", 2}, {"a", 1}, {"c", 3}};
    Dict copy(source);
    // std::map iterates in key order, so the copy comes out sorted although the source was written
    // b, a, c.
    EXPECT_EQ(Order(copy), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(copy.Capacity(), 3);

    int target = 0;
    SerializableDictionary<int*, int> byPointer;
    byPointer.Add(&target, 1);
    // Pointer keys may not be null; adding, looking up and removing all refuse one.
    EXPECT_EQ(Failure([&] { byPointer.Add(nullptr, 2); }), "key");
    EXPECT_THROW(byPointer.ContainsKey(nullptr), std::invalid_argument);
    EXPECT_THROW(byPointer.Remove(nullptr), std::invalid_argument);
}

} // namespace
