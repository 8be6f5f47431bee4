/*
 * Chains a level's pieces by moving each one until its road starts at another road's end, and
 * passes the start and stop of play on to the crossings. Positions are worked out in world space
 * from the other piece's road, so that piece must already stand in its final place.
 * OnSpawnedInRoot stores the root from which StartPlaying later reads the spawn settings, so it
 * has to come first. Reset fills the road and crossing references that the other methods rely on,
 * and the two preview methods work as a pair.
 */
#include "game/world/MapPiece.h"

#include "bridge/config/GlobalConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/AssetDescriptions.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/session/Level.h"
#include "game/vehicles/EnemyRoadBase.h"
#include "game/vehicles/SpawnConfig.h"
#include "game/world/LevelRoot.h"
#include "game/world/Road.h"
#include "kit/math/ArrayExtensions.h"

REFLECT_VALUE_TYPE(MapPiece::ExtraPieceData)
{
    type.Field("isValid", &MapPiece::ExtraPieceData::isValid)
        .Field("connectIndex", &MapPiece::ExtraPieceData::connectIndex)
        .Field("connectEndIndex", &MapPiece::ExtraPieceData::connectEndIndex);
}

REFLECT_VALUE_TYPE(MapPiece::SerlzData)
{
    type.Field("mpID", &MapPiece::SerlzData::mpID).Field("extraPieceData", &MapPiece::SerlzData::extraPieceData);
}

REFLECT_VALUE_TYPE(MapPiece::TaggedDecor)
{
    type.Field("tag", &MapPiece::TaggedDecor::tag).Field("obj", &MapPiece::TaggedDecor::obj);
}

REFLECT_TYPE(MapPiece, engine::Component)
{
    type.Field("mpID", &MapPiece::mpID)
        .Field("taggedDecors", &MapPiece::taggedDecors)
        .Field("road", &MapPiece::road)
        .Field("enemyRoads", &MapPiece::enemyRoads)
        .Field("focusCameras", &MapPiece::focusCameras)
        .Field("extraPieceData", &MapPiece::extraPieceData)
        .Field("levelRoot", &MapPiece::levelRoot)
        .Field("speed", &MapPiece::speed)
        .Method("OnPreviewCapturing", &MapPiece::OnPreviewCapturing)
        .Method("OnPreviewCaptured", &MapPiece::OnPreviewCaptured);
}

namespace {

// The name is all that ties the two preview methods together: one creates objects under it, the
// other destroys every object below the piece that bears it.
constexpr const char* PreviewMarkName = "#TODESTROY";

} // namespace

MapPiece::SerlzData MapPiece::Serialize() const { return {mpID, extraPieceData}; }

// Takes only the attachment data; mpID keeps the value this piece already has.
void MapPiece::Deserialize(const SerlzData& data) { extraPieceData = data.extraPieceData; }

void MapPiece::SpawnAsStart() { GetTransform()->SetLocalPosition({}); }

void MapPiece::SpawnAfter(const MapPiece* piece) { PositionAfter(piece); }

// End -1 is the main end of the other road, so the plain chain and the extra pieces share one
// placement routine.
void MapPiece::PositionAfter(const MapPiece* piece) { ExtraPositionAfter(piece, -1); }

void MapPiece::SpawnAsExtraTo(const MapPiece* piece, int endIndex) { ExtraPositionAfter(piece, endIndex); }

void MapPiece::ExtraPositionAfter(const MapPiece* piece, int end)
{
    const Road* other = piece ? piece->road.Get() : nullptr;
    // Without both roads there is nothing to align, so the piece stays where it is and only a
    // warning is logged.
    if (!other || !road) {
        engine::Log::Warning("Map piece '" + mpID + "' cannot attach: a road is missing");
        return;
    }
    engine::Vector3 endPos, endDir;
    other->GetWorldEndPoint(end, endPos, endDir);
    engine::Vector3 startPos, startDir;
    road->GetWorldMainStartPoint(startPos, startDir);

    // Head to head: our start direction turns onto the reverse of their end direction; only the
    // yaw is kept so pieces stay level.
    engine::Transform* t = GetTransform();
    t->SetRotation(engine::Quaternion::FromToRotation(startDir, -endDir) * t->Rotation());
    t->SetEulerAngles({0.0f, t->EulerAngles().y, 0.0f});
    // Turning the piece swings its road start around the pivot, so the point read before the turn
    // is out of date and must be read again before the move.
    road->GetWorldMainStartPoint(startPos, startDir);
    // With the start now at (0, 0, 2) and the other end at (10, 0, 5), the piece shifts by (10, 0,
    // 3) and the two points meet.
    t->SetPosition(t->Position() + (endPos - startPos));
}

