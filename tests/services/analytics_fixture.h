#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/exec/Executor.h"
#include "bridge/exec/MainThreadExecutor.h"
#include "bridge/host/DesktopHost.h"
#include "bridge/host/HostApp.h"
#include "engine/core/GameObject.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/sdk/SdkJournal.h"
#include "services/analytics/sdk/SocialSdk.h"
#include "tests/support/TestSupport.h"

namespace analyticstest {

/// The desktop host with the user properties it was given kept for the test to read.
class RecordingHost : public DesktopHost {
public:
    void UtilsSetFacebookUserProperties(const std::string& properties) override
    {
        userProperties.push_back(properties);
    }
    std::vector<std::string> userProperties;
};

/// A fresh engine with the two schedulers, analytics as in a fresh process, a host of the test's
/// own, and the wall clock under the test's control.
class AnalyticsTest : public testsupport::EngineTest {
protected:
    AnalyticsTest()
    {
        Analytics::Reset();
        Analytics::SetClock(&FakeClock);
        fakeTicks = StartTicks;
        SocialSdk::SetStartDelay(0.0);
        auto made = std::make_unique<RecordingHost>();
        host = made.get();
        HostApp::Install(std::move(made));
        auto* services = engine::GameObject::Create("services");
        services->AddComponent<MainThreadExecutor>();
        services->AddComponent<Executor>();
        while (MainThreadExecutor::PendingCount() > 0) Frames(1); // left over by another test
    }
    ~AnalyticsTest() override
    {
        Analytics::Reset();
        SocialSdk::SetStartDelay(SocialSdk::DefaultStartDelaySeconds);
        HostApp::Install(nullptr);
    }

    /// Local midnight of a day well after 1970 (ticks are local time).
    static constexpr std::int64_t StartTicks = 19800LL * Analytics::TicksPerDay;
    static inline std::int64_t fakeTicks = StartTicks;
    static std::int64_t FakeClock() { return fakeTicks; }
    static void SetDays(double days)
    {
        fakeTicks = StartTicks + static_cast<std::int64_t>(days * static_cast<double>(Analytics::TicksPerDay));
    }
    static void AddSeconds(double seconds) { fakeTicks += static_cast<std::int64_t>(seconds * 10000000.0); }

    /// Runs frames (and lets other threads run) until `done` holds; false after two real seconds.
    bool FramesUntil(const std::function<bool()>& done)
    {
        auto give = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > give) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// Initialize, then frames until the social SDK has reported back.
    void StartAnalytics(bool update = false)
    {
        Analytics::Initialize(update, [this] { ++initCompletions; });
        ASSERT_TRUE(FramesUntil([] { return Analytics::IsInitialized(); }));
    }

    std::vector<nlohmann::json> Journal(const std::string& sdk) const
    {
        std::vector<nlohmann::json> records;
        std::ifstream in(SdkJournal::FileFor(sdk));
        for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
        return records;
    }

    /// The social SDK's "logEvent" records.
    std::vector<nlohmann::json> AppEvents() const
    {
        std::vector<nlohmann::json> events;
        for (auto& record : Journal(SocialSdk::JournalName))
            if (record["call"] == "logEvent") events.push_back(record);
        return events;
    }

    std::vector<std::string> AppEventNames() const
    {
        std::vector<std::string> names;
        for (auto& event : AppEvents()) names.push_back(event["name"]);
        return names;
    }

    RecordingHost* host = nullptr;
    int initCompletions = 0;
};

} // namespace analyticstest
