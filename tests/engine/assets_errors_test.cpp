/*
 * Loads asset files that each hold one bad component value and checks that loading fails with a
 * message precise enough to find it. Every case goes through LoadTemplate, which returns null and
 * logs the error, and then through Instantiate, which must return null too. The fixture points the
 * resource folder at the test data for as long as a test runs. At the end the scene must be empty,
 * so a failed load leaves no half-built objects behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "tests/engine/assets_fixture.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class AssetsErrors : public testsupport::EngineTest {
protected:
    // Built after the engine base and destroyed before it, so the earlier resource folder is
    // restored while the base still exists.
    assetstest::ScopedFixtureResources resources;
};

TEST_F(AssetsErrors, BadComponentValuesFailWithTheirFileObjectAndField)
{
    struct Case {
        // Resource name without the .json ending, which the message adds.
        std::string name;
        std::string message; // file: object path: component.field: problem
    };
    // Messages are matched as fragments, so some stop before the list of allowed values. The cases
    // cover unknown names, wrong types, numbers out of range, nested list entries such as
    // clips[1].tracks[1], a reference to an object without the needed component, and an unknown
    // method.
    const std::vector<Case> cases = {
        {"Assets/Bad/LightShadows",
         "Assets/Bad/LightShadows.json: Rig/Sun: Light.Shadows: unknown LightShadows value 'Sharp' (expected one of: "
         "None, Hard, Soft)"},
        {"Assets/Bad/CameraFieldOfView",
         "Assets/Bad/CameraFieldOfView.json: Rig/Camera: Camera.FieldOfView: expected a number, got string \"wide\""},
        {"Assets/Bad/MeshKind", "Assets/Bad/MeshKind.json: Block: MeshRenderer.Mesh.kind: unknown MeshKind value "
                                "'Pyramid'"},
        {"Assets/Bad/MeshSegments",
         "Assets/Bad/MeshSegments.json: Pole: MeshRenderer.Mesh: segments 100000 is out of range (3 to 256)"},
        {"Assets/Bad/MaterialColor", "Assets/Bad/MaterialColor.json: Block: MeshRenderer.Material.color: expected "
                                     "\"#RRGGBB\""},
        {"Assets/Bad/SpriteSize",
         "Assets/Bad/SpriteSize.json: Hud/Dot: Image.Sprite: size 100000 is out of range (1 to 2048)"},
        {"Assets/Bad/FillMethod", "Assets/Bad/FillMethod.json: Hud/Timer: Image.FillMethod: unknown FillMethod value "
                                  "'Radial' (expected one of: Horizontal, Vertical, Radial360)"},
        {"Assets/Bad/FontSize",
         "Assets/Bad/FontSize.json: Hud/Title: Text.FontSize: expected an integer, got string \"big\""},
        {"Assets/Bad/TrackEase",
         "Assets/Bad/TrackEase.json: Panel: UiAnimator.clips[1].tracks[1].ease: unknown Ease value 'OutWobble'"},
        {"Assets/Bad/ScrollContent",
         "Assets/Bad/ScrollContent.json: Scroll: ScrollRect.Content: reference 'list' (object Scroll/List) has no "
         "RectTransform"},
        {"Assets/Bad/ClickMethod",
         "Assets/Bad/ClickMethod.json: Hud/Play: Button.onClick[0]: UiAnimator has no method 'SetTriger'"},
        {"Assets/Bad/AudioBus", "Assets/Bad/AudioBus.json: Horn: AudioSource.Bus: unknown AudioBus value 'Voice'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, an entry left by the previous case could be taken for this one's.
        LogSink().Clear();
        EXPECT_EQ(Resources::LoadTemplate(c.name), nullptr);
        auto entries = LogSink().Entries();
        // Must be an ASSERT, because back() on an empty list is undefined.
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().level, LogLevel::Error);
        EXPECT_NE(entries.back().message.find(c.message), std::string::npos)
            << "expected: " << c.message << "\n     got: " << entries.back().message;
        EXPECT_EQ(Instantiate(c.name), nullptr);
    }
    // Checked once after all cases: an object left by any of them would still be found here.
    EXPECT_TRUE(engine->AllGameObjects().empty());
}

} // namespace
