#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The user of this installation: a stable id (the device's advertising id, else a generated id
/// kept in the stored settings) and the A/B segment derived from it.
class User {
public:
    static constexpr int SegmentCount = 2;
    static constexpr const char* FallbackUserIDKey = "__FallbackUserID__";
    /// Only the first SegmentCount names are in use.
    static const std::array<std::string, 4> SegmentNames;

    /// Created on first use, kept for the process.
    static User& Current();
    /// The stored fallback id; a new GUID is generated and stored first when there is none.
    static std::string FallbackUserID();

    /// Asks the host app for the advertising id, falls back to FallbackUserID, and logs the result.
    User();

    const std::string& ID() const { return id; }
    void SetID(std::string value) { id = std::move(value); }
    /// 0 or 1, from the id's hash; computed on every read.
    int Segment() const;
    /// The segment's name, "(Unavailable)" when it has none.
    std::string SegmentName() const;
    /// {"segment": SegmentName}.
    std::vector<std::pair<std::string, std::string>> Properties() const;

    /// The id's 32-bit hash over its UTF-16 code units (odd and even units in two lanes), up to
    /// the end or the first unit of value 0. Stable across runs and platforms.
    static int Hash(std::string_view utf8);
    /// The hash's absolute value modulo SegmentCount (the smallest hash included).
    static int SegmentOf(int hash);

private:
    std::string id;
};
