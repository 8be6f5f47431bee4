#pragma once
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "bridge/config/GlobalConfig.h"
#include "game/world/ReskinItem.h"

/// Every reskinnable kind and the hand-made scenery colour combinations.
class ReskinResources {
public:
    static constexpr const char* AssetName = "ReskinResources";

    struct Combo {
        std::vector<std::shared_ptr<ReskinItem>> items;
    };
    struct ManualCombo {
        ReskinItem::ColorTag floorColor = ReskinItem::ColorTag::Yellow;
        ReskinItem::ColorTag zone1Color = ReskinItem::ColorTag::Green;
        ReskinItem::ColorTag tree1Color = ReskinItem::ColorTag::Green;
        ReskinItem::ColorTag zone2Color = ReskinItem::ColorTag::Red;
        ReskinItem::ColorTag tree2Color = ReskinItem::ColorTag::Red;
    };
    struct ManualComboLink {
        std::shared_ptr<ReskinItem> floorItem;
        std::shared_ptr<ReskinItem> zone1Item;
        std::shared_ptr<ReskinItem> tree1Item;
        std::shared_ptr<ReskinItem> zone2Item;
        std::shared_ptr<ReskinItem> tree2Item;
    };
    /// One scenery combination: item → colour, in the order the link fields are set.
    using ItemColors = std::vector<std::pair<std::shared_ptr<ReskinItem>, ReskinItem::ColorTag>>;

    /// The asset "ReskinResources", loaded on first use and cached; none when missing.
    static std::shared_ptr<ReskinResources> Instance();

    std::vector<std::shared_ptr<ReskinItem>> reskinItems;
    std::vector<Combo> combos;
    std::vector<ManualCombo> manualCombos;
    ManualComboLink manualComboLink;
    std::optional<std::vector<std::vector<std::shared_ptr<ReskinItem>>>> cachedAllCombos;
    std::optional<std::vector<ItemColors>> cachedAllManualCombos;

    const std::vector<ItemColors>& AllManualCombos();
    const std::vector<std::vector<std::shared_ptr<ReskinItem>>>& AllCombos();
    std::vector<ItemColors> CreateAllManualCombos() const;
    std::vector<std::vector<std::shared_ptr<ReskinItem>>> CreateAllCombos() const;

    /// The colour a combination gives an item; none when it names the item not at all.
    static std::optional<ReskinItem::ColorTag> ColorOf(const ItemColors& combo, const ReskinItem* item);

    /// The player cars' colours for a level: one seeded pick (by the session seed and the level)
    /// in single mode, every available colour (shuffled) in multi mode; levels 11 and 30 are fixed.
    std::vector<ReskinItem::ColorTag> CarColors(int level, GlobalConfig::MyCarColorType mode) const;
    /// The colours traffic and the floor stay clear of: those alike to the car colour in single mode.
    static std::vector<ReskinItem::ColorTag> AvoidedColors(const std::vector<ReskinItem::ColorTag>& carColors,
                                                           GlobalConfig::MyCarColorType mode);
    /// Per level, the index into AllManualCombos of the combination it was given.
    using KeptCombos = std::map<int, std::size_t>;
    /// The scenery combination for a level: a random one whose floor colour is not avoided, or the
    /// fixed choice of levels 11, 30 and 15; none when nothing qualifies. Given `kept` (the session's
    /// picks), a level built again keeps the combination it was first given while its floor is not
    /// avoided, so the scenery does not change under the player between tries.
    const ItemColors* SceneryCombo(int level, const std::vector<ReskinItem::ColorTag>& avoided,
                                   KeptCombos* kept = nullptr);
};
