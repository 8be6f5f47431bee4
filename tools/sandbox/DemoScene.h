#pragma once

/// The engine's sandbox (`lanedash --demo`): a lit floor, a few boxes with shadows, a body falling
/// onto them, a button that changes a label, and a radial fill that runs round. A developer tool
/// over the engine alone, so it lives with the tools rather than in the engine it exercises.
void BuildDemoScene();
