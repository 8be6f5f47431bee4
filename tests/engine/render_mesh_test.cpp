/*
 * Checks mesh builders, mesh edits, material value lookup and the mesh, particle and trail
 * components by their results, without drawing anything. The shape tests build a mesh, then
 * measure it with shared helpers that walk the index list three entries at a time: one judges
 * winding, one the enclosed volume, one the vertex normals. The component tests run on a headless
 * render system and advance time with Frames, so their expected counts follow from frames, rates
 * and lifetimes. Several tests build on the state left by their earlier steps, so those steps
 * cannot be reordered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

/// Triangles whose front (clockwise, left-handed) faces away from `inside`: closed shapes seen
/// from outside draw with back-face culling on.
int InwardTriangles(const Mesh& m, Vector3 inside)
{
    // The result is only meaningful when `inside` lies behind every face, as it does for the
    // centre of a convex shape. An L-shaped solid can have correct faces that fail this, which is
    // why the faceted shapes are measured by Volume instead.
    int inward = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
        const Vector3 front = Vector3::Cross(b - a, c - a);
        // The vector from `inside` to the triangle's centroid must point the same way as the
        // front. Zero counts as inward, so a degenerate triangle, or one whose plane passes
        // through `inside`, is reported too.
        if (Vector3::Dot(front, (a + b + c) / 3.0f - inside) <= 0.0f) ++inward;
    }
    return inward;
}

TEST(RenderMesh, BuildersMakeTheExpectedShapes)
{
    struct Case {
        const char* name;
        std::function<MeshPtr()> make;
        // Counts include the duplicates that hard edges need: the box has 24, four for each of its
        // six faces, not 8 shared corners.
        int vertices;
        int triangles;
        Vector3 min;
        Vector3 max;
        // Says whether the winding test from the origin applies. The plane and the quad pass
        // through the origin, so every one of their triangles would give a dot product of 0 and
        // count as inward.
        bool closed;
    };
    const Case cases[] = {
        {"box",
         [] {
             return Mesh::Box({2, 4, 6});
         },
         24,
         12,
         {-1, -2, -3},
         {1, 2, 3},
         true},
        {"cylinder",
         [] { return Mesh::Cylinder(0.5f, 2.0f, 8); },
         2 * 9 + 2 * 10,
         32,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         true},
        {"cone", [] { return Mesh::Cone(1.0f, 3.0f, 12); }, 13 + 12 + 14, 24, {-1, -1.5f, -1}, {1, 1.5f, 1}, true},
        {"sphere", [] { return Mesh::Sphere(2.0f, 12, 8); }, 13 * 9, 12 * 7 * 2, {-2, -2, -2}, {2, 2, 2}, true},
        {"plane", [] { return Mesh::Plane(10, 4, 2); }, 9, 8, {-5, 0, -2}, {5, 0, 2}, false},
        {"quad", [] { return Mesh::Quad(2, 1); }, 4, 2, {-1, -0.5f, 0}, {1, 0.5f, 0}, false},
    };
    for (const Case& c : cases) {
        const MeshPtr m = c.make();
        EXPECT_EQ(m->VertexCount(), c.vertices) << c.name;
        EXPECT_EQ(m->TriangleCount(), c.triangles) << c.name;
        EXPECT_EQ(m->normals.size(), m->vertices.size()) << c.name;
        EXPECT_EQ(m->uv.size(), m->vertices.size()) << c.name;
        ExpectNear(m->LocalBounds().Min(), c.min, std::string(c.name) + " min", 1e-3f);
        ExpectNear(m->LocalBounds().Max(), c.max, std::string(c.name) + " max", 1e-3f);
        if (c.closed) {
            EXPECT_EQ(InwardTriangles(*m, {0, 0, 0}), 0) << c.name << ": every face points outwards";
        }
    }
    // Open shapes face where they say: the plane up, the quad towards -Z.
    EXPECT_EQ(InwardTriangles(*Mesh::Plane(), {0, -1, 0}), 0);
    // The point is placed on the side the front must face away from. With the quad at z = 0 and
    // the point at z = 1, a count of 0 means that the fronts look towards -Z.
    EXPECT_EQ(InwardTriangles(*Mesh::Quad(), {0, 0, 1}), 0);
}

/// The enclosed volume, positive when every front faces out (divergence theorem over the
/// triangles); a missing face or a wrongly wound one shows as a wrong volume.
float Volume(const Mesh& m)
{
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin. Over a
    // closed mesh the parts outside the shape cancel, so the origin may lie inside, outside or on
    // the surface, and concave shapes work as well.
    float volume = 0.0f;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
        volume += Vector3::Dot(a, Vector3::Cross(b - a, c - a)) / 6.0f;
    }
    return volume;
}

/// Vertex normals that differ from their triangle's own facet normal.
int NormalsOffFacet(const Mesh& m)
{
    // Counts triangle corners, not vertices: a vertex shared by four triangles is compared four
    // times, and one triangle can add up to 3. Because whole vectors are compared, a normal of the
    // wrong length counts as off too.
    int off = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
        const Vector3 facet = Vector3::Cross(b - a, c - a).Normalized();
        for (int k = 0; k < 3; ++k)
            if ((m.normals[m.indices[i + k]] - facet).Magnitude() > 1e-3f) ++off;
    }
    return off;
}

TEST(RenderMesh, FacetedShapesAreClosedAndFaceOutwards)
{
    // An L-shaped (concave) side outline of area 4, in both winding orders.
    const std::vector<Vector2> outline = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}};
    // Running the outline backwards flips its winding. Both orders must give the same positive
    // volume, so the extrusion has to work whichever way the outline is listed.
    const std::vector<Vector2> reversed(outline.rbegin(), outline.rend());
    struct Case {
        const char* name;
        std::function<MeshPtr()> make;
        Vector3 min;
        Vector3 max;
        // Expected values come from the solid's size. The outline's area of 4 (3 by 1 plus 1 by 1)
        // times the width of 2 gives 8, and the bevel takes off 2 * 10 * 0.005 = 0.1. The 0.01
        // either way leaves room for the corners, where the chamfers meet.
        float volumeMin;
        float volumeMax;
        // When set, every vertex normal must equal its triangle's facet normal. The capsule leaves
        // it off because its normals need not match the facets.
        bool flat;
    };
    const Case cases[] = {
        {"rounded box",
         [] {
             // The full box holds 2 * 1 * 4 = 8, so the range asks the rounding to take between
             // 0.1 and 0.4 off it.
             return Mesh::RoundedBox({2, 1, 4}, 0.2f, 2);
         },
         {-1, -0.5f, -2},
         {1, 0.5f, 2},
         7.6f,
         7.9f,
         true},
        {"wedge",
         [] {
             // A wedge is half of its box: 2 * 1 * 3 / 2 = 3.
             return Mesh::Wedge({2, 1, 3});
         },
         {-1, -0.5f, -1.5f},
         {1, 0.5f, 1.5f},
         2.999f,
         3.001f,
         true},
        {"concave extrusion",
         [&] { return Mesh::Extrusion(outline, 2.0f, 0.0f); },
         {-1, 0, 0},
         {1, 2, 3},
         7.999f,
         8.001f,
         true},
        {"reversed outline",
         [&] { return Mesh::Extrusion(reversed, 2.0f, 0.0f); },
         {-1, 0, 0},
         {1, 2, 3},
         7.999f,
         8.001f,
         true},
        // The chamfer cuts a 0.1 by 0.1 triangle off every edge on both sides (perimeter 10).
        {"bevelled extrusion",
         [&] { return Mesh::Extrusion(outline, 2.0f, 0.1f); },
         {-1, 0, 0},
         {1, 2, 3},
         8.0f - 2 * 10 * 0.005f - 0.01f,
         8.0f - 2 * 10 * 0.005f + 0.01f,
         true},
        // Inscribed facets: a little under pi r^2 (h - 2r) + 4/3 pi r^3.
        {"capsule",
         [] { return Mesh::Capsule(0.5f, 2.0f, 24, 16); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         1.309f * 0.96f,
         1.309f,
         false},
    };
    for (const Case& c : cases) {
        const MeshPtr m = c.make();
        // An empty mesh would pass the facet check without testing anything, since there is no
        // corner to be off. The assertion ends the whole test, so later cases do not run either.
        ASSERT_GT(m->TriangleCount(), 0) << c.name;
        EXPECT_EQ(m->normals.size(), m->vertices.size()) << c.name;
        ExpectNear(m->LocalBounds().Min(), c.min, std::string(c.name) + " min", 1e-3f);
        ExpectNear(m->LocalBounds().Max(), c.max, std::string(c.name) + " max", 1e-3f);
        const float volume = Volume(*m);
        EXPECT_GE(volume, c.volumeMin) << c.name;
        EXPECT_LE(volume, c.volumeMax) << c.name;
        if (c.flat) {
            EXPECT_EQ(NormalsOffFacet(*m), 0) << c.name << ": faceted";
        }
    }
}

TEST(RenderMesh, FlattenGivesEveryTriangleItsOwnFacet)
{
    const MeshPtr smooth = Mesh::Sphere(1.0f, 8, 6);
    // Flatten changes the mesh in place, so it runs on a copy and the original stays available for
    // comparison.
    Mesh flat = *smooth;
    flat.Flatten();
    EXPECT_EQ(flat.TriangleCount(), smooth->TriangleCount());
    // No vertex is shared afterwards: each triangle owns three, which is what lets each carry its
    // own facet normal.
    EXPECT_EQ(flat.VertexCount(), 3 * smooth->TriangleCount());
    EXPECT_EQ(flat.uv.size(), flat.vertices.size());
    EXPECT_NEAR(Volume(flat), Volume(*smooth), 1e-4f);
    // Shows that the sphere starts with normals off their facets, so the zero expected after
    // flattening is a real change.
    EXPECT_GT(NormalsOffFacet(*smooth), 0);
    EXPECT_EQ(NormalsOffFacet(flat), 0);
}

TEST(RenderMesh, MergeMovesPartsAndKeepsFrontsOutsideUnderMirroring)
{
    const MeshPtr box = Mesh::Box();
    const Matrix4x4 right = Matrix4x4::TRS({3, 0, 0}, Quaternion::Identity(), {1, 1, 1});
    // A negative scale on one axis mirrors the box, which reverses the winding of its triangles.
    // Unless the merge swaps it back, the copy would be inside out.
    const Matrix4x4 mirrored = Matrix4x4::TRS({-3, 0, 0}, Quaternion::Identity(), {-1, 1, 1});
    // The second part names no colour and is expected to come out white. Front and back of the
    // colour list then also show that the parts are stored in the order given.
    const MeshPtr merged = Mesh::Merge({{box, right, Color::Red()}, {box, mirrored}});
    EXPECT_EQ(merged->VertexCount(), 48);
    EXPECT_EQ(merged->TriangleCount(), 24);
    ExpectNear(merged->LocalBounds().Min(), {-3.5f, -0.5f, -0.5f}, "merged min");
    ExpectNear(merged->LocalBounds().Max(), {3.5f, 0.5f, 0.5f}, "merged max");
    ASSERT_EQ(merged->colors.size(), 48u);
    EXPECT_EQ(merged->colors.front(), Color::Red());
    EXPECT_EQ(merged->colors.back(), Color::White());

    Mesh left;
    // Cuts the second box out of the merged mesh: its 24 vertices follow the first 24, and its 36
    // indices follow the first 36. The indices are lowered by 24 so that they point into the
    // shorter list.
    left.vertices.assign(merged->vertices.begin() + 24, merged->vertices.end());
    for (std::size_t i = 36; i < merged->indices.size(); ++i) left.indices.push_back(merged->indices[i] - 24);
    EXPECT_EQ(InwardTriangles(left, {-3, 0, 0}), 0) << "the mirrored copy is wound back to face outwards";
    // Vertex 24 is the mirrored box's first one. Its normal has to be mirrored along with its
    // position, or the face would be lit from the wrong side.
    ExpectNear(merged->normals[24 + 0], {-1, 0, 0}, "mirrored +X face now points -X");
}

class RenderComponentsTest : public testsupport::EngineTest {
protected:
    // Selected in the constructor, so that it is in force before the test body adds any render
    // component.
    RenderComponentsTest() { RenderSystem::UseHeadless(); }
};

TEST_F(RenderComponentsTest, MeshRendererBoundsFollowTheObject)
{
    GameObject* go = GameObject::Create("car");
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(Mesh::Box({2, 1, 4}));
    go->GetTransform()->SetPosition({10, 0, 0});
    ExpectNear(r->WorldBounds().center, {10, 0, 0}, "moved");
    // The position, turn and scale add up from step to step. A quarter turn about Y swaps the X
    // and Z extents, so 2 by 1 by 4 becomes 4 by 1 by 2, and the later scale doubles that.
    go->GetTransform()->SetEulerAngles({0, 90, 0});
    ExpectNear(r->WorldBounds().Size(), {4, 1, 2}, "turned a quarter");
    go->GetTransform()->SetLocalScale({2, 2, 2});
    ExpectNear(r->WorldBounds().Size(), {8, 2, 4}, "scaled");
    r->SetMesh(Mesh::Sphere(1.0f));
    // The new mesh takes on the transform as it stands: a diameter of 2 at scale 2 gives 4.
    ExpectNear(r->WorldBounds().Size(), {4, 4, 4}, "new mesh", 1e-3f);
}

TEST(RenderMaterial, PropertyBlockValuesWinOverTheSharedMaterial)
{
    const MaterialPtr shared = Material::Create(ShaderKind::Lit, Color::Blue());
    shared->SetFloat("_Glossiness", 0.4f);
    MaterialPropertyBlock block;
    // Without a block everything comes from the material, and the fade, which nobody has set,
    // falls back to 1.
    SurfaceValues plain = SurfaceValues::Resolve(shared.get(), nullptr);
    EXPECT_EQ(plain.color, Color::Blue());
    EXPECT_FLOAT_EQ(plain.glossiness, 0.4f);
    EXPECT_FLOAT_EQ(plain.fade, 1.0f);

    block.SetColor("_Color", Color::Red());
    block.SetFloat("_Fade", 0.25f);
    SurfaceValues own = SurfaceValues::Resolve(shared.get(), &block);
    EXPECT_EQ(own.color, Color::Red());
    EXPECT_FLOAT_EQ(own.glossiness, 0.4f) << "what the block does not set comes from the material";
    EXPECT_FLOAT_EQ(own.fade, 0.25f);
    EXPECT_EQ(shared->GetColor(), Color::Blue()) << "the shared material is untouched";
    EXPECT_EQ(ParseShaderKind("Transparent"), ShaderKind::Transparent);
    EXPECT_EQ(ParseShaderKind("Toon"), std::nullopt);
}

TEST_F(RenderComponentsTest, ParticlesEmitAtTheirRateAndLiveOutTheirLife)
{
    auto* ps = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    ps->SetEmissionRate(30.0f);
    ps->SetStartLifetime(0.5f);
    ps->SetGravityModifier(1.0f);
    EXPECT_TRUE(ps->Emitting()) << "plays on awake";
    Frames(12); // 0.2 s at 30 a second
    EXPECT_EQ(ps->AliveCount(), 6);
    // By now 72 frames, or 1.2 s, have emitted 36 particles. Only those born in the last 0.5 s
    // remain: 30 * 0.5 = 15.
    Frames(60);
    EXPECT_EQ(ps->AliveCount(), 15) << "0.5 s of life at 30 a second";
    ps->Stop();
    EXPECT_TRUE(ps->IsAlive()) << "stopped, but particles are still in flight";
    // A particle born just before the stop lives 30 more frames; the extra frame makes sure that
    // it is past its end.
    Frames(31);
    EXPECT_EQ(ps->AliveCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    // A direct emit works on a stopped system and shows in the count at once, without a frame in
    // between.
    ps->Emit(4);
    EXPECT_EQ(ps->AliveCount(), 4);
    EXPECT_TRUE(ps->WorldBounds().Contains(ps->GetTransform()->Position()));
    ps->Clear();
    EXPECT_EQ(ps->AliveCount(), 0);
}

TEST_F(RenderComponentsTest, TrailPointsExpireAfterTheirTime)
{
    GameObject* go = GameObject::Create("car");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetTime(0.25f);
    for (int i = 0; i < 10; ++i) {
        go->GetTransform()->SetPosition({static_cast<float>(i), 0, 0});
        // Each position needs its own frame, or the trail would not see the steps in between.
        Frames(1);
    }
    // A point a frame, each living 0.25 s (15 frames): all ten are still there.
    EXPECT_EQ(trail->PointCount(), 10);
    // The points run from x = 0 to x = 9; the other 0.3 is what the bounds extend beyond them.
    EXPECT_NEAR(trail->WorldBounds().Size().x, 9.0f + 0.3f, 1e-4f);
    // Points still age while emitting is off, but none are added. After 16 frames even the newest
    // has outlived its 15.
    trail->SetEmitting(false);
    Frames(16);
    EXPECT_EQ(trail->PointCount(), 0);
}

} // namespace
