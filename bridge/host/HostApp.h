#pragma once
#include <memory>

#include "bridge/host/IHostApp.h"

/// The host app the bridge talks to: the one installed, else a desktop host made on first use.
class HostApp {
public:
    static IHostApp& Current();
    /// Replaces the host (the Android start-up installs its JNI host, tests a recording one); none
    /// goes back to a fresh desktop host on the next use.
    static void Install(std::unique_ptr<IHostApp> host);
};
