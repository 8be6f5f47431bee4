#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <ostream>
#include <ranges>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/text/Format.h"
#include "kit/collections/PrimeHelper.h"

namespace Corvid {

namespace detail {

/// A key as it appears in failure messages.
template <typename T> std::string KeyText(const T& key)
{
    if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return std::string(std::string_view(key));
    else if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<T>>(key)));
    else if constexpr (std::is_arithmetic_v<T>)
        return engine::Format("{0}", key);
    else if constexpr (requires(std::ostream & os) { os << key; }) {
        std::ostringstream text;
        text << key;
        return text.str();
    } else
        return "(key without text)";
}

/// Counters wrap around instead of overflowing.
inline void Bump(int& counter) { counter = static_cast<int>(static_cast<std::uint32_t>(counter) + 1u); }

} // namespace detail

/// Key hash and equality of a SerializableDictionary by default: std::hash and ==.
template <typename TKey> struct DefaultKeyComparer {
    int GetHashCode(const TKey& key) const
    {
        return static_cast<int>(static_cast<std::uint32_t>(std::hash<TKey>{}(key)));
    }
    bool Equals(const TKey& x, const TKey& y) const { return x == y; }
};

/// A chained hash map kept entirely in plain arrays and counters, so that the field serialiser can
/// store it inside scenes and assets and restore it field by field. Entries enumerate in insertion
/// order, except that an entry added after removals takes the most recently freed slot.
/// Failures: std::invalid_argument ("Key already exists: k", "min < 0", a null pointer key: "key"),
/// std::out_of_range (absent key on read: the key's text; negative capacity: "capacity"; CopyTo
/// index), std::logic_error (the map changed during an enumeration).
template <typename TKey, typename TValue, typename Comparer = DefaultKeyComparer<TKey>> class SerializableDictionary {
public:
    using KeyValuePair = std::pair<TKey, TValue>;
    using PrimeHelper = Corvid::PrimeHelper;

    // The stored state. Its invariants are the map's own: read it, do not edit it by hand.
    /// Per bucket, the first entry of its chain, -1 for none.
    std::vector<int> buckets;
    /// Per entry, the key's hash with the sign bit cleared; -1 for a free entry.
    std::vector<int> hashCodes;
    /// Per entry, the next entry of its chain, or of the free list for a free entry; -1 ends it.
    std::vector<int> next;
    /// Entry slots used so far, live and free.
    int count = 0;
    int version = 0;
    int freeList = -1;
    int freeCount = 0;
    std::vector<TKey> keys;
    std::vector<TValue> values;

    class Enumerator {
    public:
        Enumerator() = default;
        explicit Enumerator(const SerializableDictionary& owner) : dictionary(&owner), version(owner.version) {}

        /// Steps to the next live entry; false at the end. Throws std::logic_error when the map
        /// changed since the enumerator was made.
        bool MoveNext()
        {
            CheckVersion();
            for (; index < dictionary->count; ++index) {
                if (dictionary->hashCodes[index] >= 0) {
                    current = {dictionary->keys[index], dictionary->values[index]};
                    ++index;
                    return true;
                }
            }
            index = dictionary->count + 1;
            current = {};
            return false;
        }
        const KeyValuePair& Current() const { return current; }
        void Reset()
        {
            CheckVersion();
            index = 0;
            current = {};
        }

    private:
        void CheckVersion() const
        {
            if (version != dictionary->version)
                throw std::logic_error(
                    engine::Format("Enumerator version {0} != Dictionary version {1}", version, dictionary->version));
        }

        const SerializableDictionary* dictionary = nullptr;
        int version = 0;
        int index = 0;
        KeyValuePair current{};
    };

    /// Range-for over the pairs, through an Enumerator (so a change mid-loop throws).
    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = KeyValuePair;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(Enumerator e) : enumerator(std::move(e)) { ++*this; }
        const KeyValuePair& operator*() const { return enumerator.Current(); }
        Iterator& operator++()
        {
            done = !enumerator.MoveNext();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return done; }

    private:
        Enumerator enumerator;
        bool done = true;
    };

    SerializableDictionary() : SerializableDictionary(0) {}
    explicit SerializableDictionary(int capacity, Comparer keyComparer = {}) : comparer(std::move(keyComparer))
    {
        if (capacity < 0) throw std::out_of_range("capacity");
        Initialize(capacity);
    }
    explicit SerializableDictionary(Comparer keyComparer) : SerializableDictionary(0, std::move(keyComparer)) {}
    /// From any map (or range of pairs): its pairs added in its order.
    template <std::ranges::input_range Map>
    requires requires(std::ranges::range_reference_t<const Map&> pair)
    {
        TKey(pair.first);
        TValue(pair.second);
    }
    explicit SerializableDictionary(const Map& dictionary, Comparer keyComparer = {})
        : SerializableDictionary(static_cast<int>(std::ranges::distance(dictionary)), std::move(keyComparer))
    {
        for (const auto& pair : dictionary) Add(pair.first, pair.second);
    }

    int Count() const { return count - freeCount; }
    int Capacity() const { return static_cast<int>(buckets.size()); }
    bool IsReadOnly() const { return false; }

    /// The value of a present key; throws std::out_of_range carrying the key's text otherwise.
    const TValue& operator[](const TKey& key) const
    {
        int i = FindIndex(key);
        if (i < 0) throw std::out_of_range(detail::KeyText(key));
        return values[static_cast<std::size_t>(i)];
    }
    /// Adds the key or replaces its value.
    void Set(const TKey& key, TValue value) { Insert(key, std::move(value), false); }
    TValue Get(const TKey& key, TValue defaultValue) const
    {
        int i = FindIndex(key);
        return i < 0 ? defaultValue : values[static_cast<std::size_t>(i)];
    }
    /// The value, or TValue{} and false when absent.
    bool TryGetValue(const TKey& key, TValue& value) const
    {
        int i = FindIndex(key);
        value = i < 0 ? TValue{} : values[static_cast<std::size_t>(i)];
        return i >= 0;
    }
    bool ContainsKey(const TKey& key) const { return FindIndex(key) >= 0; }
    bool ContainsValue(const TValue& value) const
    {
        for (int i = 0; i < count; ++i)
            if (hashCodes[i] >= 0 && values[i] == value) return true;
        return false;
    }

    void Add(const TKey& key, TValue value) { Insert(key, std::move(value), true); }
    void Add(const KeyValuePair& pair) { Add(pair.first, pair.second); }
    bool Contains(const KeyValuePair& pair) const
    {
        int i = FindIndex(pair.first);
        return i >= 0 && values[static_cast<std::size_t>(i)] == pair.second;
    }
    /// Removes the pair's key whatever its value.
    bool Remove(const KeyValuePair& pair) { return Remove(pair.first); }

    bool Remove(const TKey& key)
    {
        CheckKey(key);
        if (buckets.empty()) return false;
        int hash = HashOf(key);
        int bucket = hash % Capacity();
        int last = -1;
        for (int i = buckets[bucket]; i >= 0; last = i, i = next[i]) {
            if (hashCodes[i] != hash || !comparer.Equals(keys[i], key)) continue;
            if (last < 0)
                buckets[bucket] = next[i];
            else
                next[last] = next[i];
            hashCodes[i] = -1;
            next[i] = freeList;
            keys[i] = TKey{};
            values[i] = TValue{};
            freeList = i;
            ++freeCount;
            detail::Bump(version);
            return true;
        }
        return false;
    }

    void Clear()
    {
        if (count <= 0) return;
        std::fill(buckets.begin(), buckets.end(), -1);
        for (int i = 0; i < count; ++i) {
            hashCodes[i] = 0;
            next[i] = 0;
            keys[i] = TKey{};
            values[i] = TValue{};
        }
        freeList = -1;
        freeCount = 0;
        count = 0;
        detail::Bump(version);
    }

    /// The live keys and values, in entry order.
    std::vector<TKey> Keys() const { return Live(keys); }
    std::vector<TValue> Values() const { return Live(values); }

    template <typename Map = std::unordered_map<TKey, TValue>> Map AsDictionary() const
    {
        Map map;
        for (int i = 0; i < count; ++i)
            if (hashCodes[i] >= 0) map.emplace(keys[i], values[i]);
        return map;
    }

    void CopyTo(std::span<KeyValuePair> array, int index) const
    {
        int length = static_cast<int>(array.size());
        if (index < 0 || index > length)
            throw std::out_of_range(engine::Format("index = {0} array.Length = {1}", index, length));
        if (length - index < Count())
            throw std::invalid_argument(engine::Format(
                "The number of elements in the dictionary ({0}) is greater than the available space from index to "
                "the end of the destination array {1}.",
                Count(), length));
        for (int i = 0; i < count; ++i)
            if (hashCodes[i] >= 0) array[static_cast<std::size_t>(index++)] = {keys[i], values[i]};
    }

    Enumerator GetEnumerator() const { return Enumerator(*this); }
    Iterator begin() const { return Iterator(GetEnumerator()); }
    std::default_sentinel_t end() const { return {}; }

    /// Rebuilds the chains for a table of `newSize`; with `forceNewHashCodes`, the stored hashes
    /// are taken anew from the comparer first.
    void Resize(int newSize, bool forceNewHashCodes)
    {
        auto size = static_cast<std::size_t>(newSize);
        buckets.assign(size, -1);
        hashCodes.resize(size);
        next.resize(size);
        keys.resize(size);
        values.resize(size);
        if (forceNewHashCodes)
            for (int i = 0; i < count; ++i)
                if (hashCodes[i] != -1) hashCodes[i] = HashOf(keys[i]);
        for (int i = 0; i < count; ++i) {
            if (hashCodes[i] < 0) continue;
            int bucket = hashCodes[i] % newSize;
            next[i] = buckets[bucket];
            buckets[bucket] = i;
        }
    }

