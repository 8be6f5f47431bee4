#pragma once

/// Flags that hold for one run of the app.
class SessionSettings {
public:
    /// An interstitial or rewarded video was displayed during this run (the app lost the screen to
    /// an ad); set by the mediation facade, never cleared while the app runs.
    static inline bool AppPausedByAds = false;
};
