#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

struct ScriptParseResult;

/// Taps and holds at given clock times, for headless runs; the input system turns them into the same
/// finger events a player's touches give.
///
/// Command-line text, items separated by commas (spaces around an item are ignored):
///   tap@T            a tap at T seconds
///   tap@T@XxY        a tap at screen pixel (X, Y), origin bottom left
///   hold@T:D         a finger held from T for D seconds
///   hold@T:D@XxY     the same at (X, Y)
/// T counts seconds of real time since start (virtual in headless runs), T >= 0 and D > 0; without a
/// position the finger goes to the centre of the screen. An empty text is an empty script.
/// Example: "tap@1.5,hold@3:0.8,tap@4.2@360x640".
class ScriptedInput {
public:
    /// One touch of the script; a tap is held for no time (it comes up the frame after it went down).
    struct Touch {
        double at = 0.0;
        double duration = 0.0;
        std::optional<Vector2> position; // none: the screen centre
    };
    /// One finger change, as fed to the input system.
    struct Step {
        enum class Phase { Down, Up };
        double at = 0.0;
        Phase phase = Phase::Down;
        int finger = 0;
        std::optional<Vector2> position; // a down without one goes to the centre; an up stays put
    };

    ScriptedInput& Tap(double at, std::optional<Vector2> position = std::nullopt);
    ScriptedInput& Hold(double at, double duration, std::optional<Vector2> position = std::nullopt);

    const std::vector<Touch>& Touches() const { return touches; }
    bool Empty() const { return touches.empty(); }

    /// Downs and ups in time order. Touches use finger 0, as a player with one finger would; a touch
    /// that starts while an earlier one is still held takes the lowest free finger instead.
    std::vector<Step> Steps() const;

    static ScriptParseResult Parse(std::string_view text);

private:
    std::vector<Touch> touches;
};

struct ScriptParseResult {
    std::optional<ScriptedInput> script; // none when the text is bad
    std::string error;                   // names the bad item
};

} // namespace engine