private:
    static void CheckKey([[maybe_unused]] const TKey& key)
    {
        if constexpr (std::is_pointer_v<TKey>)
            if (key == nullptr) throw std::invalid_argument("key");
    }

    int HashOf(const TKey& key) const { return comparer.GetHashCode(key) & 0x7FFFFFFF; }

    void Initialize(int capacity)
    {
        auto size = static_cast<std::size_t>(PrimeHelper::GetPrime(capacity));
        buckets.assign(size, -1);
        hashCodes.assign(size, 0);
        next.assign(size, 0);
        keys.assign(size, TKey{});
        values.assign(size, TValue{});
        freeList = -1;
    }

    int FindIndex(const TKey& key) const
    {
        CheckKey(key);
        if (buckets.empty()) return -1;
        int hash = HashOf(key);
        for (int i = buckets[hash % Capacity()]; i >= 0; i = next[i])
            if (hashCodes[i] == hash && comparer.Equals(keys[i], key)) return i;
        return -1;
    }

    void Insert(const TKey& key, TValue value, bool add)
    {
        CheckKey(key);
        if (buckets.empty()) Initialize(0);
        int hash = HashOf(key);
        int bucket = hash % Capacity();
        for (int i = buckets[bucket]; i >= 0; i = next[i]) {
            if (hashCodes[i] != hash || !comparer.Equals(keys[i], key)) continue;
            if (add) throw std::invalid_argument("Key already exists: " + detail::KeyText(key));
            values[i] = std::move(value);
            detail::Bump(version);
            return;
        }
        int index;
        if (freeCount > 0) {
            index = freeList;
            freeList = next[index];
            --freeCount;
        } else {
            if (count == Capacity()) {
                Resize();
                bucket = hash % Capacity();
            }
            index = count++;
        }
        hashCodes[index] = hash;
        next[index] = buckets[bucket];
        keys[index] = key;
        values[index] = std::move(value);
        buckets[bucket] = index;
        detail::Bump(version);
    }

    void Resize() { Resize(PrimeHelper::ExpandPrime(count), false); }

    template <typename T> std::vector<T> Live(const std::vector<T>& column) const
    {
        std::vector<T> live;
        live.reserve(static_cast<std::size_t>(Count()));
        for (int i = 0; i < count; ++i)
            if (hashCodes[i] >= 0) live.push_back(column[i]);
        return live;
    }

    Comparer comparer;
};

} // namespace Corvid
