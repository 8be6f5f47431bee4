#include "bridge/native/Vibrator.h"

#include "bridge/base/HapticConfig.h"
#include "bridge/native/HostCall.h"
#include "kit/time/TimeUtils.h"

using native_detail::CallHost;

void Vibrator::PaintCube() { RateLimited(lastPaintTs, 25); }
void Vibrator::DropCube() { RateLimited(lastDropTs, 50); }

void Vibrator::Vibrate(std::int64_t milliseconds)
{
    CallHost("Vibrator.vibrate", [&](IHostApp& host) { host.VibratorVibrate(milliseconds); });
}

void Vibrator::Vibrate(std::int64_t milliseconds, int amplitude)
{
    CallHost("Vibrator.vibrate", [&](IHostApp& host) { host.VibratorVibrate(milliseconds, amplitude); });
}

void Vibrator::RateLimited(double& last, std::int64_t milliseconds)
{
    double now = TimeUtils::CurrentSeconds();
    double elapsed = now - last;
    // A last time in the future means the device clock was set back: that must not silence the
    // haptic until the clock catches up again.
    if (elapsed >= 0.0 && elapsed < HapticConfig::TapticRate()) return;
    last = now;
    Vibrate(milliseconds);
}
