#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "services/analytics/sdk/SdkJournal.h"
#include "services/analytics/sdk/SocialSdk.h"
#include "tests/services/analytics_fixture.h"

namespace {

using analyticstest::AnalyticsTest;
using nlohmann::json;

TEST_F(AnalyticsTest, SocialSdkFinishesOnItsThreadAndCallsBackOnTheMainThread)
{
    SocialSdk::SetStartDelay(0.05);
    std::thread::id handlerThread;
    int calls = 0;
    // The handler captures locals by reference, so the test must see it run before returning. The
    // counter needs no lock because the handler runs on this same thread.
    SocialSdk::Init("app-7", [&] {
        handlerThread = std::this_thread::get_id();
        ++calls;
    });
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_FALSE(std::filesystem::exists(SdkJournal::FileFor(SocialSdk::JournalName))) << "opened on first record";

    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
    // More frames, to catch a handler that is queued twice.
    Frames(3);
    EXPECT_EQ(calls, 1);
    auto records = Journal(SocialSdk::JournalName);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["call"], "init");
    EXPECT_EQ(records[0]["name"], "app-7");
}

TEST_F(AnalyticsTest, StoppedSocialStartNeverCallsBack)
{
    int calls = 0;
    SocialSdk::Init("app", [&] { ++calls; });
    // The start has finished and its handler waits in the main-thread queue.
    auto give = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Sleeps instead of calling FramesUntil, because running a frame would deliver the very
    // handler that has to stay queued until Shutdown.
    while (!SocialSdk::IsInitialized() && std::chrono::steady_clock::now() < give)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(SocialSdk::IsInitialized());
    SocialSdk::Shutdown();
    Frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(SocialSdk::IsInitialized());

    SocialSdk::SetStartDelay(10.0);
    SocialSdk::Init("app", [&] { ++calls; });
    // Adds 10 where the first handler adds 1, so a failing total tells which start called back.
    SocialSdk::Init("app", [&] { calls += 10; }); // a restart stops the earlier start, at once
    SocialSdk::Shutdown();
    Frames(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(AnalyticsTest, JournalLinesHaveSixFieldsInOrder)
{
    // 12.5 has an exact binary form, so the float passed here equals the double read back.
    SocialSdk::LogAppEvent("Level Achieved", 12.5f, {{"Level", "003"}, {"n", 4}});
    SocialSdk::LogAppEvent("Hint", std::nullopt, {});
    SocialSdk::SetUserProperties({{"up_mode", "Stars"}});

    std::ifstream in(SdkJournal::FileFor(SocialSdk::JournalName));
    std::string first;
    std::getline(in, first);
    // The ordered type keeps the keys as they stand in the file. Plain json would sort them and
    // hide a wrong order.
    auto record = nlohmann::ordered_json::parse(first);
    std::vector<std::string> keys;
    for (auto& [key, value] : record.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "sdk", "call", "name", "value", "parameters"}));
    EXPECT_GT(record["time"].get<double>(), 1.5e9);
    EXPECT_EQ(record["sdk"], "social");
    EXPECT_EQ(record["value"], 12.5);
    EXPECT_EQ(record["parameters"], (nlohmann::ordered_json{{"Level", "003"}, {"n", 4}}));

    auto records = Journal(SocialSdk::JournalName);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[1]["value"].is_null());
    // Empty parameters are written as null, not as an empty object.
    EXPECT_TRUE(records[1]["parameters"].is_null());
    EXPECT_EQ(records[2]["call"], "setUserProperties");
    EXPECT_EQ(records[2]["parameters"], (json{{"up_mode", "Stars"}}));
}

TEST_F(AnalyticsTest, JournalKeepsWholeLinesFromManyThreads)
{
    const auto file = SdkJournal::FileFor("threads");
    std::vector<std::thread> writers;
    writers.reserve(4);
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&file, t] {
            // Names cannot clash between threads: thread 3 writes 3000 to 3199, for example. Four
            // times 200 distinct names makes any lost line show up in the set's size.
            for (int i = 0; i < 200; ++i)
                SdkJournal::Write(file, {"threads", "logEvent", std::to_string(t * 1000 + i), nullptr, nullptr});
        });
    // All writers must finish before the file is read, and they hold a reference to the local
    // path.
    for (auto& writer : writers) writer.join();

    std::set<std::string> names;
    for (auto& record : Journal("threads")) names.insert(record["name"].get<std::string>());
    EXPECT_EQ(names.size(), 800u);
}

TEST_F(AnalyticsTest, JournalReplacesInvalidTextInsteadOfFailing)
{
    // The byte ff never occurs in UTF-8, and c3 opens a two-byte sequence that is cut short here.
    SocialSdk::LogAppEvent("bad \xff name", std::nullopt, {{"k", "\xc3"}});
    auto records = Journal(SocialSdk::JournalName);
    ASSERT_EQ(records.size(), 1u);
    // The bytes ef bf bd are U+FFFD, the replacement character, and the text around it is kept.
    EXPECT_EQ(records[0]["name"], "bad \xef\xbf\xbd name");
}

} // namespace
