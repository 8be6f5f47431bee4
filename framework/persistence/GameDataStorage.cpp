/*
 * Keeps one lazily opened storage in a function-local slot, and reads and changes records in its
 * in-memory table.
 */
#include "framework/persistence/GameDataStorage.h"

#include <memory>

namespace Tandem {
namespace {

std::unique_ptr<GameDataStorage>& Slot()
{
    static std::unique_ptr<GameDataStorage> instance;
    return instance;
}

} // namespace

GameDataStorage& GameDataStorage::Instance()
{
    auto& instance = Slot();
    if (!instance) instance = std::make_unique<GameDataStorage>(DocumentPath(FileName));
    return *instance;
}

// Destroys the object, so references obtained from Instance() earlier must not be used afterwards.
void GameDataStorage::ResetInstance() { Slot().reset(); }

GameDataStorage::GameDataStorage(std::string path) : BinaryDictionaryDataStorage(std::move(path))
{
    // Get also answers zero when the key holds another type, so such an entry is overwritten too.
    if (Level() == SecuredInt(0)) SetLevel(1);
}

std::optional<GameData> GameDataStorage::GetData(const std::string& id) const
{
    const GameData* stored = StoredValue<GameData>(data, id);
    return stored ? std::optional<GameData>(*stored) : std::nullopt;
}

void GameDataStorage::SetData(const std::string& id, GameData value) { data.insert_or_assign(id, std::move(value)); }

void GameDataStorage::ClearData(const std::string& id) { data.erase(id); }

} // namespace Tandem
