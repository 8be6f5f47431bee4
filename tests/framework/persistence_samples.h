#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/persistence/DataValue.h"

namespace persistence_samples {

/// A table with every type a data file holds, the same table tests/framework/peer/DataPeer.cs
/// writes as "all": repeated strings, one record under two keys, a record without its array, null.
inline Tandem::DataTable EveryType()
{
    using namespace Tandem;
    GameData game(3);
    game.HintIndex = 2;
    game.sectorColors = {4, 5, 6};
    GameData noColors(0);
    return {
        {"int", 42},
        {"intMin", INT32_MIN},
        {"long", std::int64_t{1} << 40},
        {"float", 0.1f},
        {"double", 3.14159265358979311600},
        {"yes", true},
        {"no", false},
        {"text", std::string("h\xC3\xA9llo \"w\xC3\xB6rld\"\n\ttab")},
        {"empty", std::string()},
        {"shared1", std::string("shared text")},
        {"shared2", std::string("shared text")},
        {"color", engine::Color(1.0f, 0.5f, 0.25f, 0.75f)},
        {"v2", engine::Vector2(1.5f, -2.0f)},
        {"v3", engine::Vector3(1.0f, 2.0f, 3e-7f)},
        {"secInt", SecuredInt(1234)},
        {"secZero", SecuredInt()},
        {"secLong", SecuredLong(std::int64_t{1} << 50)},
        {"secFloat", SecuredFloat(2.5f)},
        {"secDouble", SecuredDouble(12.75)},
        {"game", game},
        {"gameAgain", game},
        {"gameNoColors", noColors},
        {"nothing", std::monostate{}},
    };
}

/// The table as listing lines: quoted key, type and value, tab-separated (floats exact, as their
/// shortest round-trip text), so two tables compare equal exactly when their lines do.
inline std::vector<std::string> Lines(const Tandem::DataTable& table)
{
    std::vector<std::string> lines;
    for (const auto& [key, value] : table)
        lines.push_back(Tandem::QuotedText(key) + "\t" + std::string(Tandem::DataValueTypeName(value)) + "\t" +
                        Tandem::DataValueText(value));
    return lines;
}

} // namespace persistence_samples
