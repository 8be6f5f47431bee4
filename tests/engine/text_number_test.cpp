/*
 * Runs tables of text through ParseNumber and compares each result with the optional it should
 * give, for int, 64-bit, double and float targets; an empty optional means the text is refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/text/NumberText.h"

namespace {

using engine::ParseNumber;

TEST(NumberText, IntegersAsTheRuntimeReadsThem)
{
    const struct {
        const char* text;
        // Empty braces in a row make an empty optional, so a refused text stays distinct from one
        // that parses to zero, as " -0 " does.
        std::optional<int> value;
    } cases[] = {
        {"12", 12},
        {" 12", 12},
        {"12 ", 12},
        {"\t\n12\r\v\f", 12},
        {"+12", 12},
        {"-12", -12},
        {" -0 ", 0},
        {"", {}},
        {"  ", {}},
        {"+", {}},
        {"-", {}},
        {"+-12", {}},
        {"-+12", {}},
        {"- 12", {}},
        {"1 2", {}},
        {"12abc", {}},
        {"abc", {}},
        {"1.0", {}},
        {"1e3", {}},
        {"0x10", {}},
        {"1,000", {}},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"-2147483648", -2147483647 - 1},
        {"99999999999999999999", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseNumber<int>(c.text), c.value) << '"' << c.text << '"';
    // Above the int limit of 2147483647, so the range has to follow the type asked for.
    EXPECT_EQ(ParseNumber<std::int64_t>("5000000000"), 5000000000);
}

TEST(NumberText, FloatingPointAsTheRuntimeReadsIt)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2.5", 2.5},      {" -2.5 ", -2.5}, {"+.5", 0.5},  {"1e3", 1000.0}, {"1E-2", 0.01}, {"7", 7.0},    {"inf", {}},
        {"-Infinity", {}}, {"nan", {}},      {"1e400", {}}, {"2,5", {}},     {"2.5f", {}},   {"0x1p3", {}}, {"", {}},
    };
    // Compared without a tolerance: even "1E-2" must give the very double the literal 0.01 has.
    for (const auto& c : cases) EXPECT_EQ(ParseNumber<double>(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseNumber<float>("1e300"), std::nullopt) << "too large for a float";
    EXPECT_EQ(ParseNumber<float>("0.1"), 0.1f);
}

} // namespace
