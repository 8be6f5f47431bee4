#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/ui/IResolutionChangedHandler.h"
#include "engine/ui/ResolutionSystem.h"
#include "tests/engine/ui_fixture.h"

using namespace engine;

namespace {

/// Records the canvas size it finds each time it is told of a new resolution.
class LayoutProbe : public Component, public IResolutionChangedHandler {
public:
    const char* TypeName() const override { return "LayoutProbe"; }
    void ApplyNewResolution() override
    {
        seen.push_back(canvas->GetRectTransform()->SizeDelta());
        if (fail) throw std::runtime_error("probe failed");
    }
    Canvas* canvas = nullptr;
    bool fail = false;
    std::vector<Vector2> seen;
};

class ResolutionChange : public uitest::UiTest {
protected:
    LayoutProbe* Probe(Canvas* canvas)
    {
        auto* probe = GameObject::Create("Probe")->AddComponent<LayoutProbe>();
        probe->canvas = canvas;
        return probe;
    }
};

TEST_F(ResolutionChange, HandlersHearEachNewSizeOnceAfterTheUiIsLaidOut)
{
    Canvas* canvas = MakeCanvas();
    LayoutProbe* probe = Probe(canvas);
    LayoutProbe* broken = Probe(canvas);
    broken->fail = true;
    LayoutProbe* disabled = Probe(canvas);
    disabled->SetEnabled(false);
    Frames(1); // the fixture's screen size is new to the engine
    probe->seen.clear();
    broken->seen.clear();
    LogSink().Clear();
    Frames(2);
    EXPECT_TRUE(probe->seen.empty()) << "no change, no call";

    // The canvas keeps the reference width (match 0): 1080 wide, the height follows the aspect.
    Screen::SetSize(1080, 1080);
    Frames(1);
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_FLOAT_EQ(probe->seen[0].y, 1080.0f);
    EXPECT_EQ(broken->seen.size(), 1u);
    EXPECT_TRUE(disabled->seen.empty());
    EXPECT_EQ(LogSink().Count(LogLevel::Error), 1u) << "a failing handler is logged, the others still run";
    Frames(3);
    EXPECT_EQ(probe->seen.size(), 1u);

    // A tool's request applies at once, even with no change.
    ResolutionSystem::Current()->ApplyNow();
    EXPECT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(ResolutionSystem::Handlers().size(), 2u);
}

} // namespace
