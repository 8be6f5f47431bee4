#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "engine/app/Application.h"
#include "engine/resources/AssetFiles.h"
#include "engine/resources/AssetJson.h"

using namespace engine;

namespace {

/// The same document as the full parser reads it: equal values, and the same text when written
/// out, which tells the number kinds apart (1, 1.0) and keeps the keys' order.
void ExpectSameAsTheFullParser(const std::string& text)
{
    const std::optional<Json> quick = AssetJson::Parse(text, AssetFiles::MaxJsonDepth);
    ASSERT_TRUE(quick.has_value());
    const Json full = Json::parse(text);
    EXPECT_EQ(*quick, full);
    EXPECT_EQ(quick->dump(), full.dump());
}

TEST(AssetJson, ReadsWhatTheFullParserReadsKindsOfNumbersAndKeyOrderIncluded)
{
    for (const char* text : {
             R"({"b": 1, "a": [true, false, null], "c": {"z": "", "y": -0}})",
             "  [0, -1, 18446744073709551615, -9223372036854775808, 1.5, -2.25e-3, 1E10, 0.1, 1e308]  ",
             "[18446744073709551616, -9223372036854775809, 123456789012345678901234567890]",
             R"(["tab\tquote\" slash\/ back\\ \b\f\n\r", "\u00e9\u20ac\ud83d\ude97", "\u0000"])", "{}",
             "[[], {}, [[[]]]]", "\"just a string\"",
             "\"caf\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x9a\x97\"", // UTF-8 as it stands
             "3",
             R"({"a": 1, "b": 2, "a": {"x": [3]}})", // a repeated key: first place, last value
         }) {
        SCOPED_TRACE(text);
        ExpectSameAsTheFullParser(text);
    }
}

TEST(AssetJson, LeavesToTheFullParserWhatItDoesNotReadItself)
{
    for (const char* text : {
             "",
             "{",
             "[1,]",
             "{\"a\" 1}",
             "01",
             "1.",
             ".5",
             "+1",
             "-",
             "1e",
             "tru",
             "nul",
             "[1] 2",
             "\"unterminated",
             "\"\\x\"",
             "\"\\ud800\"",
             "\"\\udc00\"",
             "\"\\ud800\\u0041\"",
             "\"a\tb\"",
             "1e999", // beyond a double: the full parser refuses it
             "\"\xc3\"",
             "\"\xc0\xaf\"",
             "\"\xed\xa0\x80\"",
             "\"\xf4\x90\x80\x80\"", // not UTF-8
             "\xef\xbb\xbf{}",       // a byte order mark
             "// a comment\n{}",
             "[[[[[[[[[1]]]]]]]]]", // nine deep, one more than asked for
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(AssetJson::Parse(text, 8).has_value());
    }
    EXPECT_TRUE(AssetJson::Parse("[[[[[[[[1]]]]]]]]", 8).has_value()) << "eight deep, as asked for";
}

/// An object of `count` keys "k0", "k1", ..., then each of `repeats` again with another value.
std::string ManyKeys(int count, std::initializer_list<int> repeats)
{
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    for (int i : repeats) text += "\"k" + std::to_string(i) + "\": \"again\",";
    text.back() = '}';
    return text;
}

TEST(AssetJson, LargeObjectsReadInTimeAndRepeatedKeysKeepTheirPlace)
{
    // Repeats on both sides of the size where keys go into an index.
    for (int count : {5, 31, 32, 33, 200}) {
        SCOPED_TRACE(count);
        ExpectSameAsTheFullParser(ManyKeys(count, {0, count - 1, count / 2, 0}));
    }
    // A hostile file of a hundred thousand keys: scanning the members for every key would take
    // seconds here. (The full parser scans, so the result is checked by hand.)
    const int count = 100000;
    const std::optional<Json> many = AssetJson::Parse(ManyKeys(count, {7, count - 1}), AssetFiles::MaxJsonDepth);
    ASSERT_TRUE(many.has_value());
    ASSERT_EQ(many->size(), static_cast<std::size_t>(count));
    EXPECT_EQ(many->begin().key(), "k0");
    EXPECT_EQ((*many)["k7"], "again");
    EXPECT_EQ((*many)["k8"], 8);
    EXPECT_EQ(std::prev(many->end()).key(), "k99999");
    EXPECT_EQ(std::prev(many->end()).value(), "again");
}

TEST(AssetJson, EveryShippedAssetReadsAsTheFullParserReadsIt)
{
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Application::ResourcesDirectory())) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ExpectSameAsTheFullParser(text);
        ++files;
    }
    EXPECT_GT(files, 0) << "no assets in " << Application::ResourcesDirectory();
}

} // namespace
