#pragma once
#include <string>
#include <vector>

#include "bridge/config/MapTheme.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "kit/tags/EnumTaggedObject.h"

class EnemyRoadBase;
class LevelRoot;
class Road;

namespace engine {
class Camera;
class Transform;
} // namespace engine

/// One link of a level: a road ending at a crossing, the crossings' traffic, scenery and the
/// camera poses that frame its stop.
class MapPiece : public engine::Component {
public:
    /// How an extra piece attaches to a base piece.
    struct ExtraPieceData {
        bool isValid = false;
        /// Index of the base piece to attach to.
        int connectIndex = 0;
        /// Which end of that piece's road: −1 main end, −2 main start, 0 and up an extra end.
        int connectEndIndex = 0;
    };
    /// The stored reference to a piece in a level.
    struct SerlzData {
        std::string mpID;
        ExtraPieceData extraPieceData;
    };
    /// Scenery that exists in one theme only.
    class TaggedDecor : public Corvid::EnumTaggedObject<MapTheme, engine::Ref<engine::Transform>> {
    public:
        using EnumTaggedObject::EnumTaggedObject;
    };

    const char* TypeName() const override { return "MapPiece"; }

    std::string mpID;
    std::vector<TaggedDecor> taggedDecors;
    engine::Ref<Road> road;
    std::vector<engine::Ref<EnemyRoadBase>> enemyRoads;
    /// Poses only: the game camera copies the one `focusCamera()` picks.
    std::vector<engine::Ref<engine::Camera>> focusCameras;
    ExtraPieceData extraPieceData;
    engine::Ref<LevelRoot> levelRoot;
    /// Drawn when play starts; drives this piece's traffic and the cars leaving its stop.
    float speed = 0.0f;

    SerlzData Serialize() const;
    void Deserialize(const SerlzData& data);

    void SpawnAsStart();
    void SpawnAfter(const MapPiece* piece);
    /// Turns and moves this piece so its road starts where `piece`'s road ends, head to head.
    void PositionAfter(const MapPiece* piece);
    void SpawnAsExtraTo(const MapPiece* piece, int endIndex);
    /// The same at one end of `piece`'s road (see Road::GetWorldEndPoint).
    void ExtraPositionAfter(const MapPiece* piece, int end);

    void OnSpawnedInRoot(LevelRoot* root);
    void StartPlaying();
    void StopPlaying();
    /// Turns every collider under the road on or off.
    void Activate(bool a);
    /// The pose picked by the configured focus index, wrapping around the list; none without poses.
    engine::Camera* focusCamera() const;

    /// Marks the road's ends for a preview image, and clears the marks after it.
    void OnPreviewCapturing();
    void OnPreviewCaptured();

    /// Fills `road` and `enemyRoads` from the children (authoring).
    void Reset();

private:
    void AttachTo(engine::Vector3 endPos, engine::Vector3 endDir);
};
