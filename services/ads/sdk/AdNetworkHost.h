#pragma once
#include <memory>

#include "engine/core/Component.h"

class AdNetwork;
class AdOverlayBase;

/// The ad network's presence in the engine: a persistent object that moves the network's clock on
/// every frame (real time, so ads keep their pace whatever the game's time scale) and carries the
/// screen the ads are drawn on.
class AdNetworkHost : public engine::Component {
public:
    explicit AdNetworkHost(AdNetwork& network);
    const char* TypeName() const override { return "AdNetworkHost"; }

    /// The host of `network`, made on first use: a persistent object "AdNetwork" with the headless
    /// screen in headless runs and the UI screen otherwise.
    static AdNetworkHost* Attach(AdNetwork& network);

    /// The network, or none once it was destroyed.
    AdNetwork* Network() const { return networkLife.expired() ? nullptr : network; }
    AdOverlayBase* Overlay() const { return overlay.Get(); }

    void Update() override;

private:
    AdNetwork* network;
    std::weak_ptr<const void> networkLife;
    engine::Ref<AdOverlayBase> overlay;
};
