#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "services/ads/sdk/IAdOverlay.h"

class AdNetwork;

/// A screen for the ad network that lives on a scene object: it registers with its network and
/// leaves it again when destroyed, so the network never calls a screen that is gone.
class AdOverlayBase : public engine::Component, public IAdOverlay {
public:
    /// Makes this the network's screen (replacing any other).
    void Bind(AdNetwork& network);

protected:
    void OnDestroy() override;

private:
    /// The bound network while it exists.
    AdNetwork* Network() const { return networkLife.expired() ? nullptr : network; }

    AdNetwork* network = nullptr;
    std::weak_ptr<const void> networkLife;
};
