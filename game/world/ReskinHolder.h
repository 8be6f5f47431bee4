#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "game/world/ReskinItem.h"

/// The looks chosen for one level, where cars and traffic fetch theirs when they are spawned.
class ReskinHolder : public engine::Component {
public:
    /// Colour → material of one car kind, in the item's entry order.
    using CarMaterials = std::vector<std::pair<ReskinItem::ColorTag, engine::MaterialPtr>>;

    const char* TypeName() const override { return "ReskinHolder"; }

    /// Per player-car kind (`guid`), the materials of the chosen car colours.
    std::map<std::string, CarMaterials> carMaterials;
    /// Per traffic-car kind, the materials it may wear.
    std::map<std::string, std::vector<engine::MaterialPtr>> enemyCarMaterials;
};
