#pragma once
#include <string>

/// A throwaway data directory for runs that must leave the player's data alone (planned levels,
/// replays): in memory where the system offers it (/dev/shm), so stored settings cost no disk
/// writes. Its name carries the process id, so a later run can tell the ones whose process has
/// ended (killed, crashed) and sweep them before making its own.
class ScratchDirectory {
public:
    static constexpr const char* Prefix = "lanedash-autoplay-";

    /// /dev/shm when there is one, else the system's temporary directory.
    static std::string DefaultParent();
    /// Sweeps `parent`, then makes a fresh directory there that is removed when the process
    /// exits (a return from main, exit, or after SIGINT, SIGTERM or SIGHUP ends the loop). Empty
    /// when none can be made.
    static std::string Make(const std::string& parent = DefaultParent());
    /// Removes this user's scratch directories under `parent` whose process has ended, and those
    /// of the older unnumbered form not touched for a day. Answers how many went.
    static int SweepStale(const std::string& parent);
    /// Removes the directory Make made, if any (the exit handler calls it).
    static void RemoveMade();
};
