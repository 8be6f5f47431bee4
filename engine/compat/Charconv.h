#pragma once
// <charconv> with its floating-point overloads everywhere. The web build's C++ library (libc++ 13)
// has only the integer ones; there fast_float parses and {fmt} prints, both giving the same
// results as the standard's: the shortest text that reads back exactly, or correctly rounded
// text at a given precision.
#include <charconv>

#if defined(__EMSCRIPTEN__)
#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general)
{
    auto result = fast_float::from_chars(first, last, value, static_cast<fast_float::chars_format>(format));
    return {result.ptr, result.ec};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general)
{
    auto result = fast_float::from_chars(first, last, value, static_cast<fast_float::chars_format>(format));
    return {result.ptr, result.ec};
}

namespace charconv_compat {
template <typename T> to_chars_result Write(char* first, char* last, const char* pattern, T value, int precision = -1)
{
    auto size = static_cast<std::size_t>(last - first);
    auto result = precision < 0 ? fmt::format_to_n(first, size, fmt::runtime(pattern), value)
                                : fmt::format_to_n(first, size, fmt::runtime(pattern), value, precision);
    if (result.size > size) return {last, errc::value_too_large};
    return {result.out, errc()};
}
} // namespace charconv_compat

inline to_chars_result to_chars(char* first, char* last, double value)
{
    return charconv_compat::Write(first, last, "{}", value);
}
inline to_chars_result to_chars(char* first, char* last, float value)
{
    return charconv_compat::Write(first, last, "{}", value);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format)
{
    // Shortest round-trip text in the given notation, as the standard's overload.
    return charconv_compat::Write(first, last,
                                  format == chars_format::scientific ? "{:e}"
                                  : format == chars_format::fixed    ? "{:f}"
                                                                     : "{}",
                                  value);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision)
{
    return charconv_compat::Write(first, last,
                                  format == chars_format::scientific ? "{:.{}e}"
                                  : format == chars_format::fixed    ? "{:.{}f}"
                                                                     : "{:.{}g}",
                                  value, precision);
}

} // namespace std
#endif
