/*
 * Checks the queue that carries actions from any thread to the main thread, where the component
 * runs one per frame in order. Queue, the run count and the limit are static, so they outlast a
 * single test; the fixture therefore drains the queue before each test and lifts the limit after
 * it. Actions store their results in vectors captured by reference, so each test steps enough
 * frames for its own actions to run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bridge/exec/MainThreadExecutor.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class MainThreadExecutorTest : public testsupport::EngineTest {
protected:
    MainThreadExecutorTest()
    {
        // The component comes first so that there is something to run the queue while the loop
        // steps frames.
        executor = GameObject::Create("executor")->AddComponent<MainThreadExecutor>();
        while (MainThreadExecutor::PendingCount() > 0) Frames(1); // left over by another test
    }
    // A limit left in place would hold actions back in the next test, and the draining loop in its
    // constructor might never end.
    ~MainThreadExecutorTest() { MainThreadExecutor::LimitRuns(std::nullopt); }
    MainThreadExecutor* executor;
    std::vector<int> ran;
};

TEST_F(MainThreadExecutorTest, OneActionPerFrameInQueueOrder)
{
    MainThreadExecutor::Queue([&] { ran.push_back(Time::FrameCount()); });
    MainThreadExecutor::Queue([&] { ran.push_back(Time::FrameCount()); });
    Frames(3);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[1], ran[0] + 1);
}

TEST_F(MainThreadExecutorTest, AnActionMayQueueAnotherWithoutBlocking)
{
    MainThreadExecutor::Queue([&] {
        ran.push_back(1);
        MainThreadExecutor::Queue([&] { ran.push_back(2); });
    });
    // The inner action is queued during this frame but has to wait for the next one, so an action
    // that keeps queuing can't stall a frame.
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(MainThreadExecutorTest, AnActionMayWaitForAThreadThatQueues)
{
    // The queue is not held while an action runs, so the thread's Queue does not wait on us.
    MainThreadExecutor::Queue([&] {
        std::thread sdk([&] { MainThreadExecutor::Queue([&] { ran.push_back(2); }); });
        sdk.join();
        ran.push_back(1);
    });
    Frames(2);
    // The thread queued 2 before 1 was pushed, but queuing runs nothing: 2 is pushed a frame
    // later.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(MainThreadExecutorTest, AFailingActionIsLoggedAndTheNextOneRuns)
{
    MainThreadExecutor::Queue([] { throw std::runtime_error("no network"); });
    MainThreadExecutor::Queue([&] { ran.push_back(1); });
    Frames(2);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "MainThreadExecutor: a queued action failed: no network"));
    EXPECT_EQ(ran, (std::vector<int>{1}));
}

TEST_F(MainThreadExecutorTest, ActionsFromOtherThreadsAllArriveInOrderPerThread)
{
    // Needs no lock: the threads only queue, and the pushes happen on this thread inside Frames.
    std::vector<int> seen;
    std::thread a([&] {
        for (int i = 0; i < 50; ++i) MainThreadExecutor::Queue([&seen, i] { seen.push_back(i); });
    });
    std::thread b([&] {
        for (int i = 100; i < 150; ++i) MainThreadExecutor::Queue([&seen, i] { seen.push_back(i); });
    });
    a.join();
    b.join();
    // 50 + 50 actions at one per frame need exactly 100 frames.
    Frames(100);
    ASSERT_EQ(seen.size(), 100u) << "nothing is dropped";
    std::vector<int> fromA;
    std::vector<int> fromB;
    // How the two threads interleave is left open, so the values are split at 100 and the order is
    // checked for each thread alone.
    for (int v : seen) (v < 100 ? fromA : fromB).push_back(v);
    EXPECT_TRUE(std::is_sorted(fromA.begin(), fromA.end()));
    EXPECT_TRUE(std::is_sorted(fromB.begin(), fromB.end()));
}

TEST_F(MainThreadExecutorTest, FirstInstanceStaysTheInstance)
{
    auto* second = GameObject::Create("second")->AddComponent<MainThreadExecutor>();
    EXPECT_EQ(MainThreadExecutor::Instance(), executor);
    EXPECT_NE(second, executor);
    // Destroying the first instance does not promote the second; Instance is null from then on.
    Object::DestroyImmediate(executor->GetGameObject());
    EXPECT_EQ(MainThreadExecutor::Instance(), nullptr);
}

} // namespace

// A replay lets the actions run only as far as the recording did by each frame; they wait in
// order meanwhile and none is lost.
TEST_F(MainThreadExecutorTest, ALimitHoldsActionsBackUntilItIsRaised)
{
    // The count carries over from earlier tests, so limits are set relative to it: if it stood at
    // 7, a limit of 7 would run nothing and 8 would run one action.
    const std::uint64_t before = MainThreadExecutor::RunCount();
    MainThreadExecutor::LimitRuns(before);
    for (int i = 1; i <= 3; ++i) MainThreadExecutor::Queue([&, i] { ran.push_back(i); });
    Frames(3);
    EXPECT_TRUE(ran.empty());
    MainThreadExecutor::LimitRuns(before + 1);
    Frames(3);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_EQ(MainThreadExecutor::RunCount(), before + 1);
    MainThreadExecutor::LimitRuns(std::nullopt);
    Frames(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}
