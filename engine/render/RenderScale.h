#pragma once
#include <array>
#include <optional>
#include <string>

namespace engine {

/// Keeps the frame inside its budget by changing the render scale: the mean work time of each
/// second of frames (WindowFrames of them, or fewer when their work adds up to a second) is
/// compared with the budget. Too slow: one step down (two when one would still be slow).
/// Room to spare even at the next step up: one step up, but only after three such seconds in a
/// row. A change is followed by a second that is not judged (the new size settles).
/// What a step costs is learned: it starts as the growth in pixels; after a single step up, the
/// first second judged at the new scale against the last one before it replaces it (a step down
/// teaches nothing). A step whose cost is more than its pixels (soft shadows turning on, say) is
/// then predicted as it measured, so a step up that failed is not tried again until the load has
/// fallen enough for it to fit: the picture changes rarely and never pumps back and forth.
class AutoRenderScale {
public:
    /// On a software driver the busiest levels need the lowest step to hold 60 fps on two cores.
    static constexpr float Lowest = 0.375f;
    static constexpr float Step = 0.125f;
    static constexpr int WindowFrames = 60;
    static constexpr double WindowSeconds = 1.0;

    explicit AutoRenderScale(double budgetSeconds, float start = 1.0f);
    float Scale() const { return scale; }
    /// The mean frame of the last second judged.
    double LastMean() const { return lastMean; }
    /// One frame's work (drawing included, waiting for the display left out). True when the scale
    /// changed.
    bool AddFrame(double seconds);

private:
    /// The step from `at` to the next one up.
    static int StepIndex(float at);
    /// How many times the frame's cost grows from `lower` to `higher`, one step apart.
    double StepCost(float lower, float higher) const;
    /// After a single step: what it cost, from the mean before it and `mean`, the first after.
    void Learn(double mean);

    double budget;
    float scale;
    /// Learned cost of each step up from Lowest (0: not measured yet, the pixels' share).
    std::array<double, 5> stepCost{};
    float learnFrom = 1.0f;
    double learnFromMean = 0.0;
    bool learning = false;
    double sum = 0.0;
    double lastMean = 0.0;
    int frames = 0;
    int roomyWindows = 0;
    bool settling = false;
};

/// The share of the window's size the 3D scene is drawn at (the UI stays at full size). The
/// process's choice, like the window: fixed (0.25 to 1, 1 by default) or automatic (0.375 to 1,
/// held to a target frame rate).
class RenderScale {
public:
    static constexpr float Lowest = 0.25f;

    /// The scale of the next frame.
    static float Current();
    static bool IsAuto();
    /// Clamped to 0.25..1.
    static void SetFixed(float scale);
    /// Starts at `start` (1 unless told) and follows the frame time from there, to hold the given rate.
    static void SetAuto(int targetFrameRate, float start = 1.0f);
    /// "auto" or a number from 0.25 to 1, as the command line and the stored setting give it:
    /// none for anything else. Auto is answered as 0.
    static std::optional<float> Parse(const std::string& text);
    /// Applies a parsed value (auto holds the given rate).
    static void Apply(float parsed, int targetFrameRate);
    /// The stored setting ("auto" or a number), read when the command line names no scale.
    static constexpr const char* SettingKey = "render_scale";
    /// Where the automatic scale last settled on this machine: a windowed run's automatic scale
    /// starts there, so a launch on a slow machine does not spend its first seconds stepping down.
    static constexpr const char* SettledKey = "render_scale_settled";
    /// A windowed run's choice: `commandLine` when given (already checked with Parse), else the
    /// stored setting, else auto. A bad stored value is a warning, and auto. Auto starts where it
    /// last settled (`SettledKey`; anything unreadable starts at 1).
    static void Choose(const std::string& commandLine, int targetFrameRate);
    /// The render system reports each frame's work time here.
    static void AddFrame(double seconds);
};

} // namespace engine
