#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"

class GameController;

/// The game's own account of a run, stamped with frames: every line the game logs under its
/// "Game" tag (level starts, passes with their chain, near misses, crashes, wins and losses), and
/// a digest of the play state once a second (every car's place, every crossing vehicle's position,
/// the score), so two runs that drift apart are caught within a second of it.
class GameEventLog : public engine::LogSink {
public:
    struct Entry {
        int frame = 0;
        std::string text;
        bool operator==(const Entry&) const = default;
    };

    /// Frames between two digests of the play state.
    static constexpr int DigestInterval = 60;

    /// Lines logged from now on carry this frame.
    void SetFrame(int frame);
    /// Adds the digest when the frame is due for one.
    void AfterFrame(int frame, const GameController* game);
    /// The entries kept (all of them unless ForgetSoFar was called).
    std::vector<Entry> Entries() const;
    /// Game lines from index `from` on (digests left out); indexes count forgotten entries too.
    std::vector<Entry> GameLinesSince(std::size_t from) const;
    /// Entries logged so far, forgotten ones included.
    std::size_t Size() const;

    /// For a session that neither records nor replays: no digests from now on (nothing compares
    /// them), and ForgetSoFar may drop what a finished run no longer needs, so a long session's log
    /// stays as large as one run's.
    void LeaveOutDigests();
    void ForgetSoFar();

    void Write(engine::LogLevel level, const std::string& message) override;

    /// The play state as one number: equal states give equal digests on every run.
    static std::uint64_t Digest(const GameController& game);
    /// Whether an entry is one of the game's lines rather than a digest.
    static bool IsGameLine(const Entry& entry);

private:
    mutable std::mutex mutex;
    std::vector<Entry> entries;
    std::size_t forgotten = 0; // entries dropped from the front
    bool digests = true;
    int frame = 0;
};
