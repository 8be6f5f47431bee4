#include "engine/render/RenderScale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Format.h"

namespace engine {
namespace {

// Step down when the mean frame passes this share of the budget; step up when the next step's
// predicted frame stays under the lower one.
constexpr double SlowShare = 0.92;
// At 60 frames a second the budget is 16.7 ms: above 15.3 ms is slow, and a step up needs a
// prediction below 12.5 ms. The gap between the two keeps the scale from swinging.
constexpr double RoomyShare = 0.75;
constexpr int RoomyWindowsToStepUp = 3;

struct State {
    float fixed = 1.0f;
    std::unique_ptr<AutoRenderScale> automatic;
};

State& Chosen()
{
    static State state;
    return state;
}

} // namespace

AutoRenderScale::AutoRenderScale(double budgetSeconds, float start)
    : budget(budgetSeconds), scale(std::clamp(start, Lowest, 1.0f))
{
}

int AutoRenderScale::StepIndex(float at)
{
    const int index = static_cast<int>(std::floor((at - Lowest) / Step + 1e-3f));
    return std::clamp(index, 0, static_cast<int>(std::tuple_size_v<decltype(stepCost)>) - 1);
}

double AutoRenderScale::StepCost(float lower, float higher) const
{
    const double learned = stepCost[static_cast<std::size_t>(StepIndex(lower))];
    return learned > 0.0 ? learned : (higher / lower) * (higher / lower);
}

void AutoRenderScale::Learn(double mean)
{
    if (!learning) return;
    learning = false;
    // Only a step up measures its step: it follows seconds of steady frames. A step down follows a
    // slow second, which may be a passing load, and the first second after it may still carry the
    // change (the driver builds programs again at the new size): read as the step's price, either
    // made the step look cheap, and the scale tried it again and again.
    if (scale < learnFrom) return;
    const float lower = learnFrom;
    const float higher = scale;
    if (!(learnFromMean > 0.0) || !(mean > 0.0)) return;
    // Within reason: a step never makes the frame cheaper, and more than four times its pixels'
    // share is a change of load, not of the step.
    const double pixels = (higher / lower) * (higher / lower);
    stepCost[static_cast<std::size_t>(StepIndex(lower))] = std::clamp(mean / learnFromMean, 1.0, pixels * 4.0);
}

bool AutoRenderScale::AddFrame(double seconds)
{
    sum += seconds;
    // Slow frames are judged by the second too, not only after WindowFrames of them.
    if (++frames < WindowFrames && sum < WindowSeconds) return false;
    const double mean = sum / frames;
    lastMean = mean;
    sum = 0.0;
    frames = 0;
    if (settling) {
        settling = false;
        return false;
    }
    // The first second judged after a single step tells what that step really costs.
    Learn(mean);
    const float before = scale;
    if (mean > budget * SlowShare) {
        roomyWindows = 0;
        // Far over budget: when one step down would still be slow, two steps.
        const float down = std::max(Lowest, scale - Step);
        const bool farOver = down > Lowest && down < scale && mean / StepCost(down, scale) > budget * SlowShare;
        scale = std::max(Lowest, scale - Step * (farOver ? 2.0f : 1.0f));
    } else {
        const float up = std::min(1.0f, scale + Step);
        const double predicted = up > scale ? mean * StepCost(scale, up) : mean;
        roomyWindows = up > scale && predicted < budget * RoomyShare ? roomyWindows + 1 : 0;
        if (roomyWindows >= RoomyWindowsToStepUp) {
            roomyWindows = 0;
            scale = up;
        }
    }
    settling = scale != before;
    // A single step is measured on both sides; two at once (far over) say little about either.
    learning = settling && std::abs(std::abs(scale - before) - Step) < 1e-4f;
    learnFrom = before;
    learnFromMean = mean;
    return settling;
}

float RenderScale::Current()
{
    const State& state = Chosen();
    return state.automatic ? state.automatic->Scale() : state.fixed;
}

bool RenderScale::IsAuto() { return Chosen().automatic != nullptr; }

void RenderScale::SetFixed(float scale)
{
    State& state = Chosen();
    // Current prefers the controller, so it must go for the fixed value to count.
    state.automatic.reset();
    state.fixed = std::clamp(std::isfinite(scale) ? scale : 1.0f, Lowest, 1.0f);
}

void RenderScale::SetAuto(int targetFrameRate, float start)
{
    // On a step: the steps' learned costs are kept per step.
    const float from = std::isfinite(start) ? std::clamp(start, AutoRenderScale::Lowest, 1.0f) : 1.0f;
    const float stepped = AutoRenderScale::Lowest +
                          AutoRenderScale::Step * std::round((from - AutoRenderScale::Lowest) / AutoRenderScale::Step);
    Chosen().automatic = std::make_unique<AutoRenderScale>(1.0 / std::max(1, targetFrameRate), stepped);
}

std::optional<float> RenderScale::Parse(const std::string& text)
{
    if (text == "auto") return 0.0f;
    if (text.empty() || text.size() > 16) return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // Only the word means auto: 0 (or a number too small for a float, like 1e-300) is out of range.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    if (value < Lowest || value > 1.0f) return std::nullopt;
    return value;
}

void RenderScale::Apply(float parsed, int targetFrameRate)
{
    if (parsed == 0.0f)
        SetAuto(targetFrameRate);
    else
        SetFixed(parsed);
}

void RenderScale::Choose(const std::string& commandLine, int targetFrameRate)
{
    if (!commandLine.empty()) {
        if (const std::optional<float> parsed = Parse(commandLine)) Apply(*parsed, targetFrameRate);
        return;
    }
    const std::string stored = Prefs::GetString(SettingKey, "auto");
    const std::optional<float> parsed = Parse(stored);
    if (!parsed)
        Log::Warning(std::string("Render: the setting ") + SettingKey + " should be auto or 0.25 to 1, not \"" +
                     stored.substr(0, 32) + "\"; using auto");
    const float chosen = parsed.value_or(0.0f);
    if (chosen == 0.0f)
        SetAuto(targetFrameRate, Prefs::GetFloat(SettledKey, 1.0f));
    else
        SetFixed(chosen);
}

void RenderScale::AddFrame(double seconds)
{
    AutoRenderScale* automatic = Chosen().automatic.get();
    if (automatic && automatic->AddFrame(seconds)) {
        Log::Info(Format("Render: automatic render scale now {0:f3} (frames took {1:f1} ms)", automatic->Scale(),
                         automatic->LastMean() * 1000.0));
        Prefs::SetFloat(SettledKey, automatic->Scale());
    }
}

} // namespace engine
