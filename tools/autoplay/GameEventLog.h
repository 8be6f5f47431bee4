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
    std::vector<Entry> Entries() const;
    /// Game lines from index `from` on (digests left out).
    std::vector<Entry> GameLinesSince(std::size_t from) const;
    std::size_t Size() const;

    void Write(engine::LogLevel level, const std::string& message) override;

    /// The play state as one number: equal states give equal digests on every run.
    static std::uint64_t Digest(const GameController& game);
    /// Whether an entry is one of the game's lines rather than a digest.
    static bool IsGameLine(const Entry& entry);

private:
    mutable std::mutex mutex;
    std::vector<Entry> entries;
    int frame = 0;
};
