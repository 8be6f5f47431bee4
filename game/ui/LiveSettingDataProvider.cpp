#include "game/ui/LiveSettingDataProvider.h"

#include <algorithm>
#include <vector>

#include "engine/reflect/Reflect.h"

REFLECT_TYPE(LiveSettingDataProvider, Tandem::SettingDataProvider) {}

namespace {

// Enabled providers of every loaded scene; they leave the list when disabled (main thread only).
std::vector<LiveSettingDataProvider*>& Listening()
{
    static std::vector<LiveSettingDataProvider*> providers;
    return providers;
}

} // namespace

void LiveSettingDataProvider::Announce()
{
    // A copy: a binder may enable or disable a provider while it is told.
    const std::vector<LiveSettingDataProvider*> providers = Listening();
    for (LiveSettingDataProvider* provider : providers)
        if (std::find(Listening().begin(), Listening().end(), provider) != Listening().end())
            provider->RaiseDataChanged(provider->GetData());
}

void LiveSettingDataProvider::OnEnable() { Listening().push_back(this); }

void LiveSettingDataProvider::OnDisable() { std::erase(Listening(), this); }
