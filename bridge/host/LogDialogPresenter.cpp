#include "bridge/host/LogDialogPresenter.h"

#include "bridge/host/HostMessages.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace {

/// The answers owed to the running engine's dialogs; they go out in the frame after the dialog was
/// shown, never in the same one. An engine that ends takes its unsent answers with it.
class HeadlessDialogAnswers final : public engine::EngineSystem {
public:
    static constexpr int Order = engine::SystemOrder::Services;

    void Queue(int button) { pending.push_back({button, engine::Time::FrameCount()}); }

    void BeginFrame() override
    {
        // The due ones are taken out first because an answer may show the next dialog.
        std::vector<PendingAnswer> due;
        std::vector<PendingAnswer> later;
        for (const PendingAnswer& p : pending) (p.shownInFrame < engine::Time::FrameCount() ? due : later).push_back(p);
        pending = std::move(later);
        for (const PendingAnswer& p : due) {
            engine::Log::Info("Dialog: headless answer " + std::to_string(p.button));
            HostMessages::SendDialogAnswer(p.button);
        }
    }

private:
    struct PendingAnswer {
        int button;
        int shownInFrame;
    };
    std::vector<PendingAnswer> pending;
};

[[maybe_unused]] const bool registered = engine::SystemRegistry::Register<HeadlessDialogAnswers>();

} // namespace

void LogDialogPresenter::ShowToast(const std::string& message) { engine::Log::Info("Toast: " + message); }

std::optional<int> LogDialogPresenter::AnswerFor(const DialogRequest& dialog) const
{
    auto shown = [&](int button) { return button >= 0 && button < 3 && dialog.buttons[button].has_value(); };
    if (headlessButton && shown(*headlessButton)) return headlessButton;
    if (shown(1)) return 1;
    for (int button = 2; button >= 0; --button)
        if (shown(button)) return button;
    return std::nullopt;
}

void LogDialogPresenter::ShowDialog(const DialogRequest& dialog)
{
    std::string buttons;
    for (int i = 0; i < 3; ++i)
        if (dialog.buttons[i])
            buttons += (buttons.empty() ? "" : " | ") + std::to_string(i) + ": " + *dialog.buttons[i];
    engine::Log::Info("Dialog: " + dialog.title + " - " + dialog.message + " [" + buttons + "]");
    if (!engine::Application::IsHeadless()) return;

    std::optional<int> answer = AnswerFor(dialog);
    if (!answer) {
        engine::Log::Warning("Dialog: no button to answer with; it stays open");
        return;
    }
    if (!engine::Engine::HasCurrent()) {
        engine::Log::Warning("Dialog: no engine is running to answer it on the next frame");
        return;
    }
    engine::Engine::Current().System<HeadlessDialogAnswers>()->Queue(*answer);
}
