/*
 * Chooses the colours a level wears: those of the player's cars and a matching combination for
 * floor, zones and trees. CarColors comes first, AvoidedColors turns its result into the floor
 * colours to stay away from, and SceneryCombo picks among the combinations left. The combinations
 * are built from the authored lists on first use and cached. SceneryCombo returns pointers into
 * that cache and remembers its picks as positions in it, so the cached list must keep its order
 * while either is in use.
 */
#include "game/world/ReskinResources.h"

#include <algorithm>
#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "game/session/GameController.h"
#include "kit/math/ArrayExtensions.h"

REFLECT_VALUE_TYPE(ReskinResources::Combo) { type.Field("items", &ReskinResources::Combo::items); }

REFLECT_VALUE_TYPE(ReskinResources::ManualCombo)
{
    type.Field("floorColor", &ReskinResources::ManualCombo::floorColor)
        .Field("zone1Color", &ReskinResources::ManualCombo::zone1Color)
        .Field("tree1Color", &ReskinResources::ManualCombo::tree1Color)
        .Field("zone2Color", &ReskinResources::ManualCombo::zone2Color)
        .Field("tree2Color", &ReskinResources::ManualCombo::tree2Color);
}

REFLECT_VALUE_TYPE(ReskinResources::ManualComboLink)
{
    type.Field("floorItem", &ReskinResources::ManualComboLink::floorItem)
        .Field("zone1Item", &ReskinResources::ManualComboLink::zone1Item)
        .Field("tree1Item", &ReskinResources::ManualComboLink::tree1Item)
        .Field("zone2Item", &ReskinResources::ManualComboLink::zone2Item)
        .Field("tree2Item", &ReskinResources::ManualComboLink::tree2Item);
}

REFLECT_TYPE(ReskinResources)
{
    type.Field("reskinItems", &ReskinResources::reskinItems)
        .Field("combos", &ReskinResources::combos)
        .Field("manualCombos", &ReskinResources::manualCombos)
        .Field("manualComboLink", &ReskinResources::manualComboLink);
}

std::shared_ptr<ReskinResources> ReskinResources::Instance()
{
    return engine::Resources::Load<ReskinResources>(AssetName);
}

namespace {

using ColorTag = ReskinItem::ColorTag;

bool Contains(const std::vector<ColorTag>& colors, ColorTag color)
{
    return std::find(colors.begin(), colors.end(), color) != colors.end();
}

// Keeps one pair per item, so a later colour replaces an earlier one. If both zones link to the
// same item, the combination holds it once, with zone2Color. An unlinked item is left out, so no
// pair has a null item.
void SetColor(ReskinResources::ItemColors& combo, const std::shared_ptr<ReskinItem>& item, ColorTag color)
{
    if (!item) return;
    auto found = std::find_if(combo.begin(), combo.end(), [&](const auto& pair) { return pair.first == item; });
    if (found != combo.end())
        found->second = color;
    else
        combo.emplace_back(item, color);
}

} // namespace

const std::vector<ReskinResources::ItemColors>& ReskinResources::AllManualCombos()
{
    // Editing manualCombos or the links after this has run does not alter the list already cached.
    if (!cachedAllManualCombos) cachedAllManualCombos = CreateAllManualCombos();
    return *cachedAllManualCombos;
}

const std::vector<std::vector<std::shared_ptr<ReskinItem>>>& ReskinResources::AllCombos()
{
    if (!cachedAllCombos) cachedAllCombos = CreateAllCombos();
    return *cachedAllCombos;
}

std::vector<ReskinResources::ItemColors> ReskinResources::CreateAllManualCombos() const
{
    std::vector<ItemColors> all;
    for (const ManualCombo& manual : manualCombos) {
        ItemColors combo;
        SetColor(combo, manualComboLink.floorItem, manual.floorColor);
        SetColor(combo, manualComboLink.zone1Item, manual.zone1Color);
        SetColor(combo, manualComboLink.tree1Item, manual.tree1Color);
        SetColor(combo, manualComboLink.zone2Item, manual.zone2Color);
        SetColor(combo, manualComboLink.tree2Item, manual.tree2Color);
        // Added even when no item is linked, so position i here always matches manualCombos[i].
        all.push_back(std::move(combo));
    }
    return all;
}

// Splits the items into groups that belong together. With items A, B, C, D and one combo {B, D}, A
// forms its own group, B brings in {B, D} and removes D from the remaining items, and C ends up
// alone: {A}, {B, D}, {C}.
std::vector<std::vector<std::shared_ptr<ReskinItem>>> ReskinResources::CreateAllCombos() const
{
    std::vector<std::vector<std::shared_ptr<ReskinItem>>> groups;
    std::vector<std::shared_ptr<ReskinItem>> remaining = reskinItems;
    while (!remaining.empty()) {
        // A copy, not a reference, because the erasing below would leave a reference into the list
        // dangling.
        const std::shared_ptr<ReskinItem> first = remaining.front();
        // When several combos contain the item, the first in authored order wins.
        auto combo = std::find_if(combos.begin(), combos.end(), [&](const Combo& c) {
            return std::find(c.items.begin(), c.items.end(), first) != c.items.end();
        });
        if (combo == combos.end()) {
            remaining.erase(remaining.begin());
            groups.push_back({first});
            continue;
        }
        // The combo contains the front item, so at least that one is removed and the loop is sure
        // to end.
        std::erase_if(remaining, [&](const std::shared_ptr<ReskinItem>& item) {
            return std::find(combo->items.begin(), combo->items.end(), item) != combo->items.end();
        });
        groups.push_back(combo->items);
    }
    return groups;
}

