#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

/// Where the SDK stand-ins put what they were asked to send: one JSON object per line,
///   {"time": <UTC seconds>, "sdk": ..., "call": ..., "name": ..., "value": ..., "parameters": ...},
/// in <data dir>/analytics/<sdk>.jsonl. Files are opened on first use and flushed after every line,
/// so a reader sees each call as soon as it returns. Safe from any thread.
class SdkJournal {
public:
    struct Record {
        std::string sdk;
        std::string call;
        std::optional<std::string> name;
        nlohmann::ordered_json value;      // null when the call has none
        nlohmann::ordered_json parameters; // null when the call has none
    };

    /// <data dir>/analytics/<sdk>.jsonl. Reads the data directory: call it on the main thread.
    static std::filesystem::path FileFor(const std::string& sdk);
    /// Appends the record to `file`. A file that cannot be opened is reported once and its lines
    /// are dropped: the game never stops over its analytics.
    static void Write(const std::filesystem::path& file, const Record& record);
    /// Closes every open file (a new data directory, tests).
    static void CloseAll();
};
