#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/exec/Executor.h"
#include "bridge/exec/MainThreadExecutor.h"
#include "engine/core/GameObject.h"
#include "services/ads/AbstractMediation.h"
#include "services/ads/Mediation.h"
#include "services/ads/SessionSettings.h"
#include "tests/support/TestSupport.h"

namespace adstest {

/// An adapter whose SDK side is the test: it records what the facade asks, answers readiness as
/// told, and lets the test make the SDK's callbacks through the real relays.
class ScriptedMediation : public AbstractMediation {
public:
    void Initialize(std::function<void()> callback) override
    {
        ++initializeCalls;
        if (callback) callback();
    }
    bool HasUserConsent() const override { return consent; }
    void SetHasUserConsent(bool value) override { consent = value; }
    void LoadBanner(Mediation::BannerPosition position) override { bannerLoads.push_back(position); }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override {}
    void DestroyBanner() override {}
    bool IsInterstitialAvailable() const override { return interstitialReady; }
    void LoadInterstitial() override { ++interstitialLoads; }
    void ShowInterstitial() override
    {
        ++interstitialShows;
        interstitialReady = false;
    }
    bool IsRewardedAvailable() const override { return rewardedReady; }
    void LoadRewarded() override { ++rewardedLoads; }
    void ShowRewarded() override
    {
        ++rewardedShows;
        rewardedReady = false;
    }

    using AbstractMediation::OnInterstitialClicked;
    using AbstractMediation::OnInterstitialDismissed;
    using AbstractMediation::OnInterstitialDisplayed;
    using AbstractMediation::OnInterstitialDisplayFailed;
    using AbstractMediation::OnInterstitialExpired;
    using AbstractMediation::OnInterstitialLoaded;
    using AbstractMediation::OnInterstitialLoadFailed;
    using AbstractMediation::OnRewardedAdClicked;
    using AbstractMediation::OnRewardedAdDismissed;
    using AbstractMediation::OnRewardedAdDisplayed;
    using AbstractMediation::OnRewardedAdDisplayFailed;
    using AbstractMediation::OnRewardedAdExpired;
    using AbstractMediation::OnRewardedAdLoaded;
    using AbstractMediation::OnRewardedAdLoadFailed;
    using AbstractMediation::OnRewardedAdReceivedReward;

    int initializeCalls = 0;
    bool consent = false;
    std::vector<Mediation::BannerPosition> bannerLoads;
    int bannerShows = 0;
    bool interstitialReady = false;
    int interstitialLoads = 0;
    int interstitialShows = 0;
    bool rewardedReady = false;
    int rewardedLoads = 0;
    int rewardedShows = 0;

protected:
    const char* AdapterName() const override { return "ScriptedMediation"; }
};

/// The wall clock the facade reads in these tests.
inline double wallSeconds = 0.0;
inline double WallClock() { return wallSeconds; }

/// A fresh engine with the two schedulers, the main-thread queue drained of what earlier tests
/// left, and the facade as at process start with its wall clock pinned.
class AdsTest : public testsupport::EngineTest {
protected:
    AdsTest()
    {
        engine::GameObject* schedulers = engine::GameObject::Create("Schedulers");
        schedulers->AddComponent<MainThreadExecutor>();
        schedulers->AddComponent<Executor>();
        while (MainThreadExecutor::PendingCount() > 0) Frames(1);
        Mediation::Reset();
        SessionSettings::AppPausedByAds = false;
        wallSeconds = 1000.0;
        Mediation::SetClock(&WallClock);
        LogSink().Clear();
    }
    ~AdsTest() override
    {
        Mediation::Reset();
        Mediation::SetClock(nullptr);
    }

    /// Starts the facade on a scripted adapter, which stays owned by the facade.
    ScriptedMediation& StartScripted()
    {
        auto adapter = std::make_unique<ScriptedMediation>();
        ScriptedMediation& scripted = *adapter;
        Mediation::Initialize(std::move(adapter));
        return scripted;
    }

    /// Runs frames until the main-thread queue is empty (one action a frame).
    void Drain()
    {
        for (int i = 0; i < 1000 && MainThreadExecutor::PendingCount() > 0; ++i) Frames(1);
    }

    bool Logged(engine::LogLevel level, const std::string& text) { return LogSink().Contains(level, text); }

    /// The analytics line of the app event `name` ("(name, value, parameters)"), or empty when the
    /// event was not sent.
    std::string AnalyticsEvent(const std::string& name)
    {
        for (const auto& entry : LogSink().Entries())
            if (entry.message.find("Analytics.LogEvent") != std::string::npos &&
                entry.message.find("(" + name + ", ") != std::string::npos)
                return entry.message;
        return {};
    }
};

} // namespace adstest
