#pragma once
#include <any>
#include <map>
#include <string>
#include <typeinfo>

namespace Corvid {

/// A bag of untyped values by name. An empty `std::any` is the null value.
class DataObject {
public:
    std::map<std::string, std::any> dict;

    /// Inserts or replaces.
    void SetObject(const std::string& key, std::any value);

    /// The value under `key` as a T. When the key is absent or holds something that is not a T,
    /// `defaultValue` is stored under it first, so the next read finds a T.
    template <typename T> T GetObject(const std::string& key, T defaultValue)
    {
        auto entry = dict.find(key);
        if (entry == dict.end() || entry->second.type() != typeid(T))
            entry = dict.insert_or_assign(key, std::any(std::move(defaultValue))).first;
        return std::any_cast<T>(entry->second);
    }
};

} // namespace Corvid
