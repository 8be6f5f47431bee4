#pragma once
#include <cstdint>
#include <string>

#include "framework/persistence/BinaryDictionaryDataStorage.h"

namespace Tandem {

/// A table of boxed values by name with typed getters and setters. A getter answers the stored
/// value when the key holds one of its type, and the given default otherwise; a setter stores the
/// value boxed in its own type, replacing what was there.
class CommonDataStorage : public BinaryDictionaryDataStorage<std::string, DataValue> {
public:
    using BinaryDictionaryDataStorage::BinaryDictionaryDataStorage;

    template <typename T> T Get(const std::string& key, T defaultValue) const
    {
        const T* stored = StoredValue<T>(data, key);
        return stored ? *stored : defaultValue;
    }
    template <typename T> void Set(const std::string& key, T value)
    {
        data.insert_or_assign(key, DataValue(std::move(value)));
    }

    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
    void SetInt(const std::string& key, std::int32_t value);
    std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0) const;
    void SetLong(const std::string& key, std::int64_t value);
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetFloat(const std::string& key, float value);
    double GetDouble(const std::string& key, double defaultValue = 0.0) const;
    void SetDouble(const std::string& key, double value);
    bool GetBool(const std::string& key, bool defaultValue = false) const;
    void SetBool(const std::string& key, bool value);
    engine::Color GetColor(const std::string& key, engine::Color defaultValue = {}) const;
    void SetColor(const std::string& key, engine::Color value);
    engine::Vector2 GetVector2(const std::string& key, engine::Vector2 defaultValue = {}) const;
    void SetVector2(const std::string& key, engine::Vector2 value);
    engine::Vector3 GetVector3(const std::string& key, engine::Vector3 defaultValue = {}) const;
    void SetVector3(const std::string& key, engine::Vector3 value);
};

} // namespace Tandem
