#pragma once
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

/// The OpenGL 3.3 core back end, drawing with the current window's context. None, with the reason
/// in `error`, when the context lacks what it needs.
std::unique_ptr<RenderBackend> MakeGlBackend(std::string& error);

} // namespace engine
