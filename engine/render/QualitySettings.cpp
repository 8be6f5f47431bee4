/*
 * Keeps the current quality values in one process-wide state and exposes them through static calls
 * and reflection. Choosing a level copies its row of the table into that state and sends the
 * shadow distance to RenderSettings, which alone holds it. The single-value setters leave the
 * level index as it is, so the name can stay "High" after its values were changed.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

struct Level {
    int vSync;
    int antiAliasing;
    bool shadows;
    float shadowDistance;
};

// Low trades shadows for speed on software drivers; High is what the game is tuned for.
const Level levels[] = {{0, 0, false, 20.0f}, {1, 2, true, 40.0f}, {1, 4, true, 60.0f}};

// The defaults equal the table's row 2 and must be kept in step with it. Shadow distance is not
// among them, so the table's 60 reaches RenderSettings only once a level is set.
struct State {
    int level = 2;
    int vSync = 1;
    int antiAliasing = 4;
    bool shadows = true;
};

// A function-local static is built on first use, so calls made during static initialisation find
// it ready.
State& Current()
{
    static State state;
    return state;
}

} // namespace

const std::vector<std::string>& QualitySettings::Names()
{
    static const std::vector<std::string> names{"Low", "Medium", "High"};
    return names;
}

int QualitySettings::GetQualityLevel() { return Current().level; }

void QualitySettings::SetQualityLevel(int level)
{
    State& state = Current();
    // Clamped by the number of names, so `levels` needs a row for each name, in the same order: 7
    // becomes 2 and -1 becomes 0.
    state.level = std::clamp(level, 0, static_cast<int>(Names().size()) - 1);
    const Level& chosen = levels[state.level];
    state.vSync = chosen.vSync;
    state.antiAliasing = chosen.antiAliasing;
    state.shadows = chosen.shadows;
    RenderSettings::SetShadowDistance(chosen.shadowDistance);
}

// The index needs no check here, as SetQualityLevel is its only writer and clamps it.
std::string QualitySettings::CurrentName() { return Names()[static_cast<std::size_t>(Current().level)]; }
int QualitySettings::VSyncCount() { return Current().vSync; }
void QualitySettings::SetVSyncCount(int value) { Current().vSync = std::clamp(value, 0, 4); }
int QualitySettings::AntiAliasing() { return Current().antiAliasing; }
void QualitySettings::SetAntiAliasing(int value)
{
    // Only the counts a window can ask for; others round down to one of them.
    Current().antiAliasing = value >= 8 ? 8 : value >= 4 ? 4 : value >= 2 ? 2 : 0;
}
bool QualitySettings::Shadows() { return Current().shadows; }
void QualitySettings::SetShadows(bool value) { Current().shadows = value; }
float QualitySettings::ShadowDistance() { return RenderSettings::ShadowDistance(); }
void QualitySettings::SetShadowDistance(float value) { RenderSettings::SetShadowDistance(value); }
// Undoes single-value changes too, since setting a level rewrites every value, shadow distance
// included.
void QualitySettings::Reset() { SetQualityLevel(2); }

REFLECT_TYPE(QualitySettings)
{
    type.StaticProperty("Names", &QualitySettings::Names)
        .StaticProperty("QualityLevel", &QualitySettings::GetQualityLevel, &QualitySettings::SetQualityLevel)
        .StaticProperty("CurrentName", &QualitySettings::CurrentName)
        .StaticProperty("vSyncCount", &QualitySettings::VSyncCount, &QualitySettings::SetVSyncCount)
        .StaticProperty("antiAliasing", &QualitySettings::AntiAliasing, &QualitySettings::SetAntiAliasing)
        .StaticProperty("shadows", &QualitySettings::Shadows, &QualitySettings::SetShadows)
        .StaticProperty("shadowDistance", &QualitySettings::ShadowDistance, &QualitySettings::SetShadowDistance)
        .StaticMethod("GetQualityLevel", &QualitySettings::GetQualityLevel)
        .StaticMethod("SetQualityLevel", &QualitySettings::SetQualityLevel);
}

} // namespace engine
