#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

/// The persistent start-up component of the boot scene: starts ads, notifications and analytics in
/// order at creation, forwards pause and resume to everything that saves or reports, and takes the
/// host app's text messages (it is the object the host addresses as "Bootstrap").
class Bootstrap : public engine::Component {
public:
    const char* TypeName() const override { return "Bootstrap"; }
    static Bootstrap* Instance() { return instance.Get(); }

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // Host messages.
    void OnNativeMessage(const std::string& msg);
    void SetTapticRate(const std::string& str);
    void ShowFps();
    void ShowAdsConsole();
    void GodIt() {}

private:
    static inline engine::Ref<Bootstrap> instance;
};
