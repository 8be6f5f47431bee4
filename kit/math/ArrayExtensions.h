#pragma once
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "kit/math/MathUtils.h"

namespace Corvid {

// The hash code a seeded pick keys an element by when no seed text is given. Enumeration values
// and integers are their own hash code. Texts use 32-bit FNV-1a over their UTF-8 bytes (read as a
// signed 32-bit number), so a pick over texts is the same on every run and every machine. Other
// element types take part by declaring a SeedHashCode overload of their own next to the type.
template <typename T>
requires std::is_enum_v<T>
constexpr std::int64_t SeedHashCode(T value)
{
    return static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value));
}

template <std::integral T> constexpr std::int64_t SeedHashCode(T value) { return static_cast<std::int64_t>(value); }

constexpr std::int64_t SeedHashCode(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

namespace ArrayExtensions {

template <typename T> using SeedFunc = std::function<std::optional<std::string>(const T&)>;

/// A uniformly chosen element; none for an empty collection. Collections without random access
/// are copied into a list first.
template <std::ranges::input_range R> std::optional<std::ranges::range_value_t<R>> GetRandom(R&& items)
{
    if constexpr (std::ranges::random_access_range<R> && std::ranges::sized_range<R>) {
        auto count = std::ranges::size(items);
        if (count == 0) return std::nullopt;
        return std::ranges::begin(items)[engine::Random::Range(0, static_cast<int>(count))];
    } else {
        std::vector<std::ranges::range_value_t<R>> list(std::ranges::begin(items), std::ranges::end(items));
        return GetRandom(list);
    }
}

/// The seeded pick: the first `count` elements ordered by their seed key, the SHA-256 text of the
/// seed text (or, without one, of the element's hash code in decimal), with equal keys keeping
/// their input order. The same elements with distinct seed texts give the same pick in any input
/// order. Empty for an empty collection.
template <std::ranges::input_range R> std::vector<std::ranges::range_value_t<R>>
GetRandom(R&& items, int count, const SeedFunc<std::ranges::range_value_t<R>>& seedFunc)
{
    using T = std::ranges::range_value_t<R>;
    std::vector<T> list(std::ranges::begin(items), std::ranges::end(items));
    std::vector<std::string> keys;
    keys.reserve(list.size());
    for (const T& item : list) {
        std::optional<std::string> seed = seedFunc ? seedFunc(item) : std::nullopt;
        keys.push_back(MathUtils::FastHashString(seed ? *seed : std::to_string(SeedHashCode(item))));
    }
    std::vector<std::size_t> order(list.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return keys[x] < keys[y]; });

    std::vector<T> picked;
    std::size_t take = std::min(order.size(), static_cast<std::size_t>(std::max(count, 0)));
    picked.reserve(take);
    for (std::size_t i = 0; i < take; ++i) picked.push_back(std::move(list[order[i]]));
    return picked;
}

template <std::ranges::input_range R> std::optional<std::ranges::range_value_t<R>>
GetRandom(R&& items, const SeedFunc<std::ranges::range_value_t<R>>& seedFunc)
{
    auto picked = GetRandom(std::forward<R>(items), 1, seedFunc);
    if (picked.empty()) return std::nullopt;
    return std::move(picked.front());
}

/// Shuffles the list in place with the engine's random generator: from the last place down to the
/// second, each place swaps with a uniformly chosen one at or before it (one draw per place, so a
/// list of n consumes n - 1 draws).
template <typename T> void Shuffle(std::vector<T>& list)
{
    for (int i = static_cast<int>(list.size()) - 1; i > 0; --i) {
        const int j = engine::Random::Range(0, i + 1);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

/// The element at i wrapped around the list in both directions.
template <std::ranges::random_access_range R>
requires std::ranges::sized_range<R>
decltype(auto) GetRepeat(R& list, int i)
{
    int count = static_cast<int>(std::ranges::size(list));
    if (count == 0) throw std::out_of_range("GetRepeat on an empty list");
    return std::ranges::begin(list)[MathUtils::Repeat(i, count)];
}

/// The element at i held within the list's bounds.
template <std::ranges::random_access_range R>
requires std::ranges::sized_range<R>
decltype(auto) GetClamped(R& list, int i)
{
    int count = static_cast<int>(std::ranges::size(list));
    if (count == 0) throw std::out_of_range("GetClamped on an empty list");
    return std::ranges::begin(list)[engine::Mathf::Clamp(i, 0, count - 1)];
}

} // namespace ArrayExtensions
} // namespace Corvid
