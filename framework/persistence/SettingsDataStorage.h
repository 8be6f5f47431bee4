#pragma once
#include <string>

#include "framework/persistence/CommonDataStorage.h"

namespace Tandem {

/// The general typed store, "settings.dat": loaded and saved like the game data.
class SettingsDataStorage : public CommonDataStorage {
public:
    static constexpr const char* FileName = "settings.dat";

    /// Made on first use, from the file in the document directory.
    static SettingsDataStorage& Instance();
    /// Forgets the instance, so the next use opens the file again (a new data directory, tests).
    static void ResetInstance();

    using CommonDataStorage::CommonDataStorage;
};

} // namespace Tandem
