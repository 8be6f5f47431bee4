/*
 * Logs a failed save with its path and reason, for both data stores.
 */
#include "framework/persistence/BinaryDictionaryDataStorage.h"

#include "engine/log/Log.h"

namespace Tandem::storage_detail {

void SaveFailed(const std::string& path, const std::string& error)
{
    engine::Log::Error("Cannot save " + path + ": " + error);
}

} // namespace Tandem::storage_detail
