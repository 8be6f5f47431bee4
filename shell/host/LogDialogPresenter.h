#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "shell/host/IDialogPresenter.h"

/// The desktop host's presenter until the game's UI provides one: writes toasts and dialogs to the
/// log. In headless runs nobody can press a button, so it answers each dialog itself on the next
/// frame, through the host message path: with the configured button when the dialog has it, else
/// with the cancel button, else with the last button shown.
class LogDialogPresenter : public IDialogPresenter, public engine::EngineSystem {
public:
    LogDialogPresenter() = default;
    ~LogDialogPresenter() override;
    LogDialogPresenter(const LogDialogPresenter&) = delete;
    LogDialogPresenter& operator=(const LogDialogPresenter&) = delete;

    void ShowToast(const std::string& message) override;
    void ShowDialog(const DialogRequest& dialog) override;

    std::optional<int> HeadlessButton() const { return headlessButton; }
    void SetHeadlessButton(std::optional<int> button) { headlessButton = button; }
    /// The button a headless run presses for this dialog; none when it shows no button.
    std::optional<int> AnswerFor(const DialogRequest& dialog) const;

    void BeginFrame() override;

private:
    struct PendingAnswer {
        int button;
        int shownInFrame;
    };
    std::optional<int> headlessButton;
    std::vector<PendingAnswer> pending;
    // The engine this presenter is hooked into (engines come and go in tests).
    std::optional<std::uint64_t> engineId;
};
