#pragma once

namespace engine {

/// The engine's sandbox (`lanedash --demo`): a lit floor, a few boxes with shadows, a body falling
/// onto them, a button that changes a label, and a radial fill that runs round.
void BuildDemoScene();

} // namespace engine
