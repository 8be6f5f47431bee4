#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Clock.h"
#include "tools/autoplay/AutoplayBot.h"
#include "tools/autoplay/AutoplayOptions.h"
#include "tools/autoplay/GameEventLog.h"
#include "tools/autoplay/ReplayFile.h"
#include "tools/autoplay/RunObserver.h"
#include "tools/autoplay/RunResult.h"

/// Everything the autoplay options do around the app's frame loop: the bot's inputs, the plan of
/// levels and seeds, recording and replaying inputs by frame, the run lines, the summary and the
/// report. The app calls BeforeFrame and AfterFrame around every tick and stops once Finished.
class AutoplaySession {
public:
    /// A run that takes longer than this (clock seconds) is given up as a timeout.
    static constexpr double MaxRunSeconds = 600.0;
    /// Frames between the end of one planned run and the start of the next, so the end screen
    /// shows as it would to a player.
    static constexpr int PauseFrames = 45;
    /// Clock seconds the game scene may take to come up before the session gives up on it.
    static constexpr double MaxStartSeconds = 60.0;

    /// `replay` is the loaded file when --replay was given. Call once the data directory is set and
    /// before the first frame.
    AutoplaySession(AutoplayOptions options, std::optional<ReplayFile> replay);
    ~AutoplaySession();
    AutoplaySession(const AutoplaySession&) = delete;
    AutoplaySession& operator=(const AutoplaySession&) = delete;

    /// A replay's own frame times (and its frame count, below), handed over once; none otherwise.
    std::unique_ptr<engine::Clock> ReplayFrameClock();
    /// The frames to run: a replay's recorded count; none to leave the app's limit alone.
    std::optional<int> FrameLimit() const;
    /// True when the app should not stop at its default frame limit: the session ends the loop.
    bool RunsToTheEnd() const;

    void BeforeFrame();
    void AfterFrame(double frameSeconds);
    bool Finished() const;
    /// Prints the last lines and the summary, writes the report and the recording, checks a
    /// replay against its recording. Answers the process's exit code.
    int Finish();

    const std::vector<RunResult>& Results() const { return results; }
    const GameEventLog& Events() const { return *events; }

private:
    void Do(const PlayerInput& input);
    void StartPlannedRun();
    /// Replaying: lets the main thread run the handed-over actions due by this frame, no more.
    void HandOver();
    void Report(const RunResult& result);
    std::string PlayerName() const;
    int CheckReplay() const;
    /// The bot is still in the garage after a win: the plan waits for it.
    bool Shopping() const;

    AutoplayOptions options;
    std::optional<ReplayFile> replay;
    /// Recording or replaying: the whole event log and the inputs are kept for the file or the
    /// comparison; otherwise only the running run's lines are.
    bool keepsEverything = false;
    std::shared_ptr<GameEventLog> events;
    RunObserver observer;
    std::optional<AutoplayBot> bot;
    ReplayFile recording;
    std::size_t replayCursor = 0;
    /// The main thread's handed-over actions run before the session began, and, replaying, the
    /// recording's that are due so far.
    std::uint64_t handoverBase = 0;
    std::size_t handoverCursor = 0;
    std::chrono::steady_clock::duration handoverWait = std::chrono::seconds(2);
    /// Ticks done.
    int frame = 0;
    std::vector<RunResult> results;
    bool headerPrinted = false;
    // The plan: its runs in all (levels × runs each), the next to start, frames until it may.
    std::uint64_t plannedRuns = 0;
    std::uint64_t nextRun = 0;
    int pause = 0;
    /// The game never came up: nothing more will happen.
    bool stalled = false;
    std::chrono::steady_clock::time_point wallStart;
};
