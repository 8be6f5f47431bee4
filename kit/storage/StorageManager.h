#pragma once

namespace Corvid {

/// Housekeeping of the persistent data directory.
class StorageManager {
public:
    /// Deletes every subdirectory of the persistent data directory (with its contents), then every
    /// file directly in it, logging "Clear persistent: " and the full path of each. A link is
    /// removed as a link: nothing outside the directory is touched.
    static void ClearPersistentDataPath();
};

} // namespace Corvid
