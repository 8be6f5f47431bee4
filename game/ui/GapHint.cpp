#include "game/ui/GapHint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraController.h"
#include "game/session/GameController.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/EnemyRoadCar.h"
#include "game/vehicles/EnemyVehicle.h"
#include "game/world/CombinedPlayPath.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapPiece.h"

REFLECT_TYPE(GapHint, engine::Component)
{
    type.Field("group", &GapHint::group)
        .Field("cue", &GapHint::cue)
        .Field("label", &GapHint::label)
        .Field("prePlayGroup", &GapHint::prePlayGroup)
        .Field("prePlayHint", &GapHint::prePlayHint)
        .Field("lastLevelIndex", &GapHint::lastLevelIndex)
        .Field("passesToLearn", &GapHint::passesToLearn)
        .Field("waitText", &GapHint::waitText)
        .Field("goText", &GapHint::goText)
        .Field("waitColor", &GapHint::waitColor)
        .Field("goColor", &GapHint::goColor)
        .Field("fadeTime", &GapHint::fadeTime);
}

namespace {

/// Half the width of the convoy's way as a crossing vehicle meets it, with a margin.
constexpr float WayHalfWidth = 1.0f;
/// The longest crossing vehicle: what a road is due to send next is taken to be this long.
constexpr float LongestVehicle = 3.3f;
/// From a stop line to where the first lane of its crossing begins.
constexpr float FirstLaneOffset = 1.0f;
/// Added to the time a car takes over the crossing: a player's tap is not a bot's.
constexpr float ReactionMargin = 0.35f;

/// Distance along the road's path of the point nearest to `world` (ground plane).
float DistanceAlong(const EnemyRoadBase& road, engine::Vector3 world)
{
    const engine::Vector3 local = road.GetTransform()->InverseTransformPoint(world);
    float best = 0.0f;
    float bestGap = INFINITY;
    for (float d = 0.0f; d <= road.processedPath->length; d += 0.25f) {
        auto at = road.processedPath->Interpolate(d, true);
        if (!at) break;
        const engine::Vector3 p = at->Position();
        const float gap = (p.x - local.x) * (p.x - local.x) + (p.z - local.z) * (p.z - local.z);
        if (gap < bestGap) {
            bestGap = gap;
            best = d;
        }
    }
    return best;
}

/// Whether something `length` long with its centre at `centre` on the road, coming on at the
/// road's speed, stays clear of the way at `way` for the next `seconds`.
bool StaysClear(float centre, float length, float way, float speed, float seconds)
{
    const float rear = centre - length * 0.5f;
    const float front = centre + length * 0.5f + speed * seconds;
    return rear > way + WayHalfWidth || front < way - WayHalfWidth;
}

/// Lays the band over the lanes of the stop's crossing: from a car length past the stop line
/// (where the first lane begins) to the far end, as the camera sees it now.
void Cover(engine::Image& cue, const LevelRoot& root, const CombinedPlayPath::StopPoint& stop,
           const CameraController& camera)
{
    auto nearEdge = root.combinedPlayPath->Interpolate(stop.startInterp.distance + FirstLaneOffset, true);
    const engine::Vector3 from =
        camera.ConvertPositionToUI(nearEdge ? nearEdge->Position() : stop.startInterp.Position());
    const engine::Vector3 to = camera.ConvertPositionToUI(stop.endInterp.Position());
    engine::Transform* t = cue.GetTransform();
    t->SetPosition((from + to) * 0.5f);
    const auto* rect = cue.GetGameObject()->GetComponent<engine::RectTransform>();
    const float unit = rect ? rect->SizeDelta().y * t->LossyScale().y / std::max(1e-4f, t->LocalScale().y) : 0.0f;
    if (unit > 0.0f) t->SetLocalScale({1.0f, std::max(0.6f, std::abs(to.y - from.y) / unit), 1.0f});
}

} // namespace

