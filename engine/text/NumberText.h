#pragma once
#include "engine/compat/Charconv.h"
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

namespace engine {

/// A number's text read the way the runtime reads it (invariant culture): white space around it
/// and a leading sign allowed, decimal digits, and for floating point a '.' and an exponent. None
/// for anything else, for a number outside T's range, and for infinities and NaN.
template <typename T> std::optional<T> ParseNumber(std::string_view text)
{
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // One sign: from_chars reads a '-' of its own, so a '-' after a '+' ("+-3") would slip through.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace engine
