/*
 * Ties an ad screen to one network at a time and detaches it on rebinding or destruction.
 */
#include "services/ads/sdk/AdOverlayBase.h"

#include "services/ads/sdk/AdNetwork.h"

void AdOverlayBase::Bind(AdNetwork& target)
{
    if (AdNetwork* previous = Network(); previous && previous != &target && previous->Overlay() == this)
        previous->SetOverlay(nullptr);
    network = &target;
    networkLife = target.Lifeline();
    target.SetOverlay(this);
}

void AdOverlayBase::OnDestroy()
{
    // A screen that has since replaced this one stays attached.
    if (AdNetwork* bound = Network(); bound && bound->Overlay() == this) bound->SetOverlay(nullptr);
    network = nullptr;
    networkLife.reset();
}
