/*
 * Builds a render target's size and depth settings, and passes pixel reads to the current back
 * end.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"

namespace engine {

// Sizes below one are raised, so 0 by -5 becomes 1 by 1.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width(std::max(1, width)), height(std::max(1, height)), depthBits(depthBits)
{
}

bool RenderTexture::ReadPixels(std::vector<std::uint8_t>& rgb) const
{
    return RenderSystem::Backend().ReadPixels(this, rgb);
}

} // namespace engine
