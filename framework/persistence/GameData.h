#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tandem {

/// A record the game data file can keep under any id: a hint position and one colour index per
/// sector.
class GameData {
public:
    std::int32_t HintIndex = -1;
    std::vector<std::int32_t> sectorColors;

    GameData() = default;
    explicit GameData(std::size_t length) : sectorColors(length) {}

    bool operator==(const GameData&) const = default;
};

} // namespace Tandem
