/*
 * Keeps one settings store for the process, built when Instance is first called; ResetInstance
 * destroys it, so references obtained earlier must not be used afterwards.
 */
#include "framework/persistence/SettingsDataStorage.h"

#include <memory>

namespace Tandem {
namespace {

std::unique_ptr<SettingsDataStorage>& Slot()
{
    static std::unique_ptr<SettingsDataStorage> instance;
    return instance;
}

} // namespace

SettingsDataStorage& SettingsDataStorage::Instance()
{
    auto& instance = Slot();
    if (!instance) instance = std::make_unique<SettingsDataStorage>(DocumentPath(FileName));
    return *instance;
}

void SettingsDataStorage::ResetInstance() { Slot().reset(); }

} // namespace Tandem
