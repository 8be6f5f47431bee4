/*
 * Builds store page addresses from a single shared StoreConfig, which starts with the default
 * addresses and can be replaced as a whole through SetCurrent.
 */
#include "bridge/base/StoreConfig.h"

#include <utility>

namespace {

StoreConfig& Shared()
{
    // Built on first use, so static initialisers in other source files can already call it.
    static StoreConfig config;
    return config;
}

// Ids come from callers and the host; encoding keeps '&', '#', spaces and the like from changing the address.
std::string WithId(const std::string& address, const std::string& id)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = address + "?id=";
    // Unsigned, so that a byte from 0x80 up still shifts to an index of 0 to 15 in `hex`. The id
    // a&b comes out as a%26b.
    for (unsigned char c : id) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

} // namespace

std::string StoreConfig::AppPage(const std::string& appId) const { return WithId(appPageAddress, appId); }
std::string StoreConfig::DeveloperPage(const std::string& developerId) const
{
    return WithId(developerPageAddress, developerId);
}

const StoreConfig& StoreConfig::Current() { return Shared(); }
// Assigns into the shared object, so references obtained from Current earlier stay valid and show
// the new addresses.
void StoreConfig::SetCurrent(StoreConfig config) { Shared() = std::move(config); }
