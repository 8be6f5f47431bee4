/*
 * Empties the data directory by listing its entries first and deleting them afterwards, so that
 * nothing is removed while the iterator is still walking the directory.
 */
#include "kit/storage/StorageManager.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/Application.h"
#include "engine/log/Log.h"

namespace Corvid {

void StorageManager::ClearPersistentDataPath()
{
    namespace fs = std::filesystem;
    // If the directory cannot be opened, the iterator constructed with this starts at its end and
    // both lists stay empty. A failed removal does not throw, so the loops go on.
    std::error_code ec;
    std::vector<fs::path> directories;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(engine::Application::DataDirectory(), ec)) {
        // symlink_status: a link to a directory is deleted as a link, never followed.
        if (fs::is_directory(entry.symlink_status(ec)))
            directories.push_back(entry.path());
        else
            files.push_back(entry.path());
    }
    for (const fs::path& dir : directories) {
        fs::remove_all(dir, ec);
        engine::Log::Info("Clear persistent: " + dir.string());
    }
    for (const fs::path& file : files) {
        fs::remove(file, ec);
        engine::Log::Info("Clear persistent: " + file.string());
    }
}

} // namespace Corvid
