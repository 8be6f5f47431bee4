/*
 * Fills brace patterns with typed arguments and reports faults in the pattern. Fill scans the
 * pattern once, left to right, copies literal runs, parses each placeholder and hands its argument
 * and format text to FormatValue. That picks the integer or the floating-point path by the stored
 * type, and an empty result from it means the argument cannot take that format. Faults travel as
 * PatternError up to the two public functions, where one turns them into std::invalid_argument and
 * the other into an empty optional. Calls share no mutable state.
 */
#include "engine/text/Format.h"

#include "engine/compat/Charconv.h"
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

// Generous enough for any real text, small enough that a typo cannot ask for gigabytes.
constexpr int MaxIndexOrWidth = 999999;
// Keeps FixedText within its 512-byte buffer: sign, 309 integer digits, point and 99 decimals make
// 410. Both format parsers enforce it.
constexpr int MaxPrecision = 99;

struct PatternError {
    std::string what;
    // Byte offset into the pattern, counted from 0.
    std::size_t position;
};

[[noreturn]] void Fail(std::string what, std::size_t position) { throw PatternError{std::move(what), position}; }

/// "0", "000", "#0", "0.00", "#0.0#": the digit patterns the texts use.
struct DigitPattern {
    int minIntegerDigits = 0;
    int minDecimals = 0;
    // Counts the '0's after the point as well as the '#'s: "0.0#" gives minDecimals 1 and
    // maxDecimals 2.
    int maxDecimals = 0;
};

// Consumes the text from left to right with one shared index, and accepts it only if nothing is
// left over. "#0.0#" gives 1 integer digit, at least 1 decimal and at most 2.
std::optional<DigitPattern> ParseDigitPattern(std::string_view format)
{
    std::size_t i = 0;
    auto run = [&](char c) {
        int count = 0;
        while (i < format.size() && format[i] == c) {
            ++count;
            ++i;
        }
        return count;
    };
    DigitPattern p;
    // The count is dropped, since leading '#'s ask for no digits of their own.
    run('#');
    p.minIntegerDigits = run('0');
    if (p.minIntegerDigits == 0) return std::nullopt;
    if (i < format.size() && format[i] == '.') {
        ++i;
        p.minDecimals = run('0');
        p.maxDecimals = p.minDecimals + run('#');
    }
    // Leftovers mean the order was wrong, as in "0.#0", or a foreign character was met, as in
    // "0,0".
    if (i != format.size() || p.maxDecimals > MaxPrecision) return std::nullopt;
    return p;
}

/// "F", "f2", "F10": fixed point; no digits means two decimals.
std::optional<int> ParseFixed(std::string_view format)
{
    if (format.empty() || (format[0] != 'F' && format[0] != 'f')) return std::nullopt;
    if (format.size() == 1) return 2;
    int precision = 0;
    auto [end, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), precision);
    // from_chars stops at the first character it cannot use and accepts a minus, so "f2x" is
    // caught by the end check and "f-1" by the range check.
    if (ec != std::errc() || end != format.data() + format.size() || precision < 0 || precision > MaxPrecision)
        return std::nullopt;
    return precision;
}

// Needs a finite value and a precision from 0 to MaxPrecision. The sign survives rounding to zero:
// -0.001 with 2 decimals gives "-0.00".
std::string FixedText(double value, int precision)
{
    // 309 integer digits at most for a double, plus sign, point and decimals.
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return std::string(buffer, result.ptr);
}

