#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Clock.h"

/// What differs between running the game as a desktop program and in a browser page: who drives
/// the frames (a loop in main, or the page's animation frames), where the player's data is kept
/// (a directory, or the page's persistent store), which host app answers, and where a refusal of
/// the options is shown (the terminal, or the page).
namespace LoopDriver {

struct Steps {
    /// A command that answers and exits without starting the game (it may read the player's data);
    /// none when the game is to run.
    std::function<std::optional<int>()> command;
    /// The player's own data directory, which the web build keeps in the page's persistent store;
    /// empty for a run on a directory of its own (a replay's scratch directory).
    std::function<std::string()> dataDirectory;
    /// Up to the first frame; an exit code when the game cannot start.
    std::function<std::optional<int>()> start;
    /// One frame; false once the run is over.
    std::function<bool()> frame;
    /// After the last frame; answers the exit code.
    std::function<int()> finish;
};

/// Runs the steps. The desktop runs them all and answers the exit code; the browser schedules
/// them on its animation frames and answers 0 at once.
int Run(Steps steps);
/// The options were refused with this exit code (the reason is on stderr): answered as it is, and
/// in the browser shown on the page too.
int Refuse(int code);
/// The browser's loop goes on after main returns.
bool OutlivesMain();
/// The clock of windowed runs: the desktop paces frames itself, the browser paces them for it.
std::unique_ptr<engine::Clock> WindowClock();
/// The host app of the platform, with the developer tools on or off.
void InstallHost(bool debugTools);
/// Called when the page is hidden (true) and shown again (false); the desktop's window events
/// reach the app by themselves.
void OnPause(std::function<void(bool)> pause);

} // namespace LoopDriver
