#pragma once
#include <any>

namespace Tandem {

class Popup;

/// Hears a popup's life cycle, in the order a popup goes through it.
class IPopupListener {
public:
    virtual ~IPopupListener() = default;
    virtual void OnBeginShow(Popup* popup, const std::any& data, bool animated) = 0;
    virtual void OnShown(Popup* popup) = 0;
    virtual void OnBeginDismiss(Popup* popup, bool animated, float duration) = 0;
    virtual void OnDismissed(Popup* popup) = 0;
    virtual void OnPaused(Popup* popup) = 0;
    virtual void OnResumed(Popup* popup) = 0;
    virtual void OnResumedActive(Popup* popup) = 0;
};

} // namespace Tandem
