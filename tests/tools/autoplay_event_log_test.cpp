#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/autoplay/GameEventLog.h"

namespace {

std::vector<std::string> Texts(const std::vector<GameEventLog::Entry>& entries)
{
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.text);
    return out;
}

// A long bot session keeps only what the running run needs: indexes taken before a forget still
// find the lines logged after them, and the log holds no more than one run's lines.
TEST(GameEventLog, ForgettingKeepsIndexesAndOnlyTheRunningRunsLines)
{
    GameEventLog log;
    log.LeaveOutDigests();
    log.SetFrame(1);
    log.Write(engine::LogLevel::Info, "Game: Play level 1");
    log.Write(engine::LogLevel::Info, "Ads: not a game line");
    log.Write(engine::LogLevel::Info, "Game: WON");
    EXPECT_EQ(log.Size(), 2u);
    log.ForgetSoFar();
    EXPECT_EQ(log.Size(), 2u) << "forgotten lines still count";
    EXPECT_TRUE(log.Entries().empty());

    const std::size_t runStart = log.Size();
    log.SetFrame(60);
    log.Write(engine::LogLevel::Info, "Game: Near miss: car 1, +18, score 18");
    log.Write(engine::LogLevel::Info, "Game: LOST");
    EXPECT_EQ(Texts(log.GameLinesSince(runStart)),
              (std::vector<std::string>{"Game: Near miss: car 1, +18, score 18", "Game: LOST"}));
    EXPECT_EQ(Texts(log.GameLinesSince(0)), Texts(log.GameLinesSince(runStart)))
        << "an index before the forgotten part starts at what is kept";
    EXPECT_EQ(log.GameLinesSince(log.Size()).size(), 0u);
    EXPECT_EQ(log.Entries().front().frame, 60);
}

} // namespace
