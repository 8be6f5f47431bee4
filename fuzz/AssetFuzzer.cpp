// Assets: any JSON text, read as a configuration asset, a template and a scene through the
// reflection codec into the game's registered types, either loads or fails with an error that
// names the file; nothing throws past the loader and nothing crashes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/AssetLoading.h"
#include "engine/resources/Resources.h"
#include "fuzz/ScratchAssets.h"

namespace {

namespace fs = std::filesystem;

const char* const Name = "Fuzz/Input";

// A private copy of the game's assets, so the input can refer to real ones and replaces nothing.
struct Setup : fuzzsupport::ScratchAssets {
    std::string input;

    Setup() : ScratchAssets("assets")
    {
        std::filesystem::create_directories(std::filesystem::path(folder) / "Fuzz");
        input = folder + "/" + Name + ".json";
    }
};

void Expect(bool loaded, const std::string& error)
{
    if (!loaded && error.find("Fuzz/Input") == std::string::npos) {
        std::fprintf(stderr, "an asset error does not name the file: %s\n", error.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    std::ofstream(setup.input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    for (bool scene : {false, true}) {
        engine::Resources::ClearCache();
        std::string error;
        Expect(engine::AssetLoading::LoadTemplate(Name, scene, error) != nullptr, error);
    }
    engine::Resources::ClearCache();
    std::string error;
    Expect(engine::AssetLoading::LoadConfig(Name, nullptr, error).asset != nullptr, error);
    setup.quiet.Sink().Clear();
    return 0;
}
