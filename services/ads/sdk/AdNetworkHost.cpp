/*
 * Gives an ad network one engine object that survives scene loads, and turns each frame's real
 * time into network time, which is when due callbacks get made.
 */
#include "services/ads/sdk/AdNetworkHost.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "services/ads/sdk/AdNetwork.h"
#include "services/ads/sdk/HeadlessAdOverlay.h"
#include "services/ads/sdk/UiAdOverlay.h"

AdNetworkHost::AdNetworkHost(AdNetwork& network) : network(&network), networkLife(network.Lifeline()) {}

AdNetworkHost* AdNetworkHost::Attach(AdNetwork& network)
{
    // A host whose network was destroyed answers null here, so it never matches, even if a new
    // network sits at the old address.
    for (AdNetworkHost* host : engine::Engine::Current().FindObjectsOfType<AdNetworkHost>(true))
        if (host->Network() == &network) return host;

    engine::GameObject* object = engine::GameObject::Create("AdNetwork");
    engine::Object::DontDestroyOnLoad(object);
    AdNetworkHost* host = object->AddComponent<AdNetworkHost>(network);
    AdOverlayBase* screen = engine::Application::IsHeadless()
                                ? static_cast<AdOverlayBase*>(object->AddComponent<HeadlessAdOverlay>())
                                : static_cast<AdOverlayBase*>(object->AddComponent<UiAdOverlay>());
    screen->Bind(network);
    host->overlay = screen;
    return host;
}

void AdNetworkHost::Update()
{
    // Advance blocks until the due callbacks have been made, so slow ones hold up this frame.
    if (AdNetwork* live = Network()) live->Advance(engine::Time::RealtimeSinceStartup());
}
