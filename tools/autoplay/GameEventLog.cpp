/*
 * Gathers a run's entries from two sources: log messages that come in through Write, and digests
 * that AfterFrame adds on frames divisible by DigestInterval. Write stamps each line it keeps with
 * the last frame given to SetFrame, so that call has to come before the frame's messages. One
 * mutex guards the list against threads that log while another reads. Readers get copies, and
 * their indexes go on counting what ForgetSoFar dropped.
 */
#include "tools/autoplay/GameEventLog.h"

#include "engine/compat/BitCast.h"
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/session/GameController.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/EnemyRoadBase.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapPiece.h"
#include "game/world/Obstacle.h"

namespace {

constexpr const char* GamePrefix = "Game: ";
constexpr const char* DigestPrefix = "state ";

/// FNV-1a over the bits of each value.
class Hasher {
public:
    void Add(std::uint64_t value)
    {
        // Bytes are taken from the lowest up by shifting, so the result does not depend on the
        // machine's byte order.
        for (int i = 0; i < 8; ++i) {
            hash ^= (value >> (i * 8)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
    // Hashes the exact bits, with no rounding: the smallest drift changes the digest, and 0.0
    // differs from -0.0.
    void Add(float value) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void Add(engine::Vector3 v)
    {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    std::uint64_t Value() const { return hash; }

private:
    std::uint64_t hash = 14695981039346656037ull;
};

} // namespace

void GameEventLog::SetFrame(int value)
{
    std::lock_guard lock(mutex);
    frame = value;
}

void GameEventLog::Write(engine::LogLevel, const std::string& message)
{
    // Only the game's lines: services log from their own threads, in an order no run repeats.
    std::string text = engine::StripRichText(message);
    if (text.rfind(GamePrefix, 0) != 0) return;
    std::lock_guard lock(mutex);
    entries.push_back({frame, std::move(text)});
}

void GameEventLog::AfterFrame(int done, const GameController* game)
{
    if (!game || !digests || done % DigestInterval != 0) return;
    char text[64];
    // The digest is worked out before the lock is taken, so threads that log do not wait for the
    // walk over the level.
    std::snprintf(text, sizeof text, "%s%016llx", DigestPrefix, static_cast<unsigned long long>(Digest(*game)));
    std::lock_guard lock(mutex);
    entries.push_back({done, text});
}

std::uint64_t GameEventLog::Digest(const GameController& game)
{
    Hasher hash;
    hash.Add(static_cast<std::uint64_t>(game.gameState));
    hash.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(game.score)));
    const LevelRoot* root = game.activeRoot.Get();
    if (!root) return hash.Value();
    hash.Add(static_cast<std::uint64_t>(root->currentStopIndex));
    for (const auto& car : root->cars) {
        if (!car) continue;
        hash.Add(car->roadDistance);
        hash.Add(car->GetTransform()->Position());
        // The crash flag sits below the stop index: a crashed car at stop 3 adds 3 * 256 + 1 =
        // 769.
        hash.Add(static_cast<std::uint64_t>(car->stopIndex) << 8 | static_cast<std::uint64_t>(car->isCrashed));
    }
    for (const auto& piece : root->mapPieces) {
        if (!piece) continue;
        for (const auto& road : piece->enemyRoads) {
            if (!road) continue;
            for (const auto& obstacle : road->obstacles)
                if (obstacle && obstacle->GetGameObject()->ActiveInHierarchy())
                    hash.Add(obstacle->GetTransform()->Position());
        }
    }
    return hash.Value();
}

bool GameEventLog::IsGameLine(const Entry& entry) { return entry.text.rfind(GamePrefix, 0) == 0; }

std::vector<GameEventLog::Entry> GameEventLog::Entries() const
{
    std::lock_guard lock(mutex);
    return entries;
}

std::vector<GameEventLog::Entry> GameEventLog::GameLinesSince(std::size_t from) const
{
    std::lock_guard lock(mutex);
    std::vector<Entry> lines;
    // Turns a lasting index into a place in the list: with 100 forgotten, 150 starts at 50, and 80
    // starts at 0, the oldest entry still held.
    for (std::size_t i = from > forgotten ? from - forgotten : 0; i < entries.size(); ++i)
        if (IsGameLine(entries[i])) lines.push_back(entries[i]);
    return lines;
}

std::size_t GameEventLog::Size() const
{
    std::lock_guard lock(mutex);
    return forgotten + entries.size();
}

void GameEventLog::LeaveOutDigests()
{
    std::lock_guard lock(mutex);
    digests = false;
}

void GameEventLog::ForgetSoFar()
{
    std::lock_guard lock(mutex);
    // Has to come before the clear: 100 forgotten and 40 held become 140, so Size gives the same
    // number before and after.
    forgotten += entries.size();
    entries.clear();
}
