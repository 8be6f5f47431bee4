/*
 * Plays the game frame by frame from a replay file, a plan of levels and seeds, a bot or the app's
 * own input, and reports how the runs went. Before a tick the due inputs are performed; after it
 * the session notes the fingers, updates the event log and then the observer, which tells when a
 * run has ended. The frame counter stamps inputs, events and handed-over actions alike, so the two
 * calls must come in pairs, one pair a tick. Finish comes last and turns the results into a
 * summary, files and an exit code.
 */
#include "tools/autoplay/AutoplaySession.h"

#include <cstdio>
#include <fstream>
#include <thread>

#include "bridge/config/GlobalConfig.h"
#include "bridge/exec/MainThreadExecutor.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/session/GameController.h"
#include "game/session/GamePrefs.h"
#include "game/session/Garage.h"
#include "game/session/LevelReward.h"
#include "tools/autoplay/ReplayClock.h"
#include "tools/autoplay/RunReport.h"

namespace {

double ClockSeconds() { return engine::Time::RealtimeSinceStartup(); }

bool GameReady()
{
    GameController* game = GameController::Current();
    return game && game->activeRoot;
}

} // namespace

// Members are set up in the order the header declares them, so keepsEverything can read the
// options and replay already moved in, and the observer gets an existing log.
AutoplaySession::AutoplaySession(AutoplayOptions opts, std::optional<ReplayFile> file)
    : options(std::move(opts)), replay(std::move(file)), keepsEverything(replay.has_value() || !options.record.empty()),
      events(std::make_shared<GameEventLog>()), observer(*events), wallStart(std::chrono::steady_clock::now())
{
    engine::Log::AddSink(events);
    if (!keepsEverything) events->LeaveOutDigests();
    handoverBase = MainThreadExecutor::RunCount();
    if (replay) {
        // The replay starts from the stored progress the recording started from.
        GamePrefs::SetLastFinishedLevel(replay->lastFinishedLevel);
        GamePrefs::SetLastPlayedLevel(replay->lastPlayedLevel);
        GamePrefs::SetCoin(replay->coins);
        GamePrefs::SetPowerupCounted(replay->powerupCounted);
        GamePrefs::SetProgressInt(Garage::GARAGE_OWNED, replay->garageOwned);
        Garage::LeadForThisRun(replay->leadModel);
        LevelReward::EarnWithoutStoring(replay->garage);
        observer.SetPlayer(replay->player, replay->seed.value_or(0));
        if (replay->planned) observer.Follow(false, true);
        if (replay->handovers) MainThreadExecutor::LimitRuns(handoverBase);
        return;
    }
    if (options.bot)
        bot.emplace(*options.bot, options.secondChance,
                    options.Planned() ? AutoplayBot::Screens::Planned : AutoplayBot::Screens::AsPlayer, options.garage);
    LevelReward::EarnWithoutStoring(options.garage);
    observer.SetPlayer(PlayerName(), options.seed);
    if (options.Planned()) {
        observer.Follow(false, true);
        // Both end levels count: levels 3 to 5 with 4 runs each make 12 runs.
        plannedRuns = static_cast<std::uint64_t>(*options.lastLevel - *options.firstLevel + 1) *
                      static_cast<std::uint64_t>(options.runs);
    }
    // Progress and coins are read before the first frame, because a replay puts these values back
    // before its own first frame.
    recording.seed = options.seed;
    recording.level = options.level;
    recording.player = PlayerName();
    recording.planned = options.Planned();
    recording.lastFinishedLevel = GamePrefs::LastFinishedLevel();
    recording.lastPlayedLevel = GamePrefs::LastPlayedLevel();
    recording.coins = GamePrefs::Coin();
    recording.powerupCounted = GamePrefs::PowerupCounted();
    recording.leadModel = Garage::Chosen();
    recording.garageOwned = GamePrefs::ProgressInt(Garage::GARAGE_OWNED, 1);
    recording.garage = options.garage;
    // A window's threads answer in real time, so its recording keeps the frames they were heard
    // in; headless they answer before the first frame, and the file stays as it always was.
    if (!options.headless) recording.handovers.emplace();
}

AutoplaySession::~AutoplaySession()
{
    engine::Log::RemoveSink(events);
    // The limit is held by the executor, not the session, and would outlast it.
    if (replay && replay->handovers) MainThreadExecutor::LimitRuns(std::nullopt);
}

// The constructor may ask for the name only once the bot is made, or a bot's runs would be listed
// under "player".
std::string AutoplaySession::PlayerName() const
{
    if (replay) return replay->player;
    return bot ? bot->Name() : "player";
}

std::unique_ptr<engine::Clock> AutoplaySession::ReplayFrameClock()
{
    if (!replay) return nullptr;
    return std::make_unique<ReplayClock>(std::move(replay->frameTimes));
}

