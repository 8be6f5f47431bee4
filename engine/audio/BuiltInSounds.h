#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// The game's sounds, synthesised: "tap" and "click" (short UI ticks), "coin" (a two-note blip),
/// "pass" (a rising chirp), "nearmiss" (a whoosh of filtered noise), "crash" (a noise burst over a
/// low thump), "siren" (a rising and falling warning tone, loopable), "win" (a rising arpeggio),
/// "lose" (a falling glide) and "music" (a short loopable tune).
std::vector<std::shared_ptr<const AudioClip>> BuiltInSounds();

} // namespace engine
