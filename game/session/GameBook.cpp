/*
 * Turns an unbounded level index into a level of the book, and holds the one shared book the
 * session reads. The book is loaded lazily; the guid and name helpers work on the loaded level
 * assets instead, whether or not the book lists them.
 */
#include "game/session/GameBook.h"

#include <algorithm>
#include <map>

#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "game/session/Level.h"
#include "kit/base/GUIDAttribute.h"
#include "kit/base/SuperLog.h"

REFLECT_TYPE(GameBook) { type.Field("levels", &GameBook::levels).Field("testLevel", &GameBook::testLevel); }

namespace {

std::shared_ptr<GameBook>& CachedBook()
{
    static std::shared_ptr<GameBook> book;
    return book;
}

} // namespace

std::shared_ptr<GameBook> GameBook::Book()
{
    std::shared_ptr<GameBook>& book = CachedBook();
    // A failed load leaves the cache empty, so the next call tries again.
    if (!book) book = engine::Resources::Load<GameBook>(AssetName);
    return book;
}

void GameBook::SetBook(std::shared_ptr<GameBook> book) { CachedBook() = std::move(book); }

std::shared_ptr<Level> GameBook::GetLevel(int lvlIndex) const
{
    // testLevel is an editor convenience; this build never runs inside the editor.
    if (levels.empty()) return nullptr;
    int count = static_cast<int>(levels.size());
    if (lvlIndex < 0) return levels.front();
    if (lvlIndex < count) return levels[lvlIndex];
    // Past the end the tail loops; single precision like the level data was always computed with.
    int a = std::min(LoopStart, count - 1);
    // With 50 levels a is 19 and the loop is 31 long: index 50 gives Repeat(31, 31) = 0, position
    // 19, and index 53 gives position 22. With 10 levels a is 9 and the loop is 1 long, so the
    // last level repeats.
    float r = engine::Mathf::Repeat(static_cast<float>(lvlIndex - a), static_cast<float>(count - a));
    std::size_t position = static_cast<std::size_t>(a + static_cast<int>(r));
    if (position < levels.size() && levels[position]) return levels[position];
    return levels.back();
}

std::vector<std::shared_ptr<Level>> GameBook::AllAssetLevels() { return engine::Resources::LoadedAssets<Level>(); }

void GameBook::FixUUIDs()
{
    std::map<std::string, int> seen;
    int fixed = 0;
    for (const std::shared_ptr<Level>& level : AllAssetLevels()) {
        // The first holder of a guid keeps it; of three levels sharing one, two are renewed.
        if (seen[level->guid]++ == 0) continue;
        level->guid = GUIDAttribute::Generate();
        ++fixed;
    }
    Corvid::SuperLog::Log("Fixed GUIDs of " + std::to_string(fixed) + " levels");
}

std::string GameBook::AssetNameOf(const Level* level)
{
    for (const engine::AssetValue& asset : engine::Resources::LoadedAssets(engine::TypeOf<Level>()))
        if (asset.asset.get() == level) return asset.name;
    return {};
}
