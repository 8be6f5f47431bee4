/*
 * Writes the settings storage and then the game-data storage when the app pauses.
 */
#include "startup/LifecycleHelper.h"

#include "framework/persistence/GameDataStorage.h"
#include "framework/persistence/SettingsDataStorage.h"

void LifecycleHelper::OnPaused()
{
    Tandem::SettingsDataStorage::Instance().Save();
    Tandem::GameDataStorage::Instance().Save();
}
