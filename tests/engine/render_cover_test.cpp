// What an opaque quad over the whole screen hides from the UI's draw list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFactory.h"

using namespace engine;

namespace {

constexpr int Width = 100, Height = 200;

/// A rectangle as the UI makes one: two triangles, the second on the same diagonal.
std::vector<Vertex2D> Quad(Vector2 low, Vector2 high, Color color)
{
    return {{{low.x, low.y}, {0, 0}, color}, {{low.x, high.y}, {0, 1}, color},  {{high.x, high.y}, {1, 1}, color},
            {{low.x, low.y}, {0, 0}, color}, {{high.x, high.y}, {1, 1}, color}, {{high.x, low.y}, {1, 0}, color}};
}

DrawBatch2D Batch(std::vector<std::vector<Vertex2D>> quads)
{
    DrawBatch2D batch;
    for (const auto& quad : quads) batch.vertices.insert(batch.vertices.end(), quad.begin(), quad.end());
    return batch;
}

const Color Opaque(0.1f, 0.2f, 0.3f, 1.0f);
const std::vector<Vertex2D> Button = Quad({10, 10}, {40, 30}, Color::White());
const std::vector<Vertex2D> Screen = Quad({0, 0}, {Width, Height}, Opaque);

} // namespace

TEST(DrawListCover, AnOpaqueQuadOverTheScreenDropsWhatLiesBeneathIt)
{
    DrawList2D list;
    list.Add(Batch({Button}));
    list.Add(Batch({Button, Screen, Button}));
    list.Add(Batch({Button}));
    ASSERT_TRUE(list.DropCovered(Width, Height));
    // The cover's own batch keeps it and what comes after it; later batches stay.
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Batches()[0].vertices.size(), 12u);
    EXPECT_EQ(list.Batches()[0].vertices[0].position.x, 0.0f);
    EXPECT_EQ(list.Batches()[0].vertices[2].position.y, static_cast<float>(Height));
    EXPECT_EQ(list.Batches()[1].vertices.size(), 6u);

    // Of two covers the later one counts.
    DrawList2D twice;
    twice.Add(Batch({Screen}));
    twice.Add(Batch({Button}));
    twice.Add(Batch({Quad({-5, -5}, {Width + 5, Height + 5}, Color::Black())}));
    ASSERT_TRUE(twice.DropCovered(Width, Height));
    ASSERT_EQ(twice.Batches().size(), 1u);
    EXPECT_EQ(twice.Batches()[0].vertices[0].position.x, -5.0f);
}

TEST(DrawListCover, OnlyAFlatOpaqueRectangleOverEveryPixelCovers)
{
    const auto textured = [] {
        DrawBatch2D batch = Batch({Screen});
        batch.texture = SpriteFactory::Circle(8)->texture;
        return batch;
    };
    const auto clipped = [] {
        DrawBatch2D batch = Batch({Screen});
        batch.clip = true;
        batch.clipMin = {0, 0};
        batch.clipMax = {Width, Height};
        return batch;
    };
    const auto translucentCorner = [] {
        DrawBatch2D batch = Batch({Screen});
        batch.vertices[4].color.a = 0.99f;
        return batch;
    };
    // Two triangles of half the rectangle each that do not make it whole: they share no diagonal.
    const auto crossed = [] {
        const Color c = Opaque;
        DrawBatch2D batch;
        batch.vertices = {{{0, 0}, {}, c}, {{0, Height}, {}, c}, {{Width, Height}, {}, c},
                          {{0, 0}, {}, c}, {{Width, 0}, {}, c},  {{0, Height}, {}, c}};
        return batch;
    };
    // A fan of three triangles leaves the quads after it one vertex out of step.
    const auto outOfStep = [] {
        DrawBatch2D batch = Batch({Screen});
        batch.vertices.insert(batch.vertices.begin(), Button.begin(), Button.begin() + 3);
        return batch;
    };
    const struct {
        std::string what;
        DrawBatch2D batch;
    } cases[] = {
        {"a dim that lets the scene through", Batch({Quad({0, 0}, {Width, Height}, Color(0, 0, 0, 0.72f))})},
        {"a textured quad (its texels may be clear)", textured()},
        {"a clipped quad", clipped()},
        {"one corner not quite opaque", translucentCorner()},
        {"short of the right edge", Batch({Quad({0, 0}, {Width - 1, Height}, Opaque)})},
        {"short of the top", Batch({Quad({0, 0}, {Width, Height - 0.5f}, Opaque)})},
        {"two halves that miss a corner between them", crossed()},
        {"a cover out of step with the quads", outOfStep()},
        {"nothing but buttons", Batch({Button, Button})},
    };
    for (const auto& c : cases) {
        DrawList2D list;
        list.Add(Batch({Button}));
        list.Add(c.batch);
        EXPECT_FALSE(list.DropCovered(Width, Height)) << c.what;
        EXPECT_EQ(list.Batches().size(), 2u) << c.what;
        EXPECT_EQ(list.Batches()[1].vertices.size(), c.batch.vertices.size()) << c.what;
    }
}
