/*
 * Checks how timed multipliers combine into the engine's time scale, how the fixed physics step
 * follows that scale, and how entries expire or are removed. A test adds entries with Change,
 * reads the result from Time, and advances the clock with Frames at 60 frames a second. The entry
 * list is static state, so a test that reuses it for several cases has to empty it between them.
 */
#include <gtest/gtest.h>

#include "kit/base/DummyBehaviour.h"
#include "kit/time/TimeManager.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using Corvid::TimeManager;

namespace {

using TimeManagerTest = testsupport::EngineTest;

TEST_F(TimeManagerTest, CombinedScale)
{
    struct Entry {
        float mult;
        bool overrideMult;
    };
    struct Case {
        std::vector<Entry> entries;
        float expected;
    };
    // Plain multipliers are multiplied: 2 x 0.5 x 3 gives 3. Once an override is present the plain
    // ones are ignored, so 0.2 is not scaled by 4, and overrides are not multiplied together: 0.2
    // and 0.7 give 0.7.
    const Case cases[] = {
        {{}, 1.0f},
        {{{2, false}, {0.5f, false}}, 1.0f},
        {{{2, false}, {0.5f, false}, {3, false}}, 3.0f},
        {{{0.2f, true}, {4, false}}, 0.2f},
        {{{0.2f, true}, {0.7f, true}}, 0.7f},
    };
    for (const auto& c : cases) {
        // Entries added without an identifier are removed by the null one; otherwise each case
        // would multiply onto the previous one.
        TimeManager::RemoveTimeEntries(TimeManager::nullIdentifier);
        for (const auto& e : c.entries) TimeManager::Change(e.mult, -1, false, e.overrideMult);
        EXPECT_FLOAT_EQ(TimeManager::TimeScale(), c.expected);
        EXPECT_FLOAT_EQ(Time::TimeScale(), c.expected);
    }
}

TEST_F(TimeManagerTest, FixedStepScalesWithTimeAndComesBack)
{
    auto entry = TimeManager::Change(1.35f, -1, false, false, "game");
    // This value counts steps per second: 50 means a step of 0.02 s, which the 1.35 scale
    // stretches to 0.027 s.
    EXPECT_FLOAT_EQ(TimeManager::DefaultFixedTimestep(), 50.0f);
    EXPECT_NEAR(Time::FixedDeltaTime(), 0.027f, 1e-7f);
    TimeManager::RemoveTimeEntry(entry);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(TimeManagerTest, SpeedUpKeepsPhysicsStepsPerRealSecond)
{
    TimeManager::Change(1.35f, -1, false, false, "game");
    Frames(600);
    // 600 frames are 10 real seconds, or 13.5 s of scaled time; divided by 0.027 that gives 500
    // steps. An unscaled step of 0.02 would give 675.
    EXPECT_EQ(Time::FixedStepCount(), 500u);
}

TEST_F(TimeManagerTest, ZeroWithoutRealtimeIsLoggedButStillFreezes)
{
    TimeManager::Change(0.0f);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "Stupid time x0 and not realtime"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(TimeManagerTest, RemovingByIdentifierLeavesOthersAndCallsBack)
{
    int removed = 0;
    TimeManager::Change(2.0f, -1, false, false, "game")->OnRemove([&] { ++removed; });
    // Passing true adds the second callback beside the first, so removing this entry adds 1 and
    // 10, taking the count from 1 to 12.
    TimeManager::Change(3.0f, -1, false, false, "ui")
        ->OnRemove([&] { ++removed; })
        .OnRemove([&] { removed += 10; }, true);
    TimeManager::RemoveTimeEntries("nothing");
    EXPECT_FLOAT_EQ(Time::TimeScale(), 6.0f);
    TimeManager::RemoveTimeEntries("game");
    EXPECT_EQ(removed, 1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 3.0f);
    TimeManager::RemoveTimeEntries(std::string("ui"));
    EXPECT_EQ(removed, 12);
}

TEST_F(TimeManagerTest, RemovingAnEntryNotInTheListStillCallsBack)
{
    int removed = 0;
    auto entry = TimeManager::Change(2.0f);
    entry->OnRemove([&] { ++removed; });
    TimeManager::RemoveTimeEntry(entry);
    // The entry has already left the list, yet its callback runs again. The empty entry that
    // follows is accepted and adds nothing.
    TimeManager::RemoveTimeEntry(entry);
    TimeManager::RemoveTimeEntry(TimeManager::Entry{});
    EXPECT_EQ(removed, 2);
}

TEST_F(TimeManagerTest, AnEntryAddedTwiceIsRemovedOnceAtATime)
{
    auto entry = TimeManager::Change(2.0f);
    // The list may hold the same entry twice, and both count: 2 x 2 gives 4. Each removal takes
    // out a single occurrence.
    TimeManager::AddTimeEntry({entry});
    EXPECT_FLOAT_EQ(Time::TimeScale(), 4.0f);
    TimeManager::RemoveTimeEntry(entry);
    EXPECT_EQ(TimeManager::TimeEntries().size(), 1u);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 2.0f);
    TimeManager::RemoveTimeEntry(entry);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(TimeManagerTest, RealtimeEntryExpiresWhileTimeIsFrozen)
{
    // The two seconds must be counted in real time, because scaled time stands still at 0 and
    // would never reach them. Frame 120 is the one that completes them.
    TimeManager::Change(0.0f, 2.0f, true);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    Frames(119);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(TimeManager::TimeEntries().empty());
}

TEST_F(TimeManagerTest, TimerHostSurvivesSceneLoadsAndIsRemadeWhenGone)
{
    DummyBehaviour* timer = TimeManager::Timer();
    EXPECT_EQ(timer->GetGameObject()->Name(), "TimeManager");
    EXPECT_EQ(timer->label, "Timer");
    EXPECT_EQ(timer->GetGameObject()->GetScene(), engine->Scenes().PersistentScene());
    // Immediate destruction ensures the host is gone before the next call, which then has to
    // create another.
    Object::DestroyImmediate(timer->GetGameObject());
    EXPECT_NE(TimeManager::Timer(), nullptr);
}

} // namespace
