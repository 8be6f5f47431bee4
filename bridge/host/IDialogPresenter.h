#pragma once
#include <array>
#include <optional>
#include <string>

/// A native alert dialog as the host app is asked to show it. Button n (0 ok, 1 cancel, 2 more)
/// answers "dialog:" + n; an absent button is not shown.
struct DialogRequest {
    std::string title;
    std::string message;
    std::array<std::optional<std::string>, 3> buttons;
};

/// Draws the desktop host's toasts and alert dialogs (the game's UI implements it). A pressed
/// button answers through HostMessages::SendDialogAnswer, as the host app on a phone would.
class IDialogPresenter {
public:
    virtual ~IDialogPresenter() = default;
    virtual void ShowToast(const std::string& message) = 0;
    virtual void ShowDialog(const DialogRequest& dialog) = 0;
};