bool GapHint::CrossingClear(const LevelRoot& root)
{
    if (!root.combinedPlayPath) return false;
    const CombinedPlayPath::StopPoint* stop = root.combinedPlayPath->GetStopPoint(root.currentStopIndex, false);
    if (!stop || !stop->mapPiece) return false;
    const engine::Vector3 middle = (stop->startInterp.Position() + stop->endInterp.Position()) * 0.5f;
    const float zone = stop->endInterp.distance - stop->startInterp.distance;
    const Car* car = root.FrontWaitingCar();
    const float carLength = car ? car->cachedLength : 1.25f;
    const float carSpeed = stop->mapPiece->speed * 1.25f;
    if (carSpeed <= 0.0f) return false;
    // From the stop line until its rear has left the crossing.
    const float seconds = (zone + carLength) / carSpeed + ReactionMargin;
    for (const auto& ref : stop->mapPiece->enemyRoads) {
        const auto* road = dynamic_cast<const EnemyRoadCar*>(ref.Get());
        if (!ref) continue;
        if (!road || road->crashRoad || !road->processedPath) return false;
        const float way = DistanceAlong(*road, middle);
        for (const auto& obstacle : road->obstacles) {
            const auto* vehicle = dynamic_cast<const EnemyVehicle*>(obstacle.Get());
            if (!vehicle || vehicle->isPoweredThrough || !vehicle->GetGameObject()->ActiveInHierarchy()) continue;
            if (!StaysClear(vehicle->distance, vehicle->ActualLength(), way, road->speed, seconds)) return false;
        }
        // The next car appears at the road's start once the road has rolled past its due mark.
        if (road->nextCarPrefab) {
            const float centre = road->rolledDistance - road->nextCarRolledDistance - LongestVehicle * 0.5f;
            if (!StaysClear(centre, LongestVehicle, way, road->speed, seconds)) return false;
        }
    }
    return true;
}

int GapHint::Passes(const LevelRoot& root)
{
    int passes = 0;
    for (const auto& car : root.cars)
        if (car && car->stopIndex > 0) passes += car->stopIndex - 1 + (car->passedStopEnd ? 1 : 0);
    return passes;
}

void GapHint::Update()
{
    GameController* game = GameController::Current();
    LevelRoot* root = game ? game->activeRoot.Get() : nullptr;
    if (root != watched.Get()) {
        watched = root;
        learned = false;
        shown = 0.0f;
    }
    bool show = root && root->levelIndex <= lastLevelIndex && !learned &&
                game->gameState == GameController::State::Playing && !game->powerupActive && root->canMoveCar();
    if (show && Passes(*root) >= passesToLearn) {
        learned = true;
        show = false;
    }
    const Car* car = show ? root->FrontWaitingCar() : nullptr;
    show = show && car && car->isAtStop && !car->isCrashed;
    const float step = fadeTime > 0.0f ? engine::Time::UnscaledDeltaTime() / fadeTime : 1.0f;
    shown = show ? std::min(1.0f, shown + step) : std::max(0.0f, shown - step);
    if (group) group->SetAlpha(shown);
    const bool clear = shown > 0.0f && root && CrossingClear(*root);
    const bool prePlay = prePlayGroup && prePlayGroup->ActiveSelf();
    // Before the first tap the pre-play line says to tap; while the way is shut the words say to wait.
    if (prePlayHint) {
        const bool tapLine = shown <= 0.0f || clear || !prePlay;
        if (prePlayHint->ActiveSelf() != tapLine) prePlayHint->SetActive(tapLine);
    }
    if (shown <= 0.0f) return;

    if (cue) {
        const CombinedPlayPath::StopPoint* stop =
            root->combinedPlayPath ? root->combinedPlayPath->GetStopPoint(root->currentStopIndex, false) : nullptr;
        CameraController* camera = CameraController::Current();
        if (stop && camera) Cover(*cue, *root, *stop, *camera);
        // A slow breath, quicker while the way is open.
        const float beat = clear ? 6.0f : 3.0f;
        engine::Color colour = clear ? goColor : waitColor;
        colour.a *= 0.45f + 0.2f * std::sin(static_cast<float>(engine::Time::UnscaledTime()) * beat);
        cue->SetColor(colour);
    }
    if (label) {
        const bool speak = !prePlay || !clear;
        label->GetGameObject()->SetActive(speak);
        if (speak) {
            label->SetText(clear ? goText : waitText);
            label->SetColor(clear ? goColor : engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }
}
