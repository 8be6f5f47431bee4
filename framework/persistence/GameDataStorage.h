#pragma once
#include <optional>
#include <string>

#include "framework/persistence/BinaryDictionaryDataStorage.h"

namespace Tandem {

/// The player's game data file, "data.dat": gold, level, experience and taps, and GameData
/// records under ids of the caller's choosing. A level of 0 (a new file) is raised to 1 on opening.
class GameDataStorage : public BinaryDictionaryDataStorage<std::string, DataValue> {
public:
    static constexpr const char* FileName = "data.dat";
    static constexpr const char* GoldKey = "__gold__";
    static constexpr const char* LevelKey = "__level__";
    static constexpr const char* XpKey = "__xp__";
    static constexpr const char* TapsKey = "_taps_";

    /// Made on first use, from the file in the document directory.
    static GameDataStorage& Instance();
    /// Forgets the instance, so the next use opens the file again (a new data directory, tests).
    static void ResetInstance();

    explicit GameDataStorage(std::string path);

    /// The stored value, or T's zero value when the key is absent (or holds another type).
    template <typename T> T Get(const std::string& key) const
    {
        const T* stored = StoredValue<T>(data, key);
        return stored ? *stored : T{};
    }

    SecuredDouble Gold() const { return Get<SecuredDouble>(GoldKey); }
    void SetGold(SecuredDouble value) { data.insert_or_assign(GoldKey, value); }
    SecuredDouble XP() const { return Get<SecuredDouble>(XpKey); }
    void SetXP(SecuredDouble value) { data.insert_or_assign(XpKey, value); }
    SecuredInt Level() const { return Get<SecuredInt>(LevelKey); }
    void SetLevel(SecuredInt value) { data.insert_or_assign(LevelKey, value); }

    /// The record under `id`, or none.
    std::optional<GameData> GetData(const std::string& id) const;
    void SetData(const std::string& id, GameData value);
    void ClearData(const std::string& id);
};

} // namespace Tandem
