#pragma once
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "framework/persistence/BinaryDictionaryDataStorage.h"

namespace Tandem {

/// A data file holding one record of type T, loaded when the store is made. A missing or
/// unreadable file gives a default T (an unreadable one is logged and kept aside).
template <typename T> class BinaryDataStorage {
public:
    explicit BinaryDataStorage(std::string path) : path(std::move(path))
    {
        SweepInterruptedSaves(this->path);
        Load();
    }

    const std::string& Path() const { return path; }
    T& Data() { return data; }
    const T& Data() const { return data; }

    void Load()
    {
        DataFileRead<T> read = ReadDataFile<T>(path);
        data = read.value ? std::move(*read.value) : T{};
        if (ReportRead(path, read)) Save();
    }

    /// Keeps `record` and writes it.
    bool Save(const T& record)
    {
        data = record;
        return Save();
    }
    /// False (and logged) when the file cannot be written.
    bool Save()
    {
        std::string error;
        if (WriteDataFile(path, data, error)) return true;
        storage_detail::SaveFailed(path, error);
        return false;
    }
    /// Deletes the file (with its previous generation) and starts again from a default T.
    void Delete()
    {
        RemoveDataFile(path);
        data = T{};
    }

private:
    std::string path;
    T data{};
};

} // namespace Tandem
