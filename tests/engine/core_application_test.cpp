#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Application.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

/// The frame rate is process-wide: every test leaves it as it found it.
class ApplicationTest : public testsupport::EngineTest {
protected:
    ~ApplicationTest() override
    {
        Application::PinTargetFrameRate(0);
        Application::SetTargetFrameRate(-1);
    }
};

TEST_F(ApplicationTest, TheTargetFrameRateChangesAtRunTimeAndTheCommandLineHoldsOverIt)
{
    Application::SetTargetFrameRate(-1);
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_EQ(Application::EffectiveFrameRate(), Application::DefaultFrameRate);

    // A tool sets its own rate and restores the default afterwards.
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::EffectiveFrameRate(), 30);
    Application::SetTargetFrameRate(-1);
    EXPECT_EQ(Application::EffectiveFrameRate(), 60);

    // --fps 90: the start-up's 60 and a tool's requests leave it as it is.
    Application::PinTargetFrameRate(90);
    Application::SetTargetFrameRate(60);
    Application::SetTargetFrameRate(-1);
    EXPECT_EQ(Application::TargetFrameRate(), 90);
    EXPECT_EQ(Application::EffectiveFrameRate(), 90);
}

TEST_F(ApplicationTest, PlatformFacts)
{
    EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_TRUE(Application::IsPlaying());
    engine.reset();
    EXPECT_FALSE(Application::IsPlaying());
    engine = std::make_unique<::engine::Engine>();
}

} // namespace
