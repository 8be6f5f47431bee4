// Material blits through custom passes: drawn under a display (xvfb-run), state only headless.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Passes run in the order given here. The fixed name matters too: the compile error text and the
// headless test both look for it.
ShaderPtr MakeShader(std::vector<ShaderPass> passes)
{
    auto shader = std::make_shared<Shader>();
    shader->SetName("Shaders/Test");
    shader->SetPasses(std::move(passes));
    return shader;
}

// The swizzle exchanges red and blue and keeps green and alpha, so pure red comes out as pure
// blue.
const ShaderPass SwapRedBlue{"Swap",
                             {},
                             {"in vec2 uv;", "out vec4 color;", "uniform sampler2D _MainTex;",
                              "void main() { color = texture(_MainTex, uv).bgra; }"}};
// Each uniform leaves its own mark: the tint scales all three colours, the lift adds only to
// green, and the texture's width in pixels over 400 adds only to blue. A value that fails to
// arrive therefore shows in a known channel.
const ShaderPass TintAndLift{"Tint",
                             {},
                             {"in vec2 uv;", "out vec4 color;", "uniform sampler2D _MainTex;", "uniform vec4 _Tint;",
                              "uniform float _Lift;", "uniform vec4 _MainTex_TexelSize;", "void main() {",
                              "  vec3 c = texture(_MainTex, uv).rgb * _Tint.rgb;",
                              "  color = vec4(c + vec3(0.0, _Lift, _MainTex_TexelSize.z / 400.0), 1.0);", "}"}};

class RenderedPasses : public testsupport::DrawingTest<32, 32> {
protected:
    static std::vector<int> CentreOf(const RenderTexture& image)
    {
        std::vector<std::uint8_t> rgb;
        EXPECT_TRUE(image.ReadPixels(rgb));
        // Pixels are packed row by row at three bytes each. For a 40 by 30 image this is (15 * 40
        // + 20) * 3 = 1860, the red byte of the middle pixel.
        const std::size_t i = (static_cast<std::size_t>(image.Height() / 2 * image.Width() + image.Width() / 2)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    static void ExpectNear(const std::vector<int>& actual, const std::vector<int>& expected)
    {
        // A difference of 3 out of 255 is allowed, which covers rounding to 8 bits in each pass.
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], 3) << "channel " << k;
    }
};

TEST_F(RenderedPasses, EveryPassRunsInOrderWithTheMaterialsValues)
{
    RenderTexture source(40, 30, 0), destination(40, 30, 0);
    Graphics::Clear(&source, Color(1, 0, 0));
    auto material = Material::Create(MakeShader({SwapRedBlue, TintAndLift}));
    material->SetColor("_Tint", Color(1, 1, 0.5f));
    material->SetFloat("_Lift", 0.25f);
    // Red (1, 0, 0) is swapped to (0, 0, 1), tinted to (0, 0, 0.5), then raised by 0.25 in green
    // and 40 / 400 = 0.1 in blue. In the opposite order red would end near 26 and blue at 255, so
    // the result also proves the order.
    ASSERT_TRUE(Graphics::Blit(source, &destination, *material));
    // Red became blue, halved by the tint; the lift and the texel size (40 wide) land in green and blue.
    ExpectNear(CentreOf(destination), {0, 64, 128 + 26});
    // One pass alone, and a blit back onto its own source.
    ASSERT_TRUE(Graphics::Blit(source, &source, *material, 0));
    // The source was still red, because the first blit wrote only to the destination. Full blue
    // means that the swap ran alone and read the image as it was before being overwritten.
    ExpectNear(CentreOf(source), {0, 0, 255});
}

