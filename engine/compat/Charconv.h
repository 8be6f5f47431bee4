#pragma once
// <charconv> with its floating-point overloads everywhere. The web build's C++ library (libc++ 13)
// has only the integer ones; there fast_float parses and {fmt} prints, both giving the same
// results as the standard's: the shortest text that reads back exactly, or correctly rounded
// text at a given precision.
#include <charconv>

#if defined(__EMSCRIPTEN__)
#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

namespace std {

namespace charconv_compat {

/// The shortest digits that read back to the value, as {fmt} finds them (Dragonbox), with the
/// decimal exponent of their first digit: 38.0 -> "38", 1.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

template <typename T> Decimal Shortest(T value)
{
    const std::string text = fmt::format("{}", value);
    Decimal d;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = text.find('e', i);
    const std::string mantissa = text.substr(i, e == std::string::npos ? std::string::npos : e - i);
    const int power = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
    const std::size_t point = mantissa.find('.');
    const int integerDigits = static_cast<int>(point == std::string::npos ? mantissa.size() : point);
    for (char c : mantissa)
        if (c != '.') d.digits += c;
    const std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) return {d.negative, "0", 0};
    d.exponent = integerDigits - 1 - static_cast<int>(first) + power;
    d.digits = d.digits.substr(first);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
}

inline std::string Scientific(const Decimal& d)
{
    std::string text = d.negative ? "-" : "";
    text += d.digits[0];
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
    text += d.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    return text + std::to_string(magnitude);
}

/// Whole numbers are written with every digit of their exact value, as the standard's do.
template <typename T> std::string Fixed(const Decimal& d, T value)
{
    std::string text = d.negative ? "-" : "";
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return text + "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    if (d.exponent + 1 >= count) return fmt::format("{:.0f}", value);
    return text + d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
}

inline to_chars_result Copy(char* first, char* last, const std::string& text)
{
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, errc::value_too_large};
    return {std::copy(text.begin(), text.end(), first), errc()};
}

/// The standard's shortest forms: in the notation asked for, or (plain) the shorter of fixed and
/// scientific, fixed on a tie.
template <typename T> to_chars_result Shortest(char* first, char* last, T value, chars_format format)
{
    if (std::isnan(value) || std::isinf(value)) return Copy(first, last, fmt::format("{}", value));
    const Decimal d = Shortest(value);
    if (format == chars_format::scientific) return Copy(first, last, Scientific(d));
    if (format == chars_format::fixed) return Copy(first, last, Fixed(d, value));
    // General: %g's switch at its default precision, with the shortest digits.
    if (format == chars_format::general)
        return Copy(first, last, d.exponent < -4 || d.exponent >= 6 ? Scientific(d) : Fixed(d, value));
    const std::string fixed = Fixed(d, value);
    const std::string scientific = Scientific(d);
    return Copy(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

template <typename T> to_chars_result Precise(char* first, char* last, T value, chars_format format, int precision)
{
    const char* pattern = format == chars_format::scientific ? "{:.{}e}"
                          : format == chars_format::fixed    ? "{:.{}f}"
                          : format == chars_format::hex      ? "{:.{}a}"
                                                             : "{:.{}g}";
    return Copy(first, last, fmt::format(fmt::runtime(pattern), value, precision));
}

/// fast_float reads a value too large as infinity and one too small as zero; the standard answers
/// out of range and leaves the value alone.
template <typename T> from_chars_result Read(const char* first, const char* last, T& value, chars_format format)
{
    fast_float::chars_format notation = fast_float::chars_format::general;
    if (format == chars_format::scientific) notation = fast_float::chars_format::scientific;
    if (format == chars_format::fixed) notation = fast_float::chars_format::fixed;
    T parsed{};
    auto result = fast_float::from_chars(first, last, parsed, notation);
    if (result.ec != errc()) return {result.ptr, result.ec};
    const char* at = first + (first != last && *first == '-' ? 1 : 0);
    const bool named = at != last && (*at == 'i' || *at == 'I' || *at == 'n' || *at == 'N');
    if (!named && std::isinf(parsed)) return {result.ptr, errc::result_out_of_range};
    if (parsed == 0) {
        for (const char* c = at; c != result.ptr && *c != 'e' && *c != 'E'; ++c)
            if (*c >= '1' && *c <= '9') return {result.ptr, errc::result_out_of_range};
    }
    value = parsed;
    return {result.ptr, errc()};
}

} // namespace charconv_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general)
{
    return charconv_compat::Read(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general)
{
    return charconv_compat::Read(first, last, value, format);
}

// Without a format: the standard's plain shortest form (0 stands for "none" here).
inline to_chars_result to_chars(char* first, char* last, double value)
{
    return charconv_compat::Shortest(first, last, value, chars_format{});
}
inline to_chars_result to_chars(char* first, char* last, float value)
{
    return charconv_compat::Shortest(first, last, value, chars_format{});
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format)
{
    return charconv_compat::Shortest(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format)
{
    return charconv_compat::Shortest(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision)
{
    return charconv_compat::Precise(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision)
{
    return charconv_compat::Precise(first, last, value, format, precision);
}

} // namespace std
#endif
