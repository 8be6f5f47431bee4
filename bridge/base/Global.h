#pragma once
#include <string>

#include "bridge/base/StoreConfig.h"

/// The app's fixed facts.
struct Global {
    static constexpr bool AbTest = false;
    static constexpr int UserSegmentCount = 2;
    static constexpr int DefaultSegment = 0;
    /// The app's package id in the platform's app store.
    static constexpr const char* AppID = "com.quillfern.lanedash";
    /// The app's page in the store.
    static std::string AppStoreLink() { return StoreConfig::Current().AppPage(AppID); }
};