std::optional<int> AutoplaySession::FrameLimit() const
{
    if (replay) return replay->frames;
    return std::nullopt;
}

bool AutoplaySession::RunsToTheEnd() const
{
    // A given frame limit takes away the bot's own end, here and in Finished; a plan keeps its end
    // either way.
    return !replay && (options.Planned() || (bot && !options.frameLimitGiven));
}

void AutoplaySession::BeforeFrame()
{
    events->SetFrame(frame);
    if (frame == 0) {
        auto config = GlobalConfig::Instance();
        if (replay && config)
            config->controlType =
                replay->controlType == "Hold" ? GlobalConfig::ControlType::Hold : GlobalConfig::ControlType::Tap;
        recording.controlType = GlobalConfig::Values()->controlType == GlobalConfig::ControlType::Hold ? "Hold" : "Tap";
    }
    if (replay) {
        HandOver();
        // The cursor only moves forward, so inputs must be in frame order. With inputs at frames
        // 4, 4 and 9, frame 4 performs the first two and leaves the third waiting.
        for (; replayCursor < replay->inputs.size() && replay->inputs[replayCursor].frame <= frame; ++replayCursor) {
            const PlayerInput& input = replay->inputs[replayCursor];
            if (input.kind == PlayerInput::Kind::Play) {
                observer.SetPlayer(replay->player, input.seed);
                observer.Follow(true, replay->planned);
            }
            input.Perform();
        }
        return;
    }
    if (options.Planned() && !observer.Running() && nextRun < plannedRuns && pause == 0 && GameReady() && !Shopping())
        StartPlannedRun();
    // Between planned runs the bot only has the garage to see to.
    if (bot && (!options.Planned() || observer.Running() || options.garage))
        if (auto kind = bot->Decide()) Do({.frame = frame, .kind = *kind});
}

void AutoplaySession::HandOver()
{
    if (!replay->handovers) return;
    const std::vector<int>& due = *replay->handovers;
    while (handoverCursor < due.size() && due[handoverCursor] <= frame) ++handoverCursor;
    // The base keeps actions from before the session out of the count: with 5 of those and due
    // frames 0, 0 and 3, the limit is 7 up to frame 2 and 8 from frame 3.
    const std::uint64_t limit = handoverBase + handoverCursor;
    MainThreadExecutor::LimitRuns(limit);
    // An action this frame ran when recorded may still be on its way from its thread (a headless
    // replay's services answer at once, but on a thread): it is waited for, within a budget for the
    // whole replay. A replay whose threads answer differently (other ad settings than the
    // recording's) spends it once and then runs on without waiting.
    while (MainThreadExecutor::RunCount() < limit && MainThreadExecutor::PendingCount() == 0 &&
           handoverWait > std::chrono::steady_clock::duration::zero()) {
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        handoverWait -= std::chrono::steady_clock::now() - start;
    }
}

void AutoplaySession::StartPlannedRun()
{
    // The plan is worked out run by run, so one of any size starts at once.
    const auto runs = static_cast<std::uint64_t>(options.runs);
    // All runs of a level come before the next level, and the seeds start over with each. From
    // level 3 and seed 10 with 2 runs each, a nextRun of 3 gives level 4 and seed 11. The divisor
    // can't be 0 here, since plannedRuns would then be 0 too and no run would start.
    const int level = *options.firstLevel + static_cast<int>(nextRun / runs);
    const std::uint64_t seed = options.seed + nextRun % runs;
    ++nextRun;
    observer.SetPlayer(PlayerName(), seed);
    observer.Follow(true, true);
    Do({.frame = frame, .kind = PlayerInput::Kind::Play, .level = level, .seed = seed});
}

// Plan and bot both act through here, so what they perform is also what gets recorded. A replay
// performs its inputs directly and adds nothing.
void AutoplaySession::Do(const PlayerInput& input)
{
    input.Perform();
    if (keepsEverything) recording.inputs.push_back(input);
}

