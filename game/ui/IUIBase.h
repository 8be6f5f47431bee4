#pragma once

/// A full-screen view the UI controller switches: shown means its scene object is active.
class IUIBase {
public:
    virtual ~IUIBase() = default;
    virtual bool IsShown() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};
