#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/vehicles/EnemyRoadBase.h"

class EnemyTrain;
class TrainSiren;

/// A rail crossing: one long train at random intervals, announced by its sirens.
class EnemyRoadTrain : public EnemyRoadBase {
public:
    const char* TypeName() const override { return "EnemyRoadTrain"; }

    std::vector<engine::Ref<TrainSiren>> sirens;
    engine::Ref<EnemyTrain> train;
    /// The running train cycle, if any.
    engine::RoutineHandle trainRoutine;

    /// Seconds the sirens sound before the train shows.
    static constexpr float SirenLead = 2.0f;

    void OnStart() override;
    void OnActiveChanged() override;
    /// Quiet interval, sirens, the train across and past the end; again while the road is active.
    engine::Routine TrainRoutine();

private:
    void SetSirens(bool on);
    /// Puts the train so that the point `localZ` along its model lands on `pos`.
    void PlaceTrain(float localZ, engine::Vector3 pos);
};
