/*
 * Gives the table of boxed values a getter and setter pair per stored type, each forwarding to the
 * Get and Set templates with the type spelled out. The type is part of the match and numbers are
 * not converted, so a key is read with the getter of the type it was last set with. Setters change
 * only the table in memory; a Save call writes it to the file.
 */
#include "framework/persistence/CommonDataStorage.h"

namespace Tandem {

std::string CommonDataStorage::GetString(const std::string& key, const std::string& defaultValue) const
{
    // Asking for an absent key does not add it, so reading defaults never makes the saved file
    // grow.
    return Get<std::string>(key, defaultValue);
}
void CommonDataStorage::SetString(const std::string& key, const std::string& value) { Set<std::string>(key, value); }

std::int32_t CommonDataStorage::GetInt(const std::string& key, std::int32_t defaultValue) const
{
    return Get<std::int32_t>(key, defaultValue);
}
void CommonDataStorage::SetInt(const std::string& key, std::int32_t value) { Set<std::int32_t>(key, value); }

std::int64_t CommonDataStorage::GetLong(const std::string& key, std::int64_t defaultValue) const
{
    // A value stored by SetInt does not count as a long: after SetInt("n", 5), GetLong("n", 7)
    // returns 7.
    return Get<std::int64_t>(key, defaultValue);
}
void CommonDataStorage::SetLong(const std::string& key, std::int64_t value) { Set<std::int64_t>(key, value); }

float CommonDataStorage::GetFloat(const std::string& key, float defaultValue) const
{
    return Get<float>(key, defaultValue);
}
void CommonDataStorage::SetFloat(const std::string& key, float value) { Set<float>(key, value); }

double CommonDataStorage::GetDouble(const std::string& key, double defaultValue) const
{
    return Get<double>(key, defaultValue);
}
void CommonDataStorage::SetDouble(const std::string& key, double value) { Set<double>(key, value); }

bool CommonDataStorage::GetBool(const std::string& key, bool defaultValue) const
{
    return Get<bool>(key, defaultValue);
}
void CommonDataStorage::SetBool(const std::string& key, bool value) { Set<bool>(key, value); }

engine::Color CommonDataStorage::GetColor(const std::string& key, engine::Color defaultValue) const
{
    return Get<engine::Color>(key, defaultValue);
}
void CommonDataStorage::SetColor(const std::string& key, engine::Color value) { Set<engine::Color>(key, value); }

engine::Vector2 CommonDataStorage::GetVector2(const std::string& key, engine::Vector2 defaultValue) const
{
    return Get<engine::Vector2>(key, defaultValue);
}
void CommonDataStorage::SetVector2(const std::string& key, engine::Vector2 value) { Set<engine::Vector2>(key, value); }

engine::Vector3 CommonDataStorage::GetVector3(const std::string& key, engine::Vector3 defaultValue) const
{
    return Get<engine::Vector3>(key, defaultValue);
}
void CommonDataStorage::SetVector3(const std::string& key, engine::Vector3 value) { Set<engine::Vector3>(key, value); }

} // namespace Tandem
