#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "kit/camera/CameraExtra.h"

/// Shoots the current view once per entry of a table of device resolutions, as store screenshots:
/// for each entry the screen takes the entry's size (the window, or the headless screen), every
/// layout handler re-lays itself out, and a PNG named after the entry goes to `path`. The game is
/// paused while shooting, and the screen size and time scale come back afterwards.
class Screenshoter : public engine::Component {
public:
    const char* TypeName() const override { return "Screenshoter"; }

    struct Resolution {
        std::string name;
        int width = 0;
        int height = 0;
        int widthDp = 0;
        int heightDp = 0;

        Resolution() = default;
        Resolution(std::string name, int width, int height) : Resolution(std::move(name), width, height, width, height)
        {
        }
        Resolution(std::string name, int width, int height, int widthDp, int heightDp)
            : name(std::move(name)), width(width), height(height), widthDp(widthDp), heightDp(heightDp)
        {
        }
        float Aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
        /// "[name (WxH) (Wdp x Hdp)]".
        std::string ToString() const;
    };

    static const std::vector<Resolution>& DefaultResolutions();

    bool pauseOnShoot = true;
    bool landscape = false;
    /// The output directory.
    std::string path;
    std::vector<Resolution> resolutions = DefaultResolutions();
    /// Give the screen each entry's size before shooting it; off, the shots keep the screen's own
    /// size and only the layout handlers run.
    bool resizeScreen = true;

    /// The scene's camera helper, found on first use.
    Corvid::CameraExtra* C();

    void LoadDefaultResolutions() { resolutions = DefaultResolutions(); }
    /// Starts a shooting run over `resolutions` (see the class comment); "Select Path " or
    /// "Invalid Path " in the error log when `path` is not a usable directory.
    void Shot();
    /// A run is in progress.
    bool Shooting() const { return shooting; }
    /// The files the last run asked for, in order.
    const std::vector<std::string>& ShotFiles() const { return shotFiles; }

    void DoCapture(const Resolution& resolution);
    /// Saves one screenshot: namePrefix + " Screenshot " + local date and time + ".png" in `path`.
    void Capture(const std::string& namePrefix);
    /// Lays the UI out and calls every layout handler of the loaded scenes.
    void ApplyNewResolution();
    engine::Routine IEApplyResolution(Resolution resolution);

    void Start() override;
    /// A run cut short still gives the screen size and time scale back.
    void OnDisable() override;

private:
    engine::Routine ShootRoutine();
    void FinishRun();
    static void ResizeScreen(int width, int height);

    engine::Ref<Corvid::CameraExtra> c;
    bool shooting = false;
    float savedTimeScale = 1.0f;
    int savedWidth = 0;
    int savedHeight = 0;
    std::vector<std::string> shotFiles;
};
