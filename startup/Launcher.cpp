/*
 * Starts loading the game scene in the background and holds its activation until one flag is set.
 * Two paths set that flag: the bound event handler, or the routine that runs out of real time
 * first. The completion callback then makes the loaded scene the active one.
 */
#include "startup/Launcher.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

REFLECT_TYPE(Launcher, engine::Component) { type.Method("OnBootstraped", &Launcher::OnBootstraped); }

namespace {

// A social SDK that never answers would leave the player on the boot screen for good.
engine::Routine ActivateAfterTimeout(Launcher* launcher)
{
    co_await engine::WaitRealSeconds{Launcher::StartupTimeoutSeconds};
    // If the event came in time, the flag is already set, so neither the error nor a second
    // release follows.
    if (launcher->operation && !launcher->operation->AllowSceneActivation()) {
        engine::Log::Error("Launcher: the start-up got no answer from the services in 10 s; starting the game anyway");
        launcher->OnBootstraped();
    }
}

} // namespace

void Launcher::Start()
{
    operation = engine::Engine::Current().Scenes().LoadSceneAsync(GameScene, engine::LoadSceneMode::Additive);
    operation->SetAllowSceneActivation(false);
    operation->completed = [](engine::AsyncOperation& op) {
        if (!op.LoadedScene()) return; // the scene manager has logged why
        engine::Engine::Current().Scenes().SetActiveScene(op.LoadedScene());
        engine::Log::Info(std::string("Launcher: ").append(GameScene).append(" activated"));
    };
    StartRoutine(ActivateAfterTimeout(this));
}

void Launcher::OnBootstraped()
{
    // Before Start there is no operation, and the call does nothing.
    if (operation) operation->SetAllowSceneActivation(true);
}
