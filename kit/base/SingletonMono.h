#pragma once
#include "engine/core/Engine.h"

namespace Corvid {

/// Base of scene-singleton components: `T::Current()` answers the registered instance, or finds
/// one among the loaded objects, then among the active scene's roots and their children (inactive
/// ones included), and remembers it.
template <typename T> class SingletonMono : public engine::Component {
public:
    static T* Current()
    {
        if (SingletonMono* cached = instance.Get()) return static_cast<T*>(cached);
        if (!engine::Engine::HasCurrent()) return nullptr;
        engine::Engine& e = engine::Engine::Current();
        T* found = e.FindObjectOfType<T>();
        if (!found)
            for (engine::GameObject* root : e.Scenes().ActiveScene()->GetRootGameObjects())
                if ((found = root->GetComponentInChildren<T>(true))) break;
        instance = found;
        return found;
    }

protected:
    /// Registers at creation. The cache is a weak handle: once the registered instance is destroyed
    /// it reads as none, while destroying any other instance leaves it alone.
    SingletonMono() { instance = this; } // the T part is not built yet: cast when read

private:
    static inline engine::Ref<SingletonMono> instance;
};

} // namespace Corvid
