#include "game/ui/CoinCorner.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "game/session/GamePrefs.h"
#include "game/ui/GameSounds.h"

REFLECT_TYPE(CoinCorner, Tandem::DataProvider)
{
    type.Field("valueText", &CoinCorner::valueText)
        .Field("coinChangeSpeed", &CoinCorner::coinChangeSpeed)
        .Field("coinChangeTime", &CoinCorner::coinChangeTime);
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

void CoinCorner::Update()
{
    const float diff = static_cast<float>(targetCoin) - displayCoin;
    if (diff == 0.0f) return;
    // Small gaps close in the shortest time, easing in; big ones scroll at the set speed, within bounds.
    const float t = std::clamp(diff / coinChangeSpeed, coinChangeTime.Min(), coinChangeTime.Max());
    float next = displayCoin + diff / t * engine::Time::DeltaTime();
    // Never overshoot: the last step lands on the target, so the counter reads exactly.
    if ((diff > 0.0f && next > targetCoin) || (diff < 0.0f && next < targetCoin) ||
        std::abs(static_cast<float>(targetCoin) - next) < 0.01f)
        next = static_cast<float>(targetCoin);
    SetDisplayCoin(next);
}
