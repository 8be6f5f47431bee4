#pragma once
#include <memory>
#include <string>
#include <vector>

class Level;

/// The level book: every level in play order. Past the end it loops over its tail, so any
/// index answers a level while the book has one.
class GameBook {
public:
    static constexpr const char* AssetName = "GameBook";
    /// Levels below this position are played once; the ones from it on repeat.
    static constexpr int LoopStart = 19;

    /// The asset "GameBook", loaded on first use and cached; none when it is missing.
    static std::shared_ptr<GameBook> Book();
    /// Uses `book` instead of the asset (tests, tools); none makes the next `Book()` load the asset again.
    static void SetBook(std::shared_ptr<GameBook> book);

    /// The level for a 0-based index: the first for a negative one, the tail's loop past the end;
    /// none only for an empty book.
    std::shared_ptr<Level> GetLevel(int lvlIndex) const;

    /// Every `Level` asset loaded so far.
    static std::vector<std::shared_ptr<Level>> AllAssetLevels();
    /// Gives every loaded level that shares its guid with an earlier one a new guid.
    static void FixUUIDs();
    /// The asset name a loaded level came from ("Levels/Level001"); empty for one made in code.
    static std::string AssetNameOf(const Level* level);

    std::vector<std::shared_ptr<Level>> levels;
    /// Played instead of any requested level, only inside the editor (never in this build).
    std::shared_ptr<Level> testLevel;
};