/// Applies a digit pattern to text of the form [-]digits[.digits].
std::string ApplyDigitPattern(std::string text, const DigitPattern& p)
{
    // The sign is set aside so that padding zeros land behind it: -5 with "000" gives "-005".
    std::string sign;
    if (!text.empty() && text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    std::size_t point = text.find('.');
    std::string integer = text.substr(0, point);
    std::string decimals = point == std::string::npos ? std::string() : text.substr(point + 1);
    while (static_cast<int>(decimals.size()) > p.minDecimals && decimals.back() == '0') decimals.pop_back();
    // Fills up integers, whose text has no decimals: 7 with "0.00" becomes "7.00". Floating-point
    // text arrives with maxDecimals decimals, and the trimming above stops at the minimum.
    decimals.append(static_cast<std::size_t>(std::max(0, p.minDecimals - static_cast<int>(decimals.size()))), '0');
    integer.insert(0, static_cast<std::size_t>(std::max(0, p.minIntegerDigits - static_cast<int>(integer.size()))),
                   '0');
    std::string result = sign + integer;
    if (!decimals.empty()) result.append(".").append(decimals);
    return result;
}

template <typename Int> std::string IntegerText(Int value)
{
    // The longest 64-bit integer text takes 20 characters, sign included. to_chars writes no
    // terminator, so the length comes from result.ptr.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

/// The shortest text that reads back to the same value, in the general form: plain digits while the
/// decimal exponent stays within [-4, limit), exponent form ("1E-05", "1.5E+20") outside.
template <typename Float> std::string ShortestText(Float value, int limit)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Scientific form without a precision yields the shortest round-trip digits; the code below
    // only moves the point. 125 arrives as "1.25e+02", giving digits "125", exponent 2 and scale
    // 3.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));

    std::string sign;
    if (sci.front() == '-') {
        sign = "-";
        sci.remove_prefix(1);
    }
    std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(e + 1);
    // from_chars reads a '-' but refuses a '+'.
    if (expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    // value = 0.digits x 10^scale
    int scale = exponent + 1;
    int count = static_cast<int>(digits.size());
    // With limit 7, 1e7f has one digit and scale 8, so it becomes "1E+07", while 12345678f has
    // eight digits and scale 8 and stays plain. At the low end 0.0001 has scale -3 and stays
    // plain; 0.00001 has -4 and becomes "1E-05".
    if (scale > std::max(count, limit) || scale < -3) {
        std::string text = sign + digits.substr(0, 1);
        if (count > 1) text.append(".").append(digits, 1);
        int magnitude = std::abs(exponent);
        text += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) text += '0';
        return text + std::to_string(magnitude);
    }
    // 0.05 has digits "5" and scale -1, so one zero goes between the point and the digits.
    if (scale <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-scale), '0') + digits;
    // 1200 has digits "12" and scale 4, so two zeros follow. Zero itself has scale 1 and gives
    // "0".
    if (scale >= count) return sign + digits + std::string(static_cast<std::size_t>(scale - count), '0');
    return sign + digits.substr(0, static_cast<std::size_t>(scale)) + "." +
           digits.substr(static_cast<std::size_t>(scale));
}

// Works on the integer's own text and never goes through a double, so large 64-bit values keep
// every digit.
template <typename Int> std::optional<std::string> FormatInteger(Int value, std::string_view format)
{
    if (format.empty()) return IntegerText(value);
    if (auto precision = ParseFixed(format)) {
        std::string text = IntegerText(value);
        if (*precision > 0) text.append(".").append(static_cast<std::size_t>(*precision), '0');
        return text;
    }
    if (auto pattern = ParseDigitPattern(format)) return ApplyDigitPattern(IntegerText(value), *pattern);
    return std::nullopt;
}

template <typename Float>
std::optional<std::string> FormatFloat(Float value, std::string_view format, int shortestLimit)
{
    if (format.empty()) return ShortestText(value, shortestLimit);
    // Must precede the format parsing, because ApplyDigitPattern and FixedText expect digits. A
    // format is therefore not checked for these values.
    if (std::isnan(value) || std::isinf(value)) return ShortestText(value, shortestLimit);
    if (auto precision = ParseFixed(format)) return FixedText(static_cast<double>(value), *precision);
    // Rounds to the most decimals first, then trims: 0.999 with "#0.0#" passes through "1.00" and
    // ends as "1.0".
    if (auto pattern = ParseDigitPattern(format))
        return ApplyDigitPattern(FixedText(static_cast<double>(value), pattern->maxDecimals), *pattern);
    return std::nullopt;
}

std::optional<std::string> FormatValue(const FormatArg& arg, std::string_view format)
{
    struct Visitor {
        std::string_view format;
        std::optional<std::string> operator()(std::int64_t v) const { return FormatInteger(v, format); }
        std::optional<std::string> operator()(std::uint64_t v) const { return FormatInteger(v, format); }
        std::optional<std::string> operator()(float v) const { return FormatFloat(v, format, 7); }
        std::optional<std::string> operator()(double v) const { return FormatFloat(v, format, 15); }
        std::optional<std::string> operator()(bool v) const { return std::string(v ? "True" : "False"); }
        std::optional<std::string> operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{format}, arg.Get());
}