void AutoplaySession::AfterFrame(double frameSeconds)
{
    if (!replay && !options.record.empty()) {
        if (!options.headless) recording.frameTimes.push_back(frameSeconds);
        // The list gets one entry per action, so its size is the number already noted: with 3
        // noted and 5 run by now, this frame is added twice.
        if (recording.handovers)
            for (std::uint64_t ran = MainThreadExecutor::RunCount() - handoverBase; recording.handovers->size() < ran;)
                recording.handovers->push_back(frame);
        // What the window (or the --input script) gave this frame, to be fed in again by a replay.
        if (auto* input = engine::InputSystem::Current()) {
            // Fingers are read after the tick but carry its frame number, so a replay performs
            // them before the same tick. One that rests in place adds nothing.
            for (const engine::Finger& finger : input->Fingers()) {
                PlayerInput change{.frame = frame, .finger = finger.index, .position = finger.screenPosition};
                if (finger.down)
                    change.kind = PlayerInput::Kind::FingerDown;
                else if (finger.up)
                    change.kind = PlayerInput::Kind::FingerUp;
                else if (finger.set && !(finger.screenPosition == finger.lastScreenPosition))
                    change.kind = PlayerInput::Kind::FingerMove;
                else
                    continue;
                recording.inputs.push_back(change);
            }
            if (input->BackPressed()) recording.inputs.push_back({.frame = frame, .kind = PlayerInput::Kind::Back});
        }
    }
    // The log takes in the tick before the observer, which was given that same log, is asked about
    // it.
    events->AfterFrame(frame, GameController::Current());
    const double now = ClockSeconds();
    // A run under way or a single result shows that the game did come up, so only a start without
    // either can stall.
    if (!stalled && !replay && results.empty() && !observer.Running() && !GameReady() && now > MaxStartSeconds) {
        std::fprintf(stderr, "autoplay: no level came up in %.0f s; is the game scene broken? (see the log)\n",
                     MaxStartSeconds);
        stalled = true;
    }
    if (auto ended = observer.AfterFrame(now)) {
        Report(*ended);
        // A run that ends in frame 100 sets the pause to 45, frames 101 to 145 count it down, and
        // frame 146 is the first that may start another.
        pause = PauseFrames;
    } else if (observer.Running() && observer.Elapsed(now) > MaxRunSeconds) {
        Report(observer.Abandon("timeout", now));
        pause = PauseFrames;
    } else if (pause > 0) {
        --pause;
    }
    ++frame;
}

bool AutoplaySession::Shopping() const { return bot && bot->Shopping(); }

bool AutoplaySession::Finished() const
{
    if (stalled) return true;
    if (replay) return frame >= replay->frames;
    // The last run counts as started well before it is over, so the session also waits for its
    // end, the pause and the garage.
    if (options.Planned()) return nextRun >= plannedRuns && !observer.Running() && pause == 0 && !Shopping();
    if (bot && !options.frameLimitGiven) return static_cast<int>(results.size()) >= options.runs;
    return false;
}

void AutoplaySession::Report(const RunResult& result)
{
    results.push_back(result);
    std::string line = RunReport::Line(result);
    // The run's lines are counted: what came before the next run is no longer needed.
    if (!keepsEverything) events->ForgetSoFar();
    if (options.printRuns) {
        if (!headerPrinted) std::printf("%s\n", RunReport::Header().c_str());
        headerPrinted = true;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    if (keepsEverything) recording.results.push_back(std::move(line));
}

int AutoplaySession::Finish()
{
    if (observer.Running()) Report(observer.Abandon("unfinished", ClockSeconds()));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (bot || options.Planned()) std::printf("%s\n", RunReport::Summary(results, wall).c_str());
    int code = stalled ? 1 : 0;
    if (!options.report.empty()) {
        std::ofstream out(options.report, std::ios::trunc);
        RunReport::WriteCsv(out, results);
        // Closing writes out what is still buffered, so the check below catches a failed last
        // write as well as a file that never opened.
        out.close();
        if (!out) {
            std::fprintf(stderr, "--report: cannot write %s\n", options.report.c_str());
            code = 1;
        }
    }
    if (!options.record.empty() && !replay) {
        recording.frames = frame;
        recording.events = events->Entries();
        std::string error;
        if (recording.Save(options.record, error))
            std::printf("recorded: %s (%zu inputs, %d frames)\n", options.record.c_str(), recording.inputs.size(),
                        frame);
        else {
            std::fprintf(stderr, "--record: %s\n", error.c_str());
            code = 1;
        }
    }
    if (replay) code = CheckReplay();
    return code;
}

int AutoplaySession::CheckReplay() const
{
    const std::vector<GameEventLog::Entry> now = events->Entries();
    const std::vector<GameEventLog::Entry>& then = replay->events;
    // Going on to the longer list's end makes a missing or extra event count as a difference. With
    // 7 matching events now and 8 recorded, index 7 has only the recorded one, and "(nothing)"
    // stands for the other.
    for (std::size_t i = 0; i < std::max(now.size(), then.size()); ++i) {
        if (i < now.size() && i < then.size() && now[i] == then[i]) continue;
        const int at = i < then.size() ? then[i].frame : now[i].frame;
        if (i < now.size() && i < then.size() && now[i].text == then[i].text) {
            // The same line, only sooner or later: say when, or the two would read alike.
            std::printf("replay: differs from the recording at frame %d: \"%s\" came at frame %d\n", at,
                        then[i].text.c_str(), now[i].frame);
            return 3;
        }
        std::printf("replay: differs from the recording at frame %d: expected \"%s\", got \"%s\"\n", at,
                    i < then.size() ? then[i].text.c_str() : "(nothing)",
                    i < now.size() ? now[i].text.c_str() : "(nothing)");
        return 3;
    }
    std::printf("replay: same as the recording (%zu events over %d frames)\n", now.size(), frame);
    return 0;
}
