/*
 * Loads the ads settings asset through engine::Resources and hands command-line changes to the
 * shared ad network.
 */
#include "services/ads/AdsSettings.h"

#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "services/ads/sdk/AdNetwork.h"

REFLECT_TYPE(AdsSettings)
{
    type.Field("appKey", &AdsSettings::appKey)
        .Field("adUnits", &AdsSettings::adUnits)
        .Field("network", &AdsSettings::network);
}

std::shared_ptr<AdsSettings> AdsSettings::Instance() { return engine::Resources::Load<AdsSettings>(AssetName); }

bool AdsSettings::ApplyCommandLine(std::string_view text, std::string& error)
{
    auto settings = Instance();
    // Parsing works on a copy, so a bad item returns before Configure and changes neither asset
    // nor network.
    AdNetworkOptions options = settings ? settings->network : AdNetworkOptions();
    if (!ParseAdsArgument(text, options, error)) return false;
    AdNetwork::Shared().Configure(options);
    return true;
}
