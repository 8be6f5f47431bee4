/*
 * Translates between the uniform adapter interface and AdNetwork. Calls go straight to the
 * network, while its callbacks, set by Subscribe during Initialize, go through the inherited
 * relays and reach subscribers later on the main thread. The callbacks capture `this`, so the
 * destructor has to take them back while the network still exists.
 */
#include "services/ads/IronSourceMediation.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "services/ads/AdsSettings.h"
#include "services/ads/sdk/AdNetwork.h"
#include "services/ads/sdk/AdNetworkHost.h"

IronSourceMediation::IronSourceMediation() : IronSourceMediation(AdNetwork::Shared()) {}

// The reference alone cannot tell whether the network still exists; the weak handle lets the
// destructor find out.
IronSourceMediation::IronSourceMediation(AdNetwork& network) : network(network), networkLife(network.Lifeline()) {}

IronSourceMediation::~IronSourceMediation()
{
    // A network that outlives the adapter must not call into it afterwards. (At the end of the
    // process the shared network may already be gone.)
    if (!networkLife.expired() && callbacksToken) network.ClearCallbacks(callbacksToken);
}

void IronSourceMediation::Initialize(std::function<void()> callback)
{
    Log("Initialize", "Starting the ad network");
    network.SetClientSideCallbacks(true);
    std::string advertiserId = network.AdvertiserId();
    Log("Initialize", "Advertiser id: {0}", {advertiserId});
    Log("Initialize", "Validating the integration");
    network.ValidateIntegration();
    Log("Initialize", "Engine version: {0}", {engine::Application::Version()});

    // Callbacks are set before Init, so an answer that comes during the start is not lost.
    Subscribe();

    auto settings = AdsSettings::Instance();
    if (!settings) Error("Initialize", "No ads settings (\"{0}\"); the network cannot start", {AdsSettings::AssetName});
    // Without settings the start goes on with an empty key and the default units of a fresh
    // AdsSettings. The error is logged, yet `callback` still runs, so a caller waiting for the
    // start is not held up.
    std::string appKey = settings ? settings->appKey : std::string();
    std::vector<std::string> units = settings ? settings->adUnits : AdsSettings().adUnits;
    // Options already given to the network, for instance by AdsSettings::ApplyCommandLine, win
    // over those of the asset.
    if (settings && !network.IsConfigured()) network.Configure(settings->network);
    Log("Initialize", "Starting with app key {0}", {appKey});
    network.Init(appKey, units);
    // The network's clock and screen live on a scene object of its own.
    if (engine::Engine::HasCurrent()) AdNetworkHost::Attach(network);

    if (callback) callback();
}

void IronSourceMediation::Subscribe()
{
    AdNetworkCallbacks c;
    // IMediation has no banner events, so the banner callbacks end in the log.
    c.bannerLoaded = [this] { Log("BannerAdLoadedEvent", ""); };
    c.bannerLoadFailed = [this](const AdNetworkError& error) {
        Error("BannerAdLoadFailedEvent", "code = {0}, description = {1}", {error.code, error.description});
    };
    c.bannerClicked = [this] { Log("BannerAdClickedEvent", ""); };
    c.bannerScreenPresented = [this] { Log("BannerAdScreenPresentedEvent", ""); };
    c.bannerScreenDismissed = [this] { Log("BannerAdScreenDismissedEvent", ""); };
    c.bannerLeftApplication = [this] { Log("BannerAdLeftApplicationEvent", ""); };

    c.interstitialReady = [this] { OnInterstitialLoaded(""); };
    c.interstitialLoadFailed = [this](const AdNetworkError& error) { OnInterstitialLoadFailed("", error.code); };
    c.interstitialShowSucceeded = [this] { OnInterstitialDisplayed(""); };
    c.interstitialShowFailed = [this](const AdNetworkError& error) { OnInterstitialDisplayFailed("", error.code); };
    c.interstitialClicked = [this] { OnInterstitialClicked(""); };
    c.interstitialClosed = [this] { OnInterstitialDismissed(""); };

    c.rewardedVideoOpened = [this] { OnRewardedAdDisplayed(""); };
    c.rewardedVideoClosed = [this] { OnRewardedAdDismissed(""); };
    // Only a change to available counts as a load. A change to unavailable raises nothing, so it
    // does not start the retry delay in Mediation either.
    c.rewardedVideoAvailabilityChanged = [this](bool available) {
        if (available) OnRewardedAdLoaded("");
    };
    c.rewardedVideoRewarded = [this](const AdPlacement& placement) {
        // The placement's name and amount become the label and amount of the reward that
        // subscribers receive.
        OnRewardedAdReceivedReward("", Mediation::Reward(placement.rewardName, placement.rewardAmount));
    };
    c.rewardedVideoShowFailed = [this](const AdNetworkError& error) { OnRewardedAdDisplayFailed("", error.code); };
    c.rewardedVideoClicked = [this](const AdPlacement&) { OnRewardedAdClicked(""); };
    // The token identifies this set of callbacks, and the destructor hands it back to clear them.
    callbacksToken = network.SetCallbacks(std::move(c));
}

void IronSourceMediation::SetHasUserConsent(bool value) { network.SetConsent(value); }

void IronSourceMediation::LoadBanner(Mediation::BannerPosition position)
{
    bool top = position == Mediation::BannerPosition::TopLeft || position == Mediation::BannerPosition::TopCenter ||
               position == Mediation::BannerPosition::TopRight;
    network.LoadBanner(top ? BannerPlacement::Top : BannerPlacement::Bottom);
}

void IronSourceMediation::ShowBanner() { network.DisplayBanner(); }
void IronSourceMediation::HideBanner() { network.HideBanner(); }
void IronSourceMediation::DestroyBanner() { network.DestroyBanner(); }
bool IronSourceMediation::IsInterstitialAvailable() const { return network.IsInterstitialReady(); }
void IronSourceMediation::LoadInterstitial() { network.LoadInterstitial(); }
void IronSourceMediation::ShowInterstitial() { network.ShowInterstitial(); }
bool IronSourceMediation::IsRewardedAvailable() const { return network.IsRewardedVideoAvailable(); }
void IronSourceMediation::LoadRewarded() { static_cast<void>(network.IsRewardedVideoAvailable()); }
void IronSourceMediation::ShowRewarded() { network.ShowRewardedVideo(); }
