#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderTexture.h"

/// Grabs what the cameras show into an off-screen image and saves it as PNG in the app's document
/// directory. A developer tool, called by hand.
class ScreenCapture {
public:
    /// The last capture read back (RGB, rows bottom first), the screen's size.
    static inline std::vector<std::uint8_t> texture;
    /// Where the cameras render; made at the screen's size (16-bit depth), again when it changes.
    static inline engine::RenderTexturePtr renderTexture;
    /// A capture waits to be saved.
    static inline bool fileNotSaved = false;

    /// Renders every camera, in render order, into `renderTexture` (each camera's own target is
    /// restored). False, with an error, when there is nothing to render with (headless).
    static bool Capture();
    /// Writes the last capture as PNG to FileUtils.GetDocumentPath(filename), the name made safe
    /// first, and answers the path in `imagePath`. False when nothing was captured, the capture was
    /// saved already, or the file cannot be written ("Exception " and the reason in the log).
    static bool Save(const std::string& filename, std::string& imagePath);
};
