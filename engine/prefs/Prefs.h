#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The stored key/value settings: strings, integers and floats by key, kept in an SQLite database
/// ("prefs.sqlite" in the data directory, opened on first use). Every set is on disk when it
/// returns. A value read with another type than it was stored with answers the default. A database
/// that cannot be read is moved aside and replaced by an empty one, so the game keeps running.
/// Meant for the main thread; calls from other threads are serialised.
class Prefs {
public:
    static constexpr const char* FileName = "prefs.sqlite";

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Folds the write-ahead log into the database file. Sets do not wait for it to be durable.
    static void Save();

    /// Uses the database at `path` until Close. Without it, the database is the one in the current
    /// data directory, and follows the data directory when that changes.
    static void Open(const std::string& path);
    static void Close();

    /// Changes whenever a read could answer differently than before: at every set and delete and
    /// whenever another database comes into use (Open, Close, a new data directory, a broken file
    /// replaced). A value read and kept with the revision it was read at stays right while the
    /// revision is the same. Writes to the file by another process are not seen.
    static std::uint64_t Revision();

    /// One stored value: its key, type ("string", "int" or "float") and value.
    struct Entry {
        std::string key;
        std::string type;
        std::string text; // a string's text, or the number written out
    };
    /// Every entry of the database at `path` by key, read only and beside the store in use; none
    /// with `error` set when the file cannot be read as a settings database.
    static std::optional<std::vector<Entry>> ReadAll(const std::string& path, std::string& error);
};

} // namespace engine
