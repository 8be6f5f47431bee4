#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/IResolutionChangedHandler.h"

namespace engine {
class RectTransform;
}

namespace Tandem {

/// Gives a UI rectangle extra room on particular devices: each pad takes a fixed amount from the
/// top and the bottom when all of its conditions (device facts) hold. A point-anchored element is
/// moved, a full-height stretched one inset, a partly stretched one moved as a whole. Applied when
/// enabled and whenever the resolution changes; always from the layout it had at first.
class Padinator : public engine::Component, public engine::IResolutionChangedHandler {
public:
    const char* TypeName() const override { return "Padinator"; }

    /// One device fact, with the words its condition is written with.
    struct ConditionPropertyInfo {
        std::string name;
        std::string positive = "Is";
        std::string negative = "Not";
        std::function<bool()> value;
    };

    /// The device facts a condition may name.
    class Conditions {
    public:
        static bool Android();
        static bool iOS();
        static bool iPhoneX();
        static bool Tablet();
        static bool BannerAds() { return true; }

        static const std::vector<ConditionPropertyInfo>& Properties();
        static const std::vector<std::string>& Names();
        static const std::vector<ConditionPropertyInfo>& Infos() { return Properties(); }
        /// The fact of that exact name, or none.
        static const ConditionPropertyInfo* Property(const std::string& name);
    };

    struct ConditionInfo {
        bool negate = false;
        std::string propertyName;

        /// The fact named, looked up on first use; none when unknown.
        const ConditionPropertyInfo* Property() const;
        /// "Is iPhoneX", "Not Tablet", "Not Has BannerAds".
        std::string ToString() const;

    private:
        mutable std::optional<const ConditionPropertyInfo*> resolved;
    };

    struct Pad {
        float top = 0.0f;
        float bottom = 0.0f;
        std::vector<ConditionInfo> conditions;

        /// Every known condition holds (unknown ones are skipped; none at all: it applies).
        bool Accept() const;
        /// The conditions joined with " && ".
        std::string ToString() const;
    };

    Padinator();

    std::vector<Pad> pads;

    void Apply();
    void Restore();
    void ApplyNewResolution() override { Apply(); }
    /// Writes the text (in blue) when the shift is at least one unit.
    void Log(float shift, const std::string& text) const;

    engine::Vector2 OriginalPosition();
    engine::Vector2 OriginalOffsetMin();
    engine::Vector2 OriginalOffsetMax();

    void OnEnable() override { Apply(); }

private:
    engine::RectTransform* Rect() const;

    std::optional<engine::Vector2> _originalPosition;
    std::optional<engine::Vector2> _originalOffsetMin;
    std::optional<engine::Vector2> _originalOffsetMax;
};

} // namespace Tandem
