#pragma once
#include <string>

/// Marks a text field as holding a GUID; Generate makes a new one.
class GUIDAttribute {
public:
    /// A new random GUID: 36 lower-case characters, 8-4-4-4-12.
    static std::string Generate();
};
