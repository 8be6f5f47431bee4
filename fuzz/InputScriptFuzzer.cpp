// The headless input script (--input): any text parses or names its bad item, and a parsed script
// gives downs and ups at finite times in order, every down followed by its up on the same finger.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ScriptParseResult parsed = engine::ScriptedInput::Parse(text);
    if (!parsed.script) {
        if (parsed.error.empty()) std::abort();
        return 0;
    }
    std::map<int, bool> held;
    double last = 0.0;
    for (const engine::ScriptedInput::Step& step : parsed.script->Steps()) {
        if (!std::isfinite(step.at) || step.at < last) std::abort();
        last = step.at;
        bool down = step.phase == engine::ScriptedInput::Step::Phase::Down;
        if (held[step.finger] == down) std::abort();
        held[step.finger] = down;
    }
    for (const auto& [finger, isHeld] : held)
        if (isHeld) std::abort();
    return 0;
}
