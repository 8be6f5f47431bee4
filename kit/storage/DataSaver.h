#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/storage/Serializer.h"

namespace Corvid {

namespace data_saver_detail {

std::string PathFor(const std::string& fileName);
/// The file's bytes; none when it is missing (`missing` set) or cannot be read (logged).
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path, bool& missing);
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
void Loaded(const std::string& path);
void Failed(const char* what, const std::string& path, const std::string& error);
void Remove(const std::string& path);

} // namespace data_saver_detail

/// Keeps one record of type T in a file in the persistent data directory.
template <typename T> class DataSaver {
    // The check a type-unsafe runtime makes when the saver is built, made when it is compiled.
    static_assert(Serializable<T>, "Data type class must be Serializable.");

public:
    /// The file `fileName` in the persistent data directory; "gameData.dat" when no name is given.
    explicit DataSaver(const std::string& fileName = "") : path(data_saver_detail::PathFor(fileName)) {}

    const std::string& Path() const { return path; }

    /// `ifNull` when there is no file; none when the file does not hold a T (the reason is logged).
    std::optional<T> LoadData(T ifNull) const
    {
        bool missing = false;
        auto bytes = data_saver_detail::ReadFile(path, missing);
        if (missing) return ifNull;
        if (!bytes) return std::nullopt;
        std::string error;
        std::optional<T> data = Serializer<T>::Deserialize(*bytes, error);
        if (!data) {
            data_saver_detail::Failed("Cannot load data from", path, error);
            return std::nullopt;
        }
        data_saver_detail::Loaded(path);
        return data;
    }

    /// Writes the record, replacing the file as a whole. False (and logged) when it cannot.
    bool SaveData(const T& data) const
    {
        std::string error;
        auto bytes = Serializer<T>::Serialize(data, error);
        if (!bytes) {
            data_saver_detail::Failed("Cannot save data at", path, error);
            return false;
        }
        return data_saver_detail::WriteFile(path, *bytes);
    }

    void RemoveData() const { data_saver_detail::Remove(path); }

private:
    std::string path;
};

} // namespace Corvid
