#pragma once
#include <string>

/// Where the platform's app store shows the page of an app and of a developer; the id goes in the
/// query key "id". A setting, so that a build for another store changes addresses, not code.
struct StoreConfig {
    std::string appPageAddress = "https://play.google.com/store/apps/details";
    std::string developerPageAddress = "https://play.google.com/store/apps/dev";

    /// The page address with "?id=" and the id, percent-encoded.
    std::string AppPage(const std::string& appId) const;
    std::string DeveloperPage(const std::string& developerId) const;

    static const StoreConfig& Current();
    static void SetCurrent(StoreConfig config);
};
