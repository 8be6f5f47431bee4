#include "game/session/LevelPopulator.h"

#include "engine/resources/Instantiate.h"
#include "game/session/Garage.h"
#include "game/session/Level.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarResources.h"
#include "game/world/MapPiece.h"
#include "game/world/MapResources.h"

namespace {

engine::TemplateRef<MapPiece> PieceTemplate(const std::string& mpID)
{
    std::shared_ptr<MapResources> catalogue = MapResources::Instance();
    // Without a catalogue the empty reference makes callers skip the entry, just as for an mpID
    // that finds no template.
    return catalogue ? catalogue->GetPiece(mpID) : engine::TemplateRef<MapPiece>();
}

// The default scenery at one end of a base piece, recorded as if the level had named it.
void AddStartOrEndPiece(std::vector<engine::Ref<MapPiece>>& pieces,
                        const engine::TemplateRef<MapPiece>& startAndEndPiece, const MapPiece* base, int connectIndex,
                        int connectEndIndex, engine::Transform* parent)
{
    MapPiece* piece = engine::Instantiate(startAndEndPiece, parent);
    if (!piece) return;
    piece->extraPieceData = MapPiece::ExtraPieceData{true, connectIndex, connectEndIndex};
    piece->ExtraPositionAfter(base, connectEndIndex);
    pieces.emplace_back(piece);
}

} // namespace

std::vector<engine::Ref<MapPiece>> LevelPopulator::CreateMapPieces(const Level* level, engine::Transform* parent)
{
    std::vector<engine::Ref<MapPiece>> pieces;
    if (!level) return pieces;
    for (const MapPiece::SerlzData& data : level->mapPieces) {
        engine::TemplateRef<MapPiece> source = PieceTemplate(data.mpID);
        if (!source) continue;
        MapPiece* piece = engine::Instantiate(source, parent);
        if (!piece) continue;
        piece->extraPieceData = data.extraPieceData;
        // Skipped entries leave no gap: a piece follows the last one actually made.
        if (pieces.empty() || !pieces.back())
            piece->SpawnAsStart();
        else
            piece->PositionAfter(pieces.back().Get());
        pieces.emplace_back(piece);
    }
    return pieces;
}

std::vector<engine::Ref<MapPiece>>
LevelPopulator::CreateExtraMapPieces(const Level* level, const std::vector<engine::Ref<MapPiece>>& baseMapPieces,
                                     engine::Transform* parent, const engine::TemplateRef<MapPiece>& startAndEndPiece)
{
    std::vector<engine::Ref<MapPiece>> pieces;
    if (!level) return pieces;
    const int count = static_cast<int>(baseMapPieces.size());
    bool hasStart = false;
    bool hasEnd = false;
    for (const MapPiece::SerlzData& data : level->extraMapPieces) {
        const MapPiece::ExtraPieceData& d = data.extraPieceData;
        // connectIndex is a position in the list of base pieces actually made, so with 4 of them
        // only 0 to 3 pass. The check must come before the lookup below, which has no bounds
        // check.
        if (d.connectIndex < 0 || !d.isValid || d.connectIndex >= count) continue;
        MapPiece* base = baseMapPieces[d.connectIndex].Get();
        engine::TemplateRef<MapPiece> source = PieceTemplate(data.mpID);
        if (!base || !source) continue;
        MapPiece* piece = engine::Instantiate(source, parent);
        if (!piece) continue;
        piece->extraPieceData = d;
        piece->ExtraPositionAfter(base, d.connectEndIndex);
        pieces.emplace_back(piece);
        // A connectEndIndex of -2 means the start of the base piece and -1 its end. The flags are
        // set only once the piece exists, so an entry that failed still gets the default scenery.
        if (d.connectIndex == 0 && d.connectEndIndex == -2) hasStart = true;
        if (d.connectIndex == count - 1 && d.connectEndIndex == -1) hasEnd = true;
    }
    // Without base pieces there is nothing to lead into or out of.
    if ((hasStart && hasEnd) || !startAndEndPiece || count == 0) return pieces;
    if (!hasStart && baseMapPieces.front())
        AddStartOrEndPiece(pieces, startAndEndPiece, baseMapPieces.front().Get(), 0, -2, parent);
    // With a single base piece, front and back are the same and count - 1 is 0, so both defaults
    // can attach to it, one at each end.
    if (!hasEnd && baseMapPieces.back())
        AddStartOrEndPiece(pieces, startAndEndPiece, baseMapPieces.back().Get(), count - 1, -1, parent);
    return pieces;
}

std::vector<engine::Ref<Car>> LevelPopulator::CreateCars(const Level* level, engine::Transform* parent, bool allUnique)
{
    std::vector<engine::Ref<Car>> cars;
    std::shared_ptr<CarResources> resources = CarResources::Instance();
    if (!level || !resources) return cars;
    std::vector<engine::TemplateRef<Car>> used;
    // The garage's model leads the convoy. The picks are drawn as always, so the cars behind it
    // and everything drawn after them stay as they would have been.
    const engine::TemplateRef<Car> lead = Garage::ChosenLeadCar();
    for (int i = 0; i < level->carCount; ++i) {
        engine::TemplateRef<Car> source = resources->GetRandomCar();
        if (allUnique)
            if (engine::TemplateRef<Car> alternative = resources->GetRandomCarExcept(used)) source = alternative;
        Car* car = engine::Instantiate(cars.empty() && lead ? lead : source, parent);
        if (!car) continue;
        // The index is the car's place in the convoy, so a template that failed leaves no gap.
        car->SetCarIndex(static_cast<int>(cars.size()));
        cars.emplace_back(car);
        used.push_back(source);
    }
    return cars;
}
