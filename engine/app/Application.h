#pragma once
#include <string>

namespace engine {

/// Where the game runs: the desktop build, or a phone when the Android host starts it.
enum class RuntimePlatform { LinuxPlayer, Android, WebGLPlayer };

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
    static RuntimePlatform Platform();
    /// Set by the host that starts the game (the Android start-up names the phone).
    static void SetPlatform(RuntimePlatform platform);
    /// There is no editor: always false, so editor-only paths never run.
    static bool IsEditor() { return false; }
    /// True while an engine runs its frames.
    static bool IsPlaying();
    static bool IsHeadless();
    static void SetHeadless(bool headless);
    /// The frame rate windowed runs hold: -1 (the default, 60 here) or a rate in frames a second.
    /// A change is taken up by the clock on the next frame.
    static int TargetFrameRate();
    /// Frames a second, or 0 and below for the default (read back as -1). Ignored while pinned.
    static void SetTargetFrameRate(int fps);
    /// The frame rate the user asked for on the command line: it holds for the whole run, whatever
    /// the start-up or a tool asks for later (0 or below lets go of it).
    static void PinTargetFrameRate(int fps);
    /// What the clock paces to: the target, or the default when there is none.
    static int EffectiveFrameRate();
    static constexpr int DefaultFrameRate = 60;
    /// Whether the game loop goes on while the app is in the background (minimised or hidden);
    /// when not, game time and physics wait until it comes back. On by default.
    static bool RunInBackground();
    static void SetRunInBackground(bool value);
    /// Whether the screen is kept from sleeping while the app runs. Off by default.
    static bool KeepScreenOn();
    static void SetKeepScreenOn(bool value);
};

} // namespace engine
