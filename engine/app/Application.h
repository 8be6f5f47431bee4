#pragma once
#include <string>

namespace engine {

/// Process-wide facts: where data and resources live, the build version, the platform.
class Application {
public:
    /// The player's data directory: `--data-dir`, else $XDG_DATA_HOME/lanedash, else
    /// ~/.local/share/lanedash. Created on first use.
    static const std::string& DataDirectory();
    static void SetDataDirectory(const std::string& path);
    /// The folder of JSON assets: $LANEDASH_RESOURCES, else the resources/ folder of the source
    /// tree the binary was built from.
    static const std::string& ResourcesDirectory();
    static void SetResourcesDirectory(const std::string& path);
    static std::string Version();
    static bool IsHeadless();
    static void SetHeadless(bool headless);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

} // namespace engine
