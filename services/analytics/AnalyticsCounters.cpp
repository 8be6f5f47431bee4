// Play time and retention: the stored counters, the wall clock they are measured on, and the
// milestones reported once per installation.
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "framework/persistence/Settings.h"
#include "kit/time/TimeUtils.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsState.h"
#include "services/analytics/sdk/SocialSdk.h"

using analytics_detail::State;

namespace {

// Remainder that is never negative for a positive divisor. C++ division rounds toward zero, so -1
// % 86400 is -1, while this gives 86399, the last second of the day before.
std::int64_t FloorMod(std::int64_t value, std::int64_t divisor)
{
    std::int64_t rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

// "2024-05-01 13:45:07" for local ticks (days from civil, after H. Hinnant).
std::string LocalDateTime(std::int64_t ticks)
{
    // Subtracting the floored remainder first makes the division exact, so times before the epoch
    // round down to the earlier second, and on the next line to the earlier day.
    std::int64_t seconds = (ticks - FloorMod(ticks, TimeUtils::TicksPerSecond)) / TimeUtils::TicksPerSecond;
    std::int64_t days = (seconds - FloorMod(seconds, 86400)) / 86400;
    std::int64_t daySeconds = FloorMod(seconds, 86400);
    // Moves day 0 from 1970-01-01 to 0000-03-01. Years then start in March, which puts the leap
    // day last and keeps it out of the month arithmetic.
    std::int64_t z = days + 719468;
    // An era is 400 years, or 146097 days. Day 0 gives z = 719468, era 4 and day 135080 within
    // that era.
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. Continuing with day 0: year 369 of the era,
    // then day 306 counted from March 1.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    // Months count from March here, so mp 10 is January. Day 0 ends as day 1, month 1, and January
    // and February belong to the next calendar year: 369 + 1600 + 1 = 1970.
    std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return engine::Format("{0:0000}-{1:00}-{2:00} {3:00}:{4:00}:{5:00}", year, month, day, daySeconds / 3600,
                          daySeconds / 60 % 60, daySeconds % 60);
}

// Sends the event and answers whether it reached the social SDK: a milestone counts as reported
// only then, so one that comes due while the SDK is still starting is sent at a later check
// instead of being marked done and lost.
bool SendMilestone(const std::string& name)
{
    // Readiness is read before the event is sent, so the answer describes the state in which the
    // send began.
    bool delivered = Analytics::FacebookReady();
    Analytics::LogEvent(name);
    return delivered;
}

} // namespace

float Analytics::TimePlayedSeconds()
{
    // An empty optional means "not read yet", which a stored 0 could not express. The three other
    // counters are cached the same way.
    auto& cached = State().timePlayedSeconds;
    if (!cached) cached = engine::Prefs::GetFloat(TimePlayedKey, 0.0f);
    return *cached;
}

void Analytics::SetTimePlayedSeconds(float seconds)
{
    // Cache and stored value change together; writing the preference alone would leave the getter
    // returning the old number.
    State().timePlayedSeconds = seconds;
    engine::Prefs::SetFloat(TimePlayedKey, seconds);
}

std::int64_t Analytics::InstallTimeTicks()
{
    auto& cached = State().installTimeTicks;
    if (!cached) cached = Tandem::Settings::PrefsGetLong(InstallTimeKey, 0);
    return *cached;
}

void Analytics::SetInstallTimeTicks(std::int64_t ticks)
{
    State().installTimeTicks = ticks;
    Tandem::Settings::PrefsSetLong(InstallTimeKey, ticks);
}

int Analytics::DaysRetainedReported()
{
    auto& cached = State().daysRetainedReported;
    if (!cached) cached = engine::Prefs::GetInt(DaysRetainedReportedKey, 0);
    return *cached;
}

void Analytics::SetDaysRetainedReported(int bits)
{
    State().daysRetainedReported = bits;
    engine::Prefs::SetInt(DaysRetainedReportedKey, bits);
}

int Analytics::TimePlayedReported()
{
    auto& cached = State().timePlayedReported;
    if (!cached) cached = engine::Prefs::GetInt(TimePlayedReportedKey, 0);
    return *cached;
}

void Analytics::SetTimePlayedReported(int bits)
{
    State().timePlayedReported = bits;
    engine::Prefs::SetInt(TimePlayedReportedKey, bits);
}

float Analytics::DaysSinceInstall()
{
    std::int64_t install = InstallTimeTicks();
    // Zero is the default for a missing install time. Without this check the age would be measured
    // from tick 0 and come out as many years.
    if (install < 1) return 0.0f;
    // The subtraction is done on integers, before the conversion to float, so the large tick
    // values lose no precision first.
    return static_cast<float>(CurrentTicks() - install) / static_cast<float>(TicksPerDay);
}

// Replaces the time source for everything measured here; a null clock brings back TimeUtils.
void Analytics::SetClock(Clock ticks) { State().clock = ticks; }

std::int64_t Analytics::CurrentTicks()
{
    Clock clock = State().clock;
    return clock ? clock() : TimeUtils::CurrentTicks();
}

double Analytics::CurrentSeconds() { return static_cast<double>(CurrentTicks()) / TimeUtils::TicksPerSecond; }

void Analytics::OnApplicationPause()
{
    auto& state = State();
    // The resume time is 0 until the first resume, so a pause that comes earlier has no session to
    // measure and adds nothing.
    if (!(state.lastResumeSeconds > 1.0)) return;
    float session = static_cast<float>(CurrentSeconds() - state.lastResumeSeconds);
    if (session < 0.0f) {
        // The device clock was set back during the session: a negative length would take play
        // time away, so this session counts nothing.
        engine::Log::Warning(engine::Format(
            "Analytics.OnApplicationPause: the clock went back {0} seconds; no play time added", -session));
        session = 0.0f;
    }
    SetTimePlayedSeconds(TimePlayedSeconds() + session);
    engine::Log::Info(
        engine::Format("Application active for {0} seconds. Accumulative time play {1}", session, TimePlayedSeconds()));
    // The total is saved before the milestones are checked, and it is passed in minutes: 600
    // seconds arrive as 10.
    ReportPlayTimeMilestones(TimePlayedSeconds() / 60.0f);
}

void Analytics::OnApplicationResume()
{
    auto& state = State();
    std::int64_t ticks = CurrentTicks();
    // Must precede DaysSinceInstall, which answers 0 without an install time. The time is rounded
    // down to the start of the day, so days change at midnight: installed at 22:00 and resumed at
    // 01:00 counts as day 1.
    if (InstallTimeTicks() < 1) SetInstallTimeTicks(ticks - FloorMod(ticks, TicksPerDay));
    float days = DaysSinceInstall();
    engine::Log::Info(engine::Format("Application resume at {0}, Days since install {1}", LocalDateTime(ticks), days));
    // Starts the session that the next OnApplicationPause measures.
    state.lastResumeSeconds = static_cast<double>(ticks) / TimeUtils::TicksPerSecond;
    ReportRetentionMilestones(days);
    if (SocialSdk::IsInitialized()) {
        engine::Log::Info("App resumed, Facebook will activate!");
        SocialSdk::ActivateApp();
    }
}

void Analytics::ReportPlayTimeMilestones(float minutes)
{
    int bits = TimePlayedReported();
    for (int i = 0; i < static_cast<int>(TimePlayedEventMinutes.size()); ++i) {
        // Bit i stands for entry i of the table, and the bits are stored. Reordering the table or
        // inserting into it would therefore attach old marks to other milestones; new entries
        // belong at the end, within the width of an int.
        if (bits & (1 << i)) continue;
        // The threshold is tested first, so nothing is sent early. A milestone passed earlier but
        // not delivered still qualifies at the next pause.
        if (minutes >= static_cast<float>(TimePlayedEventMinutes[i]) &&
            SendMilestone("Played " + std::to_string(TimePlayedEventMinutes[i]) + " mins"))
            bits |= 1 << i;
    }
    SetTimePlayedReported(bits);
}

void Analytics::ReportRetentionMilestones(float days)
{
    int bits = DaysRetainedReported();
    for (int i = 0; i < static_cast<int>(DaysRetainedEvents.size()); ++i) {
        if (bits & (1 << i)) continue;
        float day = static_cast<float>(DaysRetainedEvents[i]);
        // The window is one day long: day 3 is due from 3.0 up to but not including 4.0. Unlike
        // play time, a day without a delivered event is not made up later.
        if (day <= days && days < day + 1.0f &&
            SendMilestone("Day " + std::to_string(DaysRetainedEvents[i]) + " retained"))
            bits |= 1 << i;
    }
    SetDaysRetainedReported(bits);
}
