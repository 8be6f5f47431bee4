#pragma once
#include <map>
#include <string>
#include <utility>

#include "framework/persistence/DataFile.h"

namespace Tandem {

namespace storage_detail {
void SaveFailed(const std::string& path, const std::string& error);
} // namespace storage_detail

/// A table kept in a data file: loaded when the store is made, changed in memory, written by Save.
/// A file that cannot be read gives an empty table (with the error line in the log, and the bad
/// file kept aside); the file itself is only ever replaced whole.
template <typename K, typename V> class BinaryDictionaryDataStorage {
public:
    using Dictionary = std::map<K, V>;

    /// Writes through `storage[key] = value`; reads as the value, or V's empty value when absent,
    /// without adding the key.
    class Entry {
    public:
        Entry(BinaryDictionaryDataStorage& owner, K key) : owner(owner), key(std::move(key)) {}
        operator V() const { return std::as_const(owner)[key]; }
        Entry& operator=(V value)
        {
            owner.data.insert_or_assign(key, std::move(value));
            return *this;
        }

    private:
        BinaryDictionaryDataStorage& owner;
        K key;
    };

    /// Keeps the path, clears what interrupted saves left and loads at once.
    explicit BinaryDictionaryDataStorage(std::string path) : path(std::move(path))
    {
        SweepInterruptedSaves(this->path);
        Load();
    }
    virtual ~BinaryDictionaryDataStorage() = default;
    BinaryDictionaryDataStorage(const BinaryDictionaryDataStorage&) = delete;
    BinaryDictionaryDataStorage& operator=(const BinaryDictionaryDataStorage&) = delete;

    const std::string& Path() const { return path; }
    Dictionary& Data() { return data; }
    const Dictionary& Data() const { return data; }

    V operator[](const K& key) const
    {
        auto entry = data.find(key);
        return entry == data.end() ? V{} : entry->second;
    }
    Entry operator[](const K& key) { return Entry(*this, key); }

    bool ContainsKey(const K& key) const { return data.contains(key); }
    bool Remove(const K& key) { return data.erase(key) > 0; }
    void Clear() { data.clear(); }

    auto begin() { return data.begin(); }
    auto end() { return data.end(); }
    auto begin() const { return data.begin(); }
    auto end() const { return data.end(); }

    /// Replaces the table with the file's; an empty table when there is no file or it cannot be read.
    void Load()
    {
        DataFileRead<Dictionary> read = ReadDataFile<Dictionary>(path);
        data = read.value ? std::move(*read.value) : Dictionary{};
        if (ReportRead(path, read)) Save();
    }

    /// False (and logged) when the file cannot be written; the table in memory stays as it is.
    bool Save() { return Save(path); }
    bool Save(const std::string& toPath)
    {
        std::string error;
        if (WriteDataFile(toPath, data, error)) return true;
        storage_detail::SaveFailed(toPath, error);
        return false;
    }
    /// Replaces the table, then saves it to Path().
    bool Save(const Dictionary& table)
    {
        data = table;
        return Save();
    }
    /// Saves to Path() followed by `ext`.
    bool Backup(const std::string& ext) { return Save(path + ext); }

protected:
    std::string path;
    Dictionary data;
};

} // namespace Tandem
