/*
 * Checks the order and the lifetime of finger callbacks. Injected touches wait in the input system
 * until Frames runs, and the handlers then fire; the fixture's own recorder turns them into
 * strings that Take returns and clears.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/input_test_helpers.h"

using namespace engine;
using namespace inputtest;

namespace {

TEST_F(InputTest, EachFrameRaisesDownsThenSetsThenUps)
{
    input->InjectFingerDown(3, {1, 1});
    Frames(1);
    Take();
    input->InjectFingerUp(3);
    input->InjectFingerDown(1, {2, 2});
    input->InjectFingerDown(2, {3, 3});
    Frames(1);
    // Finger 3 was lifted before the others were pressed, yet its up comes last, and the frame of
    // its release gives it no set.
    EXPECT_EQ(Take(), (Events{"down1@2", "down2@2", "set1@2", "set2@2", "up3@2"}));
}

TEST_F(InputTest, RemovedHandlersStopAndRemoveThenSubscribeNeverDoubles)
{
    int calls = 0;
    FingerHandle handle;
    for (int i = 0; i < 3; ++i) {
        // What a component does each time it is enabled.
        Gestures::Remove(handle);
        handle = Gestures::OnFingerDown([&](const Finger&) { ++calls; });
    }
    input->InjectFingerDown(0, {5, 5});
    Frames(1);
    EXPECT_EQ(calls, 1);

    Gestures::Remove(handle);
    EXPECT_FALSE(handle);
    Gestures::Remove(handle); // twice is harmless
    // Lifting the finger first makes the next down a new press, so the unchanged count proves the
    // removal.
    input->InjectFingerUp(0);
    Frames(1);
    input->InjectFingerDown(0, {5, 5});
    Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(InputTest, AHandlerThatThrowsOrRemovesAnotherLeavesTheRestRunning)
{
    std::vector<std::string> calls;
    FingerHandle second;
    // The handle is captured by reference because it is filled in only after this handler has been
    // subscribed.
    Gestures::OnFingerSet([&](const Finger&) {
        calls.push_back("first");
        Gestures::Remove(second);
        throw std::runtime_error("boom");
    });
    second = Gestures::OnFingerSet([&](const Finger&) { calls.push_back("second"); });
    Gestures::OnFingerSet([&](const Finger&) { calls.push_back("third"); });
    input->InjectFingerDown(0, {5, 5});
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    EXPECT_TRUE(LogSink().Contains("finger-set handler failed: boom"));
    // The recorder of the fixture still heard everything.
    EXPECT_EQ(Take(), (Events{"down0@1", "set0@1"}));
}

} // namespace
