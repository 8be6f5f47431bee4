/*
 * Checks the game-wide settings: the cached instance must carry the expected values, a taptic rate
 * set on a config must show up in HapticConfig, and the rating dialog must reach the host at the
 * listed levels only. The last two tests use a config of their own, and the dialog test also swaps
 * in a host that records its calls.
 */
#include <gtest/gtest.h>

#include "bridge/base/HapticConfig.h"
#include "bridge/config/GlobalConfig.h"
#include "bridge/host/HostApp.h"
#include "tests/bridge/bridge_host_cases.h"
#include "tests/support/TestSupport.h"

namespace {

using GlobalConfigTest = testsupport::EngineTest;

TEST_F(GlobalConfigTest, AssetCarriesTheDesignerValues)
{
    auto config = GlobalConfig::Instance();
    ASSERT_TRUE(config);
    EXPECT_EQ(config, GlobalConfig::Instance()) << "cached";
    EXPECT_EQ(config->rateLevels, (std::vector<int>{3, 10, 30}));
    EXPECT_EQ(config->controlType, GlobalConfig::ControlType::Tap);
    EXPECT_EQ(config->mapTheme, MapTheme::City);
    EXPECT_FLOAT_EQ(config->enemyCarDistanceRandomness.Min(), 0.25f);
    EXPECT_FLOAT_EQ(config->averageCarLength, 1.25f);
    EXPECT_NE(config->ShareMessage().find("id=com.quillfern.lanedash"), std::string::npos) << config->ShareMessage();
}

TEST_F(GlobalConfigTest, TapticRateIsTheBridgesHapticRate)
{
    GlobalConfig config;
    config.SetTapticRate(0.8);
    EXPECT_DOUBLE_EQ(HapticConfig::TapticRate(), 0.8);
    // The rate is read through a static call and so outlives this config; without the reset, 0.8
    // would leak into later tests.
    config.SetTapticRate(HapticConfig::DefaultTapticRate);
}

TEST_F(GlobalConfigTest, RateDialogOpensOnTheRateLevelsOnly)
{
    auto recording = std::make_unique<bridgetest::RecordingHost>();
    auto* host = recording.get();
    bridgetest::ScopedHost scoped(std::move(recording));
    GlobalConfig config;
    // 4, 11 and 31 lie just past the levels 3, 10 and 30, so an at-or-above comparison would fail
    // here.
    for (int level : {1, 2, 4, 11, 31}) EXPECT_FALSE(config.CheckShowRate(level)) << level;
    EXPECT_TRUE(host->calls.empty());
    for (int level : {3, 10, 30}) EXPECT_TRUE(config.CheckShowRate(level)) << level;
    ASSERT_EQ(host->calls.size(), 3u);
    EXPECT_NE(host->calls[0].find("Enjoy The Game?"), std::string::npos) << host->calls[0];
    bridgetest::ResetBridgeState();
}

} // namespace