void MapPiece::OnSpawnedInRoot(LevelRoot* root)
{
    levelRoot = root;
    if (!root) return;
    // The root's mapTheme must be settled before this runs, because the comparison is made once
    // here. Decor of other themes is switched off, not removed.
    for (const TaggedDecor& decor : taggedDecors)
        if (engine::Transform* obj = decor.obj.Get()) obj->GetGameObject()->SetActive(decor.tag == root->mapTheme);
}

void MapPiece::StartPlaying()
{
    const LevelRoot* root = levelRoot.Get();
    // Without a root, level or spawn config, speed keeps its earlier value and the crossings get
    // default distances.
    const SpawnConfig* config = root && root->level ? root->level->spawnConfig.get() : nullptr;
    SpawnConfig::SpawnDistance distances;
    if (config) {
        // One draw serves the whole piece, so all its crossings receive the same speed.
        speed = config->speed.Rnd();
        distances = config->distance;
    }
    for (const auto& camera : focusCameras)
        if (camera) camera->SetEnabled(false);
    for (const auto& crossing : enemyRoads)
        if (crossing) crossing->StartPlaying(levelRoot.Get(), speed, distances);
}

void MapPiece::StopPlaying()
{
    for (const auto& crossing : enemyRoads)
        if (crossing) crossing->StopPlaying();
}

void MapPiece::Activate(bool a)
{
    if (!road) return;
    for (engine::Collider* collider : road->GetGameObject()->GetComponentsInChildren<engine::Collider>(true))
        collider->SetEnabled(a);
}

engine::Camera* MapPiece::focusCamera() const
{
    // An empty list has no length to wrap around, so it is answered first. With three poses, index
    // 4 gives pose 1.
    if (focusCameras.empty()) return nullptr;
    return Corvid::ArrayExtensions::GetRepeat(focusCameras, GlobalConfig::Values()->focusCameraIndex).Get();
}

void MapPiece::OnPreviewCapturing()
{
    if (!road) return;
    engine::Vector3 startPos, startDir, endPos, endDir;
    road->GetWorldMainStartPoint(startPos, startDir);
    road->GetWorldMainEndPoint(endPos, endDir);
    auto mark = [&](engine::MeshKind kind, engine::Vector3 position) {
        engine::GameObject* marker = engine::GameObject::Create(PreviewMarkName, GetGameObject()->GetScene());
        marker->GetTransform()->SetParent(GetTransform());
        // Set after parenting, and in world space like the road points, so the piece's own
        // placement does not shift the mark.
        marker->GetTransform()->SetPosition(position);
        engine::MeshShape shape;
        shape.kind = kind;
        auto* renderer = marker->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(shape.Make());
        renderer->SetSharedMaterial(engine::MaterialDesc{}.Make());
    };
    mark(engine::MeshKind::Sphere, startPos);
    mark(engine::MeshKind::Box, endPos);
}

void MapPiece::OnPreviewCaptured()
{
    // The marks are gathered before any is destroyed, so the hierarchy does not change during the
    // search. The IsAlive check covers a mark that went away together with another one.
    std::vector<engine::GameObject*> marks;
    for (engine::Transform* t : GetGameObject()->GetComponentsInChildren<engine::Transform>(true))
        if (t->GetGameObject()->Name() == PreviewMarkName) marks.push_back(t->GetGameObject());
    for (engine::GameObject* mark : marks)
        if (mark->IsAlive()) engine::Object::DestroyImmediate(mark);
}

void MapPiece::Reset()
{
    road = GetComponentInChildren<Road>(true);
    // Cleared first so that running this again does not list a crossing twice.
    enemyRoads.clear();
    for (EnemyRoadBase* crossing : GetGameObject()->GetComponentsInChildren<EnemyRoadBase>(true))
        enemyRoads.emplace_back(crossing);
}