TEST_F(RenderedPasses, APassThatDoesNotCompileIsReportedOnceWithTheAssetAndSkipped)
{
    RenderTexture source(8, 8, 0), destination(8, 8, 0);
    Graphics::Clear(&source, Color(1, 0, 0));
    // The shader uses an undeclared name, so it cannot compile.
    auto material =
        Material::Create(MakeShader({{"Broken", {}, {"out vec4 color;", "void main() { color = nope; }"}}}));
    // A pass that is skipped does not make the blit fail: the result is still true, and the
    // problem shows only in the log.
    EXPECT_TRUE(Graphics::Blit(source, &destination, *material));
    EXPECT_TRUE(Graphics::Blit(source, &destination, *material));
    // Two blits, one error: the failure is not reported again. This has to be an assertion because
    // the next check reads the last log entry.
    ASSERT_EQ(LogSink().Count(LogLevel::Error), 1u);
    EXPECT_NE(LogSink().Entries().back().message.find("shader Shaders/Test pass 0 (Broken): shader does not compile"),
              std::string::npos)
        << LogSink().Entries().back().message;
    // The skipped pass lets the source image through unchanged instead of leaving the destination
    // empty.
    ExpectNear(CentreOf(destination), {255, 0, 0});
}

TEST_F(RenderedPasses, TheBlurAssetCompilesAndLeavesAnEvenImageAsItIs)
{
    RenderTexture source(16, 16, 0), destination(16, 16, 0);
    Graphics::Clear(&source, Color(0.2f, 0.6f, 0.4f));
    auto material = Material::Create(Shader::Find("Shaders/Blur"));
    ASSERT_EQ(material->PassCount(), 2);
    material->SetFloat("_Width", 4.0f);
    ASSERT_TRUE(Graphics::Blit(source, &destination, *material));
    // This check carries the compile test. A broken pass would be skipped and the blit would still
    // return true, and an even image would look right without any blur.
    EXPECT_EQ(LogSink().Count(LogLevel::Error), 0u);
    ExpectNear(CentreOf(destination), {51, 153, 102});
}

TEST_F(RenderedPasses, TheBlurTakesTheEdgesOutOfStripes)
{
    RenderTexture stripes(32, 32, 0), blurred(32, 32, 0);
    // Paints columns two pixels wide, black for x = 0 and 1, white for 2 and 3, and so on. It
    // never samples the source, so painting the texture onto itself is enough.
    auto painter = Material::Create(MakeShader(
        {{"Stripes",
          {},
          {"out vec4 color;", "void main() { color = vec4(vec3(mod(floor(gl_FragCoord.x / 2.0), 2.0)), 1.0); }"}}}));
    ASSERT_TRUE(Graphics::Blit(stripes, &stripes, *painter));
    auto blur = Material::Create(Shader::Find("Shaders/Blur"));
    blur->SetFloat("_Width", 6.0f);
    ASSERT_TRUE(Graphics::Blit(stripes, &blurred, *blur));
    // The summed change from pixel to pixel along a row: what a blur takes away.
    const auto edges = [](const RenderTexture& image) {
        std::vector<std::uint8_t> rgb;
        EXPECT_TRUE(image.ReadPixels(rgb));
        long sum = 0;
        // Compares red values along row 16, from x = 4 to x = 27, staying clear of the borders.
        // The bytes are widened to int before subtracting, so a drop from white to black gives
        // -255 and not a wrapped value.
        for (int x = 4; x + 1 < 28; ++x) sum += std::abs(rgb[(16 * 32 + x) * 3] - rgb[(16 * 32 + x + 1) * 3]);
        return sum;
    };
    const long before = edges(stripes), after = edges(blurred);
    // The range crosses 11 stripe edges of 255 each, about 2805 in all, so a result above 2550
    // shows that the stripes were really painted.
    EXPECT_GT(before, 255 * 10);
    EXPECT_LT(after * 4, before) << before << " -> " << after;
}

TEST(MaterialPasses, HeadlessBlitsDrawNothingAndKeepTheState)
{
    RenderSystem::UseHeadless();
    RenderTexture source(4, 4, 0);
    auto material = Material::Create(MakeShader({SwapRedBlue, TintAndLift}));
    material->SetFloat("_Lift", 0.5f);
    // With nothing to draw on, the blit returns false, unlike the skipped pass above. The material
    // keeps its passes, name and values, so code that sets them up works without a display.
    EXPECT_FALSE(Graphics::Blit(source, nullptr, *material));
    EXPECT_EQ(material->PassCount(), 2);
    EXPECT_EQ(material->Name(), "Shaders/Test");
    EXPECT_FLOAT_EQ(material->GetFloat("_Lift"), 0.5f);
}

} // namespace
