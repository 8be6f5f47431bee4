#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Chain steps there are clips for: "chain1" to "chain8".
constexpr int ChainSteps = 8;

/// The game's sounds, synthesised when each is first needed: "tap" and "click" (short UI ticks), "coin" (a two-note
/// blip), "pass" (a rising chirp), "nearmiss" (a rushing whoosh under a rising whistle), "chain1" to "chain8" (a ding a
/// step higher for each further car of a chain), "tick" (a wood block), "crash" (a noise burst over a low thump),
/// "siren" (a rising and falling warning tone, loopable), "win" (a rising arpeggio), "lose" (a falling glide) and
/// "music" (a short loopable tune). Every clip but the siren and the music peaks at the same level; the player of a
/// clip sets how loud it is.
std::vector<std::shared_ptr<const AudioClip>> BuiltInSounds();

} // namespace engine
