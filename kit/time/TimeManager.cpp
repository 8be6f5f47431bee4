/*
 * Combines the time entries of independent callers into one engine time scale. Change builds an
 * entry and adds it; an entry with a duration also gets a wait on the Timer host that removes it
 * when the time is up. Adding and removing both end in UpdateTimeScale, which recomputes the scale
 * from the whole list and writes it to the engine together with the fixed step. The list, the
 * sampled step and the host live in one State per engine.
 */
#include "kit/time/TimeManager.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "kit/base/DummyBehaviour.h"
#include "kit/base/SuperLog.h"

namespace Corvid {

const std::string TimeManager::nullIdentifier = "....timemanager.null.identifier....";

// The state belongs to the running engine: a new engine (a test, a restart) starts afresh and samples
// its own fixed step.
struct TimeManager::State final : engine::EngineSystem {
    static constexpr int Order = engine::SystemOrder::Services;
    std::optional<float> defaultFixedTimestep; // sampled at first use, once the start-up has set the step
    std::vector<Entry> timeEntries;
    engine::Ref<DummyBehaviour> timer;
};

const bool TimeManager::registered = engine::SystemRegistry::Register<TimeManager::State>();

TimeManager::State& TimeManager::Shared()
{
    State& state = *engine::Engine::Current().System<State>();
    // Must be sampled before the first write of the fixed step, or an already scaled step would
    // become the reference. UpdateTimeScale keeps to this because its TimeScale call comes through
    // here first. A step of 0.02 s gives 50.
    if (!state.defaultFixedTimestep) state.defaultFixedTimestep = 1.0f / engine::Time::FixedDeltaTime();
    return state;
}

TimeManager::TimeEntry& TimeManager::TimeEntry::OnRemove(std::function<void()> action, bool append)
{
    // Without `append`, or with no callback set yet, the new action replaces what was there. An
    // empty action with `append` keeps the old callback working.
    if (append && onRemove) {
        onRemove = [first = std::move(onRemove), second = std::move(action)] {
            first();
            if (second) second();
        };
    } else {
        onRemove = std::move(action);
    }
    return *this;
}

const std::vector<TimeManager::Entry>& TimeManager::TimeEntries() { return Shared().timeEntries; }

float TimeManager::DefaultFixedTimestep() { return *Shared().defaultFixedTimestep; }

float TimeManager::TimeScale()
{
    const auto& entries = Shared().timeEntries;
    if (entries.empty()) return 1.0f;
    // The newest override entry decides alone, whatever its age among the plain entries. Without
    // one the multipliers are multiplied: 0.5 and 0.5 give 0.25.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if ((*it)->overrideMult) return (*it)->multiplier;
    float scale = 1.0f;
    for (const auto& e : entries) scale *= e->multiplier;
    return scale;
}

void TimeManager::UpdateTimeScale()
{
    float s = TimeScale();
    engine::Time::SetTimeScale(s);
    // Computed from the sampled step and not from the current one, so repeated updates don't add
    // up: scale 0.5 with a sampled 50 gives 0.5 * 0.02 = 0.01 s.
    engine::Time::SetFixedDeltaTime(s * (1.0f / *Shared().defaultFixedTimestep));
}

TimeManager::Entry TimeManager::Change(float mult, float duration, bool realtime, bool overrideMult,
                                       Identifier identifier)
{
    // This only logs; the entry is added all the same.
    if (mult == 0.0f && !realtime)
        SuperLog::Log("Stupid time x0 and not realtime", nullptr, "TimeManager", engine::Color::Red(),
                      engine::LogLevel::Error);
    auto entry = std::make_shared<TimeEntry>();
    entry->multiplier = mult;
    // A negative duration means no expiry. Zero is kept and still starts a wait.
    entry->duration = duration < 0.0f ? -1.0f : duration;
    entry->realtime = realtime;
    entry->overrideMult = overrideMult;
    // Entries made without an identifier share this text, so RemoveTimeEntries(nullIdentifier)
    // removes them as a group, while a default Identifier does not match them.
    entry->identifier = identifier.IsNone() ? Identifier{nullIdentifier} : std::move(identifier);
    AddTimeEntry(entry);
    return entry;
}

DummyBehaviour* TimeManager::Timer()
{
    State& state = Shared();
    if (!state.timer) {
        engine::GameObject* go = engine::GameObject::Create("TimeManager");
        DummyBehaviour* host = go->AddComponent<DummyBehaviour>();
        host->label = "Timer";
        engine::Object::DontDestroyOnLoad(go);
        state.timer = host;
    }
    return state.timer.Get();
}

namespace {

// Takes the entry by value, so the routine shares ownership and the entry outlives the wait even
// if its creator lets go of it.
engine::Routine ExpireAfter(TimeManager::Entry entry)
{
    if (entry->realtime)
        co_await engine::WaitRealSeconds{entry->duration};
    else
        co_await engine::WaitSeconds{entry->duration};
    TimeManager::RemoveTimeEntry(entry);
}

} // namespace

void TimeManager::AddTimeEntry(std::initializer_list<Entry> entries)
{
    for (const Entry& entry : entries) {
        // Keeps null out of the list, which lets the other methods use its entries unchecked.
        if (!entry) continue;
        Shared().timeEntries.push_back(entry);
        if (entry->duration >= 0.0f) Timer()->StartRoutine(ExpireAfter(entry));
    }
    UpdateTimeScale();
}

void TimeManager::RemoveTimeEntry(std::initializer_list<Entry> entries)
{
    for (const Entry& entry : entries) {
        // One occurrence, as a list removal does: an entry added twice stays once.
        auto& list = Shared().timeEntries;
        if (auto at = std::find(list.begin(), list.end(), entry); at != list.end()) list.erase(at);
        // Also when it was no longer in the list: callers rely on hearing about every removal.
        if (entry && entry->onRemove) entry->onRemove();
    }
    // Runs after the callbacks: during one, TimeScale() already leaves the entry out while the
    // engine may still have the old scale.
    UpdateTimeScale();
}

void TimeManager::RemoveTimeEntries(const Identifier& identifier)
{
    // Collected first because a callback may add or remove entries, which would invalidate a loop
    // over the live list. The copies also keep the entries alive until their callbacks have run.
    std::vector<Entry> matching;
    for (const Entry& e : Shared().timeEntries)
        if (e->identifier == identifier) matching.push_back(e);
    for (const Entry& e : matching) {
        auto& list = Shared().timeEntries;
        list.erase(std::remove(list.begin(), list.end(), e), list.end());
        if (e->onRemove) e->onRemove();
    }
    UpdateTimeScale();
}

} // namespace Corvid
