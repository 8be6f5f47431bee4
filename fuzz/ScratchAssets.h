#pragma once
// A private copy of the game's assets for a fuzzer, so an input can name real assets and replaces
// none of them, with a headless engine over it. Removed when the fuzzer exits.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace fuzzsupport {

struct ScratchAssets {
    std::string folder;
    engine::ScopedLogCapture quiet;
    std::unique_ptr<engine::Engine> engine;

    /// `tag` names the copy ("lanedash-fuzz-<tag>-<pid>" in the temporary folder).
    explicit ScratchAssets(const std::string& tag)
    {
        namespace fs = std::filesystem;
        folder = (fs::temp_directory_path() / ("lanedash-fuzz-" + tag + "-" + std::to_string(::getpid()))).string();
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::copy(engine::Application::ResourcesDirectory(), folder, fs::copy_options::recursive, ec);
        if (ec) {
            std::fprintf(stderr, "cannot copy the assets to %s: %s\n", folder.c_str(), ec.message().c_str());
            std::exit(1);
        }
        engine::Application::SetResourcesDirectory(folder);
        engine::Application::SetHeadless(true);
        engine = std::make_unique<engine::Engine>();
    }
    ~ScratchAssets()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;
};

} // namespace fuzzsupport
