#pragma once

namespace engine {

/// Registers the engine's scene types (Object, Component, GameObject, Transform) with the registry.
void RegisterEngineTypes();

} // namespace engine
