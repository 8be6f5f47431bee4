#pragma once

namespace engine {

/// A component that lays itself out again for a new screen size. The resolution system calls it
/// after the UI has been laid out for the new size: when the window is resized, when
/// `Screen::SetSize` changes the size (headless included), and when a tool asks for it.
class IResolutionChangedHandler {
public:
    IResolutionChangedHandler() = default;
    virtual ~IResolutionChangedHandler() = default;
    virtual void ApplyNewResolution() = 0;

protected:
    IResolutionChangedHandler(const IResolutionChangedHandler&) = default;
    IResolutionChangedHandler& operator=(const IResolutionChangedHandler&) = default;
};

} // namespace engine
