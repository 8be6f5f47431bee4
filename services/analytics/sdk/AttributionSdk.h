#pragma once
#include <string>

/// Stand-in for the attribution service's SDK: started with the app's token, then events by their
/// per-app event tokens. Every call is written to <data dir>/analytics/attribution.jsonl.
class AttributionSdk {
public:
    static constexpr const char* JournalName = "attribution";

    /// `environment` is "sandbox" or "production", as configured per build.
    static void Start(const std::string& appToken, const std::string& environment);
    static void TrackEvent(const std::string& eventToken);
};
