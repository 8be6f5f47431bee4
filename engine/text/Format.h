#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// One argument of a composite format: an integer, a float, a double, a bool or a text.
/// Built implicitly, so `FormatPattern("{0} of {1}", {3, "five"})` reads naturally.
class FormatArg {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, float, double, bool, std::string>;

    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T v) : value(static_cast<std::int64_t>(v)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v) : value(static_cast<std::uint64_t>(v)) {}
    FormatArg(char v) : value(std::string(1, v)) {}
    FormatArg(bool v) : value(v) {}
    FormatArg(float v) : value(v) {}
    FormatArg(double v) : value(v) {}
    /// A null text formats as empty text.
    FormatArg(const char* v) : value(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : value(std::string(v)) {}
    FormatArg(std::string v) : value(std::move(v)) {}

    const Value& Get() const { return value; }

private:
    Value value;
};

/// Fills a composite pattern the way the game's texts are written:
///   "{0}"           argument 0 in its default text
///   "{1,5}"         right-aligned in 5 columns; "{1,-5}" left-aligned (columns are code points)
///   "{0:000}"       integer digits zero-padded to the number of '0's ("#0", "0.00", "#0.0#" work too)
///   "{0:f2}"        fixed point with 2 decimals ("F2" alike; "f" alone means 2)
///   "{0,6:f2}"      both
///   "{{" and "}}"   literal braces
/// Default texts: integers in decimal, bool as "True"/"False", float and double in the shortest
/// text that reads back to the same value ("1.35", "0.5", "2", "-0.5"), switching to exponent form
/// ("1E-05", "1E+20") below 1e-4 and from 1e7 (float) or 1e15 (double) upwards, or when the digits
/// run past those widths; "NaN", "Infinity", "-Infinity". Fixed point and the '0' patterns round
/// the exact binary value half to even (0.125 with "f2" gives "0.12"). Texts and bools ignore a
/// format string.
/// Throws std::invalid_argument naming the fault and its position for a bad pattern: unclosed or
/// stray brace, index out of range, malformed alignment, or a format the argument cannot take.
std::string FormatPattern(std::string_view pattern, const std::vector<FormatArg>& args);

/// As FormatPattern, but a bad pattern gives none instead of throwing.
std::optional<std::string> TryFormatPattern(std::string_view pattern, const std::vector<FormatArg>& args) noexcept;

template <typename... Args> std::string Format(std::string_view pattern, const Args&... args)
{
    return FormatPattern(pattern, std::vector<FormatArg>{FormatArg(args)...});
}

template <typename... Args> std::optional<std::string> TryFormat(std::string_view pattern, const Args&... args) noexcept
{
    try {
        return TryFormatPattern(pattern, std::vector<FormatArg>{FormatArg(args)...});
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace engine
