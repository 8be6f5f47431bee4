#pragma once
#include <optional>

#include "bridge/host/IDialogPresenter.h"

/// The desktop host's presenter until the game's UI provides one: writes toasts and dialogs to the
/// log. In headless runs nobody can press a button, so it answers each dialog itself on the next
/// frame (the running engine keeps the answers it is owed), through the host message path: with the configured button
/// when the dialog has it, else with the cancel button, else with the last button shown.
class LogDialogPresenter : public IDialogPresenter {
public:
    void ShowToast(const std::string& message) override;
    void ShowDialog(const DialogRequest& dialog) override;

    std::optional<int> HeadlessButton() const { return headlessButton; }
    void SetHeadlessButton(std::optional<int> button) { headlessButton = button; }
    /// The button a headless run presses for this dialog; none when it shows no button.
    std::optional<int> AnswerFor(const DialogRequest& dialog) const;

private:
    std::optional<int> headlessButton;
};
