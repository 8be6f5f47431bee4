/*
 * Converts paired UTF-8 and UTF-16 literals with Utf8ToUtf16 and Utf16ToUtf8: valid text must
 * match in both directions, and malformed text must come out with U+FFFD in its place.
 */
#include <gtest/gtest.h>

#include "bridge/android/JavaString.h"

namespace {

TEST(JavaStringTest, Utf8AndUtf16RoundTripEveryPlane)
{
    // The last pair passes its length of 3 because a plain literal would stop at the NUL.
    const std::vector<std::pair<std::string, std::u16string>> cases = {
        {"", u""},
        {"Lane Dash", u"Lane Dash"},
        {"caf\u00e9", u"caf\u00e9"},
        {"\u20ac 5", u"\u20ac 5"},
        {"\U0001F697 go", u"\U0001F697 go"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(Utf8ToUtf16(utf8), utf16) << utf8;
        EXPECT_EQ(Utf16ToUtf8(utf16), utf8) << utf8;
    }
}

TEST(JavaStringTest, BrokenTextBecomesReplacementCharacters)
{
    // A whole broken sequence yields one U+FFFD, not one per byte: E2 82 before 'A' gives U+FFFD,
    // then 'A' survives.
    const std::vector<std::pair<std::string, std::u16string>> fromUtf8 = {
        {"a\xff"
         "b",
         u"a\uFFFDb"},
        {"\x80", u"\uFFFD"},
        {"\xe2\x82"
         "A",
         u"\uFFFDA"},                    // cut short
        {"\xc0\xaf", u"\uFFFD"},         // overlong '/'
        {"\xed\xa0\x80", u"\uFFFD"},     // a surrogate written as UTF-8
        {"\xf4\x90\x80\x80", u"\uFFFD"}, // beyond U+10FFFF
        {"\xf0\x9f\x9a", u"\uFFFD"},     // a four-byte character cut at the end
    };
    for (const auto& [utf8, utf16] : fromUtf8) EXPECT_EQ(Utf8ToUtf16(utf8), utf16);

    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD83D') + u"x"), "\uFFFDx");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xDE97')), "\uFFFD");
}

} // namespace
