// The simulated ad network's --ads text: any text applies or names its bad item, leaving the
// options untouched; what applies stays within the documented ranges.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/ads/sdk/AdNetworkOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    AdNetworkOptions options;
    std::string error;
    if (!ParseAdsArgument(text, options, error)) {
        AdNetworkOptions untouched;
        if (error.empty() || options.fillRate != untouched.fillRate || options.latency != untouched.latency ||
            options.instant != untouched.instant || options.noFillErrorCode != untouched.noFillErrorCode ||
            options.notReadyErrorCode != untouched.notReadyErrorCode || options.seed != untouched.seed)
            std::abort();
        return 0;
    }
    if (!(options.fillRate >= 0.0f && options.fillRate <= 1.0f)) std::abort();
    if (!(options.latency >= 0.0f && options.latency <= 60.0f)) std::abort();
    return 0;
}
