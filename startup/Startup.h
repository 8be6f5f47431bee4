#pragma once
#include <memory>

class DesktopHost;

/// The start-up steps the app takes around the engine on the desktop, so that the app names them
/// and leaves the services' stand-ins to the start-up layer.
class Startup {
public:
    /// Installs the desktop host app (with the developer tools on or off) and routes the host's
    /// text messages to their start-up object by name, as on the phone.
    static void InstallDesktopHost(bool debugTools);
    /// The same with a host of the desktop host's family (the web host).
    static void InstallHost(std::unique_ptr<DesktopHost> host, bool debugTools);
    /// Before the engine starts, in headless runs: their frames run far faster than the clock, so
    /// the services' stand-ins answer at once instead of after a real-time delay.
    static void PrepareHeadless();
    /// After the boot scene is loaded, in headless runs: gives the services' start-up threads up to
    /// two seconds of real time to answer before the frames begin, so a short run still sees them up.
    /// Answers whether they are.
    static bool AwaitHeadlessServices();
};