// Items are matched by identity, not by content. A null item matches no pair, so an unlinked floor
// gives no colour.
std::optional<ColorTag> ReskinResources::ColorOf(const ItemColors& combo, const ReskinItem* item)
{
    for (const auto& [comboItem, color] : combo)
        if (comboItem.get() == item) return color;
    return std::nullopt;
}

std::vector<ColorTag> ReskinResources::CarColors(int level, GlobalConfig::MyCarColorType mode) const
{
    std::vector<ColorTag> available;
    for (const auto& item : reskinItems) {
        if (!item || item->type != ReskinItem::Type::Car) continue;
        // Collects each colour once, in the order first met, and passes over entries that have no
        // look assigned.
        for (const ReskinItem::Entry& entry : item->entries)
            if (entry.obj && !Contains(available, entry.tag)) available.push_back(entry.tag);
    }
    std::vector<ColorTag> colors;
    if (mode == GlobalConfig::MyCarColorType::Multi) {
        // Multi mode wears them all. The holder keeps each item's entry order, so the order changes
        // no look, but the shuffle's draws are part of the level's random sequence: the scenery,
        // the pieces' speeds and the traffic drawn after it depend on them.
        colors = std::move(available);
        Corvid::ArrayExtensions::Shuffle(colors);
    } else {
        const std::string levelText = std::to_string(level);
        auto picked = Corvid::ArrayExtensions::GetRandom(
            available, Corvid::ArrayExtensions::SeedFunc<ColorTag>([&](const ColorTag& c) {
                // Each colour gets its own seed text: for level 7, the session seed, the colour's
                // name, then "7". The same session and level therefore always offer the same
                // texts.
                return std::optional<std::string>(GameController::SessionSeed + ReskinItem::ColorName(c) + levelText);
            }));
        // With no colour available nothing is picked and the list stays empty.
        if (picked) colors = {*picked};
    }
    // Two levels wear a fixed colour in either mode (after the draws, which are made all the same).
    if (level == 11) return {ColorTag::Yellow};
    if (level == 30) return {ColorTag::Purple};
    return colors;
}

std::vector<ColorTag> ReskinResources::AvoidedColors(const std::vector<ColorTag>& carColors,
                                                     GlobalConfig::MyCarColorType mode)
{
    // Multi mode wears every available colour, so no floor is ruled out on their account.
    if (mode == GlobalConfig::MyCarColorType::Multi) return {};
    return ReskinItem::GetSimilarColors(carColors);
}

const ReskinResources::ItemColors* ReskinResources::SceneryCombo(int level, const std::vector<ColorTag>& avoided,
                                                                 KeptCombos* kept)
{
    const std::vector<ItemColors>& all = AllManualCombos();
    const ReskinItem* floorItem = manualComboLink.floorItem.get();
    // Returns the first match in authored order, or null when no combination has that floor
    // colour. A combination without a floor never matches.
    auto firstWithFloor = [&](ColorTag color) -> const ItemColors* {
        for (const ItemColors& combo : all)
            if (ColorOf(combo, floorItem) == color) return &combo;
        return nullptr;
    };
    // These levels return before the draw below, so they use no random number, ignore the avoided
    // colours and leave the kept picks untouched.
    if (level == 11) return firstWithFloor(ColorTag::Purple);
    if (level == 30) return firstWithFloor(ColorTag::Blue);
    if (level == 15) return firstWithFloor(ColorTag::Pink);
    std::vector<const ItemColors*> candidates;
    for (const ItemColors& combo : all) {
        std::optional<ColorTag> floor = ColorOf(combo, floorItem);
        // A combination without a floor colour cannot clash with the cars, so it stays a
        // candidate.
        if (!floor || !Contains(avoided, *floor)) candidates.push_back(&combo);
    }
    // The draw is made every time, so the game's random sequence is the same whether or not a
    // kept combination is taken.
    auto picked = Corvid::ArrayExtensions::GetRandom(candidates);
    if (kept) {
        auto given = kept->find(level);
        // A kept position counts only if it still lies inside the list and its floor is still
        // allowed for the current car colours. With three combinations, position 3 is refused, and
        // the fresh pick then replaces it.
        if (given != kept->end() && given->second < all.size()) {
            const ItemColors* combo = &all[given->second];
            if (std::find(candidates.begin(), candidates.end(), combo) != candidates.end()) return combo;
        }
    }
    // Nothing is picked only when every combination was ruled out or none exists; the kept picks
    // then stay as they are.
    if (!picked) return nullptr;
    if (kept) (*kept)[level] = static_cast<std::size_t>(*picked - all.data());
    // The candidates point into the full list, so the distance from its start is the position
    // there, not among the candidates: the third combination is stored as 2 even if it was the
    // only candidate.
    return *picked;
}
