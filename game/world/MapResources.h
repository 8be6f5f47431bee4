#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/TemplateRef.h"

class MapPiece;

/// The catalogue of map-piece templates levels name by id.
class MapResources {
public:
    static constexpr const char* AssetName = "MapResources";

    /// The asset "MapResources", loaded on first use and cached; none when missing.
    static std::shared_ptr<MapResources> Instance();

    std::vector<engine::TemplateRef<MapPiece>> mapPieces;

    /// The first template whose `mpID` is exactly `mpID`; empty when none is.
    engine::TemplateRef<MapPiece> GetPiece(const std::string& mpID) const;
};