std::size_t CodePoints(const std::string& text)
{
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter
    // takes one column.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

int ReadNumber(std::string_view pattern, std::size_t& i, const char* what)
{
    std::size_t start = i;
    int value = 0;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
        value = value * 10 + (pattern[i] - '0');
        // Checked after each digit, which keeps the next multiplication by ten far from
        // overflowing an int.
        if (value > MaxIndexOrWidth) Fail(std::string(what) + " too large", start);
        ++i;
    }
    if (i == start) Fail(std::string("expected ") + what, i);
    return value;
}

void SkipSpaces(std::string_view pattern, std::size_t& i)
{
    while (i < pattern.size() && pattern[i] == ' ') ++i;
}

std::string Fill(std::string_view pattern, const std::vector<FormatArg>& args)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    const std::size_t n = pattern.size();
    while (i < n) {
        char c = pattern[i];
        if (c == '}') {
            if (i + 1 < n && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Fail("unmatched '}'", i);
        }
        if (c != '{') {
            std::size_t next = pattern.find_first_of("{}", i);
            if (next == std::string_view::npos) next = n;
            out.append(pattern.substr(i, next - i));
            i = next;
            continue;
        }
        // Tested before a placeholder is opened, so "{{{0}}}" with 5 reads as "{{", "{0}", "}}"
        // and gives "{5}".
        if (i + 1 < n && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }

        // Kept for faults that concern the whole placeholder, which are reported at its opening
        // brace.
        const std::size_t open = i++;
        int index = ReadNumber(pattern, i, "argument index");
        SkipSpaces(pattern, i);
        // The sign carries the side: positive pads in front, negative behind, 0 not at all.
        int width = 0;
        if (i < n && pattern[i] == ',') {
            ++i;
            SkipSpaces(pattern, i);
            bool left = i < n && pattern[i] == '-';
            if (left) ++i;
            width = ReadNumber(pattern, i, "alignment");
            if (left) width = -width;
            SkipSpaces(pattern, i);
        }
        std::string_view format;
        if (i < n && pattern[i] == ':') {
            std::size_t start = ++i;
            // Takes everything up to the first '}', spaces included, so "}}" is no escape here and
            // a number refuses "f2 ".
            while (i < n && pattern[i] != '}') {
                if (pattern[i] == '{') Fail("'{' inside a format string", i);
                ++i;
            }
            format = pattern.substr(start, i - start);
        }
        // Comes before the next test, which reads pattern[i].
        if (i >= n) Fail("unclosed '{'", open);
        if (pattern[i] != '}') Fail("expected '}'", i);
        ++i;

        if (static_cast<std::size_t>(index) >= args.size())
            Fail("argument index " + std::to_string(index) + " out of range (" + std::to_string(args.size()) +
                     " argument" + (args.size() == 1 ? "" : "s") + ")",
                 open);
        std::optional<std::string> text = FormatValue(args[static_cast<std::size_t>(index)], format);
        if (!text)
            Fail("unsupported format \"" + std::string(format) + "\" for argument " + std::to_string(index), open);

        std::size_t columns = CodePoints(*text);
        std::size_t pad = static_cast<std::size_t>(std::abs(width));
        // The comparison keeps the unsigned subtraction from wrapping; text wider than the field
        // is written whole.
        pad = pad > columns ? pad - columns : 0;
        if (width > 0) out.append(pad, ' ');
        out += *text;
        if (width < 0) out.append(pad, ' ');
    }
    return out;
}

} // namespace

std::string FormatPattern(std::string_view pattern, const std::vector<FormatArg>& args)
{
    try {
        return Fill(pattern, args);
    } catch (const PatternError& e) {
        throw std::invalid_argument("Format: " + e.what + " at position " + std::to_string(e.position) + " in \"" +
                                    std::string(pattern) + "\"");
    }
}

std::optional<std::string> TryFormatPattern(std::string_view pattern, const std::vector<FormatArg>& args) noexcept
{
    try {
        return Fill(pattern, args);
    } catch (...) {
        // Catches everything, allocation failures included, since an exception leaving a noexcept
        // function would end the program.
        return std::nullopt;
    }
}

} // namespace engine
