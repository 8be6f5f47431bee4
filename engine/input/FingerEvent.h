#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Finger.h"

namespace engine {

/// The finger events of a frame, raised in this order: every down, then every set (each finger that
/// is down, the frame it went down included), then every up.
enum class FingerPhase { Down, Set, Up };

/// Names one subscription to a finger event; keep it to unsubscribe. A handle from an engine that
/// has ended is stale and removing it does nothing.
struct FingerHandle {
    std::uint64_t engineId = 0;
    FingerPhase phase = FingerPhase::Down;
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// One finger event's subscribers, called in the order they subscribed.
class FingerEvent {
public:
    using Handler = std::function<void(const Finger&)>;

    std::uint64_t Add(Handler handler);
    /// False when nothing had that id.
    bool Remove(std::uint64_t id);
    std::size_t Count() const { return entries.size(); }
    /// Calls every handler; one that throws is logged and the rest still run. Handlers removed by an
    /// earlier one in the same call are skipped, those added wait for the next call.
    void Raise(const Finger& finger, const char* eventName) const;

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries;
    std::uint64_t lastId = 0;
};

} // namespace engine
