/*
 * Turns a short command-line text into taps and holds, and those into a timed list of finger downs
 * and ups. Parse cuts the text at commas and passes each item to ParseItem, which checks it and
 * adds a touch through Tap or Hold, the same calls code can use directly. Steps then works on a
 * copy of the touches, giving each a finger and sorting the resulting changes by time. Bad text
 * comes back as an error message, not an exception.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/compat/Charconv.h"
#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The command line is outside input: keep what it can make us hold small.
constexpr std::size_t MaxTextLength = 65536;

constexpr const char* Grammar = "expected tap@SECONDS[@XxY] or hold@SECONDS:DURATION[@XxY]";

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Yields at least one part, even for empty text, so callers may read element 0 unchecked.
// Neighbouring or trailing separators give empty parts. The parts are views into the caller's
// characters and must not outlive them.
std::vector<std::string_view> Split(std::string_view s, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = s.find(separator);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

/// A finite decimal number using all of `s`.
std::optional<double> Number(std::string_view s)
{
    double value = 0.0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // Reaching `end` rules out trailing characters such as "1.5s"; the finite check is needed
    // because from_chars also accepts "inf" and "nan".
    if (s.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

/// Parses one item into `script`; returns the reason when it is bad.
std::optional<std::string> ParseItem(std::string_view item, ScriptedInput& script)
{
    if (item.empty()) return "the item is empty";
    const auto parts = Split(item, '@');
    const std::string_view kind = parts[0];
    if (kind != "tap" && kind != "hold") return "unknown action \"" + std::string(kind) + "\"";
    if (parts.size() < 2 || parts[1].empty()) return "the time is missing";
    if (parts.size() > 3) return "too many '@'";

    std::optional<Vector2> position;
    if (parts.size() == 3) {
        const auto xy = Split(parts[2], 'x');
        const auto x = xy.size() == 2 ? Number(xy[0]) : std::nullopt;
        const auto y = xy.size() == 2 ? Number(xy[1]) : std::nullopt;
        if (!x || !y) return "the position \"" + std::string(parts[2]) + "\" is not XxY";
        if (*x < 0.0 || *y < 0.0) return "the position is negative";
        position = Vector2(static_cast<float>(*x), static_cast<float>(*y));
    }

    const auto times = Split(parts[1], ':');
    const auto at = Number(times[0]);
    if (!at) return "the time \"" + std::string(times[0]) + "\" is not a number";
    if (*at < 0.0) return "the time is negative";
    if (kind == "tap") {
        if (times.size() != 1) return "a tap takes no duration";
        script.Tap(*at, position);
        return std::nullopt;
    }
    if (times.size() != 2) return "a hold needs a duration, as in hold@" + std::string(times[0]) + ":0.5";
    const auto duration = Number(times[1]);
    if (!duration) return "the duration \"" + std::string(times[1]) + "\" is not a number";
    if (*duration <= 0.0) return "the duration must be above 0";
    script.Hold(*at, *duration, position);
    return std::nullopt;
}

} // namespace

ScriptedInput& ScriptedInput::Tap(double at, std::optional<Vector2> position)
{
    touches.push_back({at, 0.0, position});
    return *this;
}

ScriptedInput& ScriptedInput::Hold(double at, double duration, std::optional<Vector2> position)
{
    // A negative duration becomes 0, so the up never comes before its down.
    touches.push_back({at, std::max(0.0, duration), position});
    return *this;
}

std::vector<ScriptedInput::Step> ScriptedInput::Steps() const
{
    std::vector<Touch> ordered = touches;
    // Stable, so touches with equal times keep the order they were added in, and the earlier one
    // gets the lower finger.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Touch& a, const Touch& b) { return a.at < b.at; });

    std::vector<double> busyUntil; // per finger, when its last touch ends
    std::vector<Step> steps;
    for (const Touch& touch : ordered) {
        // A finger is free only if its last touch ended strictly before this one starts. With
        // "hold@1:2,tap@2,tap@3", the hold keeps finger 0 until 3, the tap at 2 takes finger 1,
        // and the tap at 3 takes finger 1 again, as finger 0 ends exactly then.
        std::size_t finger = 0;
        while (finger < busyUntil.size() && !(busyUntil[finger] < touch.at)) ++finger;
        if (finger == busyUntil.size()) busyUntil.push_back(0.0);
        busyUntil[finger] = touch.at + touch.duration;
        const int index = static_cast<int>(finger);
        steps.push_back({touch.at, Step::Phase::Down, index, touch.position});
        steps.push_back({touch.at + touch.duration, Step::Phase::Up, index, std::nullopt});
    }
    // At one moment downs go first, so touches that start together show up together; a finger is
    // never freed and taken again at the same moment, so no down passes its own finger's up.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
        if (a.at != b.at) return a.at < b.at;
        return a.phase == Step::Phase::Down && b.phase == Step::Phase::Up;
    });
    return steps;
}

ScriptParseResult ScriptedInput::Parse(std::string_view text)
{
    if (text.size() > MaxTextLength)
        return {std::nullopt,
                "Scripted input: the text is longer than " + std::to_string(MaxTextLength) + " characters"};
    ScriptedInput script;
    // Blank text has to return here, as Split would hand on one empty item, which ParseItem
    // refuses; a trailing comma fails for that reason.
    if (Trim(text).empty()) return {script, ""};
    const auto items = Split(text, ',');
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view item = Trim(items[i]);
        if (auto reason = ParseItem(item, script))
            return {std::nullopt, "Scripted input: item " + std::to_string(i + 1) + " \"" + std::string(item) +
                                      "\": " + *reason + " (" + Grammar + ")"};
    }
    return {script, ""};
}

} // namespace engine
