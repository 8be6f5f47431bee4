/*
 * Capture renders the cameras into a shared render target, and Save later reads it back and
 * encodes it. The two are tied by fileNotSaved, so Save needs a successful Capture before it.
 */
#include "tools/capture/ScreenCapture.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "bridge/native/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "tools/capture/CaptureFiles.h"

bool ScreenCapture::Capture()
{
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    if (!renderTexture || renderTexture->Width() != width || renderTexture->Height() != height)
        renderTexture = std::make_shared<engine::RenderTexture>(width, height, 16);
    if (!engine::ScreenCapture::RenderCameras(renderTexture)) return false;
    fileNotSaved = true;
    return true;
}

bool ScreenCapture::Save(const std::string& filename, std::string& imagePath)
{
    // The path is filled in first, so the caller gets it even when Save returns false.
    imagePath = FileUtils::GetDocumentPath(CaptureFiles::SafeFileName(filename));
    if (!renderTexture || !fileNotSaved) return false;
    // Cleared before the readback: each capture gives one attempt at saving, and after a failure
    // Capture has to run again.
    fileNotSaved = false;
    if (!renderTexture->ReadPixels(texture)) return false;
    const std::vector<std::uint8_t> png =
        engine::EncodePng(texture.data(), renderTexture->Width(), renderTexture->Height(), 3);
    std::ofstream file(imagePath, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!file) {
        engine::Log::Error("Exception " + imagePath + ": " + std::strerror(errno));
        return false;
    }
    return true;
}
