/*
 * Animates a coin counter towards a target balance. ResetCoin jumps straight to the saved balance,
 * while UpdateTargetCoin moves only the target and leaves Update to close the gap frame by frame.
 * Every change of the number goes through SetDisplayCoin, which notifies the binding only when the
 * rounded value differs. The flying coin is decoration: it neither reads nor changes the balance.
 */
#include "game/ui/CoinCorner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Instantiate.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/session/GamePrefs.h"
#include "game/ui/GameSounds.h"

REFLECT_TYPE(CoinCorner, Tandem::DataProvider)
{
    type.Field("valueText", &CoinCorner::valueText)
        .Field("coinChangeSpeed", &CoinCorner::coinChangeSpeed)
        .Field("coinChangeTime", &CoinCorner::coinChangeTime)
        .Field("icon", &CoinCorner::icon)
        .Field("flightTime", &CoinCorner::flightTime);
}

void CoinCorner::SetDisplayCoin(float value)
{
    displayCoin = value;
    const int whole = engine::Mathf::RoundToInt(value);
    if (whole == shown) return;
    shown = whole;
    RaiseDataChanged(GetData());
}

void CoinCorner::ResetCoin()
{
    targetCoin = GamePrefs::Coin();
    SetDisplayCoin(static_cast<float>(targetCoin));
}

void CoinCorner::UpdateTargetCoin()
{
    targetCoin = GamePrefs::Coin();
    GameSounds::Play("coin");
}

void CoinCorner::FlyCoinFrom(engine::Vector3 uiPosition, engine::Transform* parent)
{
    engine::Transform* target = icon.Get();
    if (!target || !parent) return;
    engine::GameObject* coin = engine::Instantiate(target->GetGameObject(), parent);
    if (!coin) return;
    coin->SetName("FlyingCoin");
    engine::Transform* t = coin->GetTransform();
    t->SetPosition(uiPosition);
    t->SetLocalScale(engine::Vector3(0.6f, 0.6f, 1.0f));
    // The landing callback runs after the flight, when either object may already be gone, so it
    // holds Refs and tests them.
    engine::Ref<engine::GameObject> flying(coin);
    engine::Ref<engine::Transform> counter(target);
    // It pops up where the coin was, then speeds into the counter, which bounces as it lands.
    engine::Tweens::NewSequence()
        .SetTarget(t)
        .Append(engine::Tweens::Scale(t, engine::Vector3(1.5f, 1.5f, 1.0f), flightTime * 0.3f)
                    .SetEase(engine::Ease::OutBack))
        .Append(engine::Tweens::Move(t, target->Position(), flightTime * 0.7f).SetEase(engine::Ease::InCubic))
        .Join(engine::Tweens::Scale(t, engine::Vector3(1.0f, 1.0f, 1.0f), flightTime * 0.7f))
        .AppendCallback([flying, counter] {
            if (flying) Destroy(flying.Get());
            if (!counter) return;
            // Coins landing close together would otherwise stack their punches; the earlier bounce
            // ends and the scale returns to 1 first.
            engine::Tweens::KillTarget(counter.Get(), true);
            counter->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
            engine::Tweens::PunchScale(counter.Get(), engine::Vector3(0.35f, 0.35f, 0.0f), 0.3f, 4, 1.0f);
        });
}

void CoinCorner::Update()
{
    const float diff = static_cast<float>(targetCoin) - displayCoin;
    // Exact comparison works here because the last step below assigns the target itself.
    if (diff == 0.0f) return;
    // Small gaps close in the shortest time, easing in; big ones scroll at the set speed, within bounds.
    const float t = std::clamp(diff / coinChangeSpeed, coinChangeTime.Min(), coinChangeTime.Max());
    // The speed is the gap over t, worked out anew each frame. With the default settings a gap of
    // 40 gives 2 s, so 20 coins per second; a gap of 100 gives 5 s, cut to 3, so about 33 per
    // second. Below 20 the step shrinks with the gap, which is why a remainder under 0.01 snaps to
    // the target.
    float next = displayCoin + diff / t * engine::Time::DeltaTime();
    // Never overshoot: the last step lands on the target, so the counter reads exactly.
    if ((diff > 0.0f && next > targetCoin) || (diff < 0.0f && next < targetCoin) ||
        std::abs(static_cast<float>(targetCoin) - next) < 0.01f)
        next = static_cast<float>(targetCoin);
    SetDisplayCoin(next);
}
