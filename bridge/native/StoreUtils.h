#pragma once
#include <string>

/// The platform's app store, through the host app's StoreUtils class.
class StoreUtils {
public:
    static void OpenStore(const std::string& appId);
    static void OpenInGameStore(const std::string& appId);
    /// The host opens the store page of `appId`; `identifier` is not passed on.
    static void OpenAppOrInGameStore(const std::string& identifier, const std::string& appId);
};
