// Level content: any JSON text read as a level either fails to load with an error naming the file,
// or is refused by the level limits naming a field, or builds and plays a few frames; nothing
// crashes, and a level the limits let through cannot hang the build (libFuzzer's timeout).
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
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/AssetLoading.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "fuzz/ScratchAssets.h"
#include "game/session/Level.h"
#include "game/session/LevelLimits.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapResources.h"
#include "game/world/PrefabResources.h"

namespace {

namespace fs = std::filesystem;

const char* const Name = "Levels/Fuzz";

// A private copy of the game's assets, so the level can name real pieces and traffic bands.
struct Setup : fuzzsupport::ScratchAssets {
    std::string input;

    Setup() : ScratchAssets("level") { input = folder + "/" + Name + ".json"; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    std::ofstream(setup.input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Resources::ClearCache();
    std::string error;
    std::shared_ptr<const void> asset = engine::AssetLoading::LoadConfig(Name, nullptr, error).asset;
    auto level = engine::Resources::Load<Level>(Name);
    setup.quiet.Sink().Clear();
    if (!level) {
        if (!asset && error.find(Name) == std::string::npos) {
            std::fprintf(stderr, "a level error does not name the file: %s\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    auto catalogue = MapResources::Instance();
    auto prefabs = PrefabResources::Instance();
    if (!catalogue || !prefabs || !prefabs->levelRootPrefab) std::abort();
    if (!LevelLimits::Check(*level, *catalogue).empty()) return 0;
    if (level->spawnConfig && !LevelLimits::CheckSpawn(*level->spawnConfig).empty()) return 0;
    engine::Ref<LevelRoot> root = engine::Instantiate(prefabs->levelRootPrefab);
    if (LevelRoot* built = root.Get()) {
        built->SetupLevel(0, level);
        built->SetupDynamics();
        built->StartPlaying();
        setup.engine->RunFrames(30);
        if (LevelRoot* still = root.Get()) engine::Object::DestroyImmediate(still->GetGameObject());
    }
    setup.engine->RunFrames(1);
    setup.quiet.Sink().Clear();
    return 0;
}
