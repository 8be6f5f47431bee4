/*
 * Checks text formatting against tables of pattern, arguments and expected result, covering number
 * formats, alignment, shortest float texts and error messages. Format takes its arguments directly
 * and FormatPattern takes a list that can be built at run time; both throw std::invalid_argument
 * for a bad pattern, where TryFormat returns nullopt. The table loops print the pattern or
 * expected text of a failing row, so a new case needs no more than a new row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/text/Format.h"

using engine::Format;
using engine::FormatArg;
using engine::FormatPattern;

namespace {

// FormatArg wraps values of different types, which lets one row mix strings, integers and floats.
struct Case {
    const char* pattern;
    std::vector<FormatArg> args;
    const char* expected;
};

TEST(TextFormat, FillsPatterns)
{
    // Exact halves round to the even digit: 2.5 gives 2, 3.5 gives 4 and 0.125 gives 0.12. 1.005f
    // gives 1.00 because the stored float lies just below 1.005. Zero padding counts digits
    // without the sign, so -5 becomes -005. Alignment counts characters and not bytes: the
    // two-byte UTF-8 letter in the last row gets two spaces to fill a width of 3.
    const Case cases[] = {
        {"plain text", {}, "plain text"},
        {"{0}", {42}, "42"},
        {"{1} before {0}", {"b", "a"}, "a before b"},
        {"{0}{0}", {7}, "77"},
        {"{{0}} is {0}", {1}, "{0} is 1"},
        {"}}{{", {}, "}{"},
        {"{0} - {1}", {-3, 12u}, "-3 - 12"},
        {"{0}", {std::numeric_limits<long long>::min()}, "-9223372036854775808"},
        {"{0}", {std::numeric_limits<unsigned long long>::max()}, "18446744073709551615"},
        {"{0} {1}", {true, false}, "True False"},
        {"{0}", {'x'}, "x"},
        {"{0}", {static_cast<const char*>(nullptr)}, ""},
        {"{0}", {std::string("owned")}, "owned"},
        // Zero-padded digit patterns (the analytics ids).
        {"{0:000}", {1}, "001"},
        {"{0:000}", {1234}, "1234"},
        {"{0:00000}", {17}, "00017"},
        {"{0:000}", {-5}, "-005"},
        {"{0:000}", {2.5}, "002"},
        {"{0:000}", {3.5f}, "004"},
        {"{0:0.00}", {1.5}, "1.50"},
        {"{0:#0.0#}", {2.125}, "2.12"},
        {"{0:#0.0#}", {2.0}, "2.0"},
        {"{0:0.00}", {3}, "3.00"},
        // Fixed point.
        {"{0:f2}", {1.0f}, "1.00"},
        {"{0:F2}", {3.14159}, "3.14"},
        {"{0:f0}", {2.5}, "2"},
        {"{0:f0}", {3.5}, "4"},
        {"{0:f2}", {0.125}, "0.12"},
        {"{0:f2}", {1.005f}, "1.00"},
        {"{0:f1}", {-0.25}, "-0.2"},
        {"{0:f}", {2.0}, "2.00"},
        {"{0:F3}", {7}, "7.000"},
        {"{0:f0}", {7}, "7"},
        {"{0:f2}", {"text ignores formats"}, "text ignores formats"},
        {"{0:f2}", {true}, "True"},
        // Alignment.
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0,2}]", {12345}, "[12345]"},
        {"[{0,6:f2}]", {1.5}, "[  1.50]"},
        {"[{0,-6:000}]", {7}, "[007   ]"},
        {"[{0 , -4 :f1}]", {1.0}, "[1.0 ]"},
        {"[{0,3}]", {"\xc3\xa9"}, "[  \xc3\xa9]"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatPattern(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(TextFormat, ShortestFloatAndDoubleTexts)
{
    // Magnitude alone does not choose the exponent form: 1e7 becomes 1E+07, while the larger
    // 16777216 needs all its digits and stays plain. On the small side 0.0001 is still plain and
    // 1e-5 is not. Negative zero keeps its sign.
    const std::pair<float, const char*> floats[] = {
        {1.35f, "1.35"},
        {0.5f, "0.5"},
        {2.0f, "2"},
        {-0.5f, "-0.5"},
        {0.1f, "0.1"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {100.0f, "100"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {16777216.0f, "16777216"},
        {3.4028235e38f, "3.4028235E+38"},
        {1.5e-10f, "1.5E-10"},
    };
    for (auto [value, expected] : floats) EXPECT_EQ(Format("{0}", value), expected) << expected;

    // Doubles need their own table because the type decides the digits: 0.1f widened to double
    // would no longer print as 0.1. Here the plain form still holds at 1e14 and gives way at 1e15.
    const std::pair<double, const char*> doubles[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {1e-5, "1E-05"},
        {123.456, "123.456"},
        {1e300, "1E+300"},
    };
    for (auto [value, expected] : doubles) EXPECT_EQ(Format("{0}", value), expected) << expected;

    // Float and double special values share the same texts, and the line below shows that a
    // precision does not alter them.
    EXPECT_EQ(Format("{0} {1} {2}", std::nanf(""), HUGE_VALF, -HUGE_VAL), "NaN Infinity -Infinity");
    EXPECT_EQ(Format("{0:f2}", HUGE_VAL), "Infinity");
}

TEST(TextFormat, PatternFilledTwice)
{
    // A pattern can build another pattern: the braces escaped in the first pass survive it.
    std::string inner = Format("{{0:f{0}}} - {{1:f{0}}}", 3);
    EXPECT_EQ(inner, "{0:f3} - {1:f3}");
    EXPECT_EQ(Format(inner, 1.0f, 2.5f), "1.000 - 2.500");
}

TEST(TextFormat, BadPatternsThrowAndTryFormatGivesNone)
{
    // Positions count from zero. Syntax errors point at the place where parsing stopped, such as 3
    // for the x in "{0,x}", while unclosed braces, unknown formats and missing arguments point at
    // the opening brace, such as 4 in "abc {0:f2".
    const std::pair<const char*, const char*> bad[] = {
        {"{0", "unclosed '{' at position 0"},
        {"abc {0:f2", "unclosed '{' at position 4"},
        {"{1}", "argument index 1 out of range (1 argument) at position 0"},
        {"x}", "unmatched '}' at position 1"},
        {"{}", "expected argument index at position 1"},
        {"{a}", "expected argument index at position 1"},
        {"{-1}", "expected argument index at position 1"},
        {"{0,}", "expected alignment at position 3"},
        {"{0,x}", "expected alignment at position 3"},
        {"{0 x}", "expected '}' at position 3"},
        {"{0:f{1}}", "'{' inside a format string at position 4"},
        {"{0:q}", "unsupported format \"q\" for argument 0 at position 0"},
        {"{0:f100}", "unsupported format \"f100\" for argument 0 at position 0"},
        {"{0:0.0.0}", "unsupported format \"0.0.0\" for argument 0 at position 0"},
        {"{0,1000000}", "alignment too large at position 3"},
        {"{99999999999}", "argument index too large at position 1"},
    };
    for (auto [pattern, message] : bad) {
        try {
            // One argument is passed for each row, which is why index 1 is out of range and the
            // message says "1 argument".
            FormatPattern(pattern, {5});
            // Reached when nothing was thrown; without it a pattern wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << pattern << " did not throw";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Format: ") + message + " in \"" + pattern + "\"");
        }
        EXPECT_EQ(engine::TryFormat(pattern, 5), std::nullopt) << pattern;
    }
    EXPECT_EQ(engine::TryFormat("{0}!", 5), "5!");
    // With no arguments at all, even index 0 is out of range.
    EXPECT_THROW(Format("{0}"), std::invalid_argument);
}

TEST(TextFormat, RunTimeArgumentList)
{
    std::vector<FormatArg> args;
    // Twelve squares make two-digit indices necessary: {11} has to give 121, not argument 1
    // followed by a literal 1.
    for (int i = 0; i < 12; ++i) args.emplace_back(i * i);
    EXPECT_EQ(FormatPattern("{11}/{10}/{0}", args), "121/100/0");
}

} // namespace
