#pragma once
// What assets write for the things the engine makes in code: procedural meshes, materials and
// generated sprites. The game ships no model or image files, so a template says
// {"kind": "Box", "size": [1, 2, 1]} where a file name would otherwise go. Equal descriptions
// answer the same shared mesh, material or sprite.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/reflect/Codec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFactory.h"

namespace engine {

/// An Extrusion's side outline, points as (z, y), at most `Capacity` of them. Fixed storage keeps
/// MeshShape trivially destructible, so brace-initialised tables of shapes stay clear of GCC 12's
/// false maybe-uninitialized report.
struct Outline {
    static constexpr int Capacity = 64;
    std::array<Vector2, Capacity> points{};
    int count = 0;

    Outline() = default;
    Outline(std::initializer_list<Vector2> list);
    std::vector<Vector2> Points() const { return {points.begin(), points.begin() + count}; }
    /// Outlines with the same points in use are the same, whatever the unused places hold.
    bool operator==(const Outline& other) const
    {
        const int used = std::clamp(count, 0, Capacity);
        return count == other.count && std::equal(points.begin(), points.begin() + used, other.points.begin());
    }
};

enum class MeshKind { None, Box, Cylinder, Cone, Sphere, Plane, Quad, RoundedBox, Wedge, Extrusion, Capsule };

/// One of Mesh's procedural shapes; each kind reads only its own fields.
struct MeshShape {
    MeshKind kind = MeshKind::None;
    Vector3 size{1, 1, 1}; // Box, RoundedBox, Wedge: full size; Plane: x by z; Quad: x by y; Extrusion: x is the width
    float radius = 0.5f;   // Cylinder, Cone, Sphere, Capsule
    float height = 1.0f;   // Cylinder, Cone, Capsule
    int segments = 24;     // Cylinder, Cone, Sphere, Capsule: steps around
    int rings = 16;        // Sphere, Capsule: steps from pole to pole
    int divisions = 1;     // Plane: cells along each side
    float bevel = 0.1f;    // RoundedBox: corner radius; Extrusion: chamfer of the outline's edges
    int steps = 1;         // RoundedBox: facets per half of a rounded edge
    bool flat = false;     // any kind: one normal per triangle (the faceted look)
    Outline points{};      // Extrusion: the side outline

    bool operator==(const MeshShape&) const = default;
    /// Why the shape cannot be made (counts out of bounds), or empty.
    std::string Problem() const;
    /// The shared mesh; none for None.
    MeshPtr Make() const;
    /// The description a mesh was made from; kind None for none or a mesh made otherwise.
    static MeshShape Of(const MeshPtr& mesh);

private:
    MeshPtr MakeKind() const;
};

/// A named float of a material ("_Glossiness", "_Fade").
struct MaterialFloat {
    std::string name;
    float value = 0.0f;
    bool operator==(const MaterialFloat&) const = default;
};

/// A material: shader, "_Color" and named floats.
struct MaterialDesc {
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::White();
    std::vector<MaterialFloat> floats;

    bool operator==(const MaterialDesc&) const = default;
    /// The shared material: renderers change their own look through property blocks.
    MaterialPtr Make() const;
    /// The description a material was made from; for one made otherwise its shader and colour
    /// (none reads as the default description).
    static MaterialDesc Of(const MaterialPtr& material);
};

enum class SpriteKind { None, White, Circle, Ring, RoundedRect, Bar, SoftDot, Face };

/// One of SpriteFactory's generated sprites, sizes in pixels.
struct SpriteShape {
    SpriteKind kind = SpriteKind::None;
    int size = 64;          // Circle, Ring, SoftDot: diameter; Face: side; RoundedRect, Bar: both sides unless given
    int width = 0;          // RoundedRect, Bar (0: size)
    int height = 0;         // RoundedRect, Bar (0: size)
    float radius = 8.0f;    // RoundedRect: corner radius
    float thickness = 8.0f; // Ring
    FaceKind face = FaceKind::Happy;

    bool operator==(const SpriteShape&) const = default;
    /// Why the sprite cannot be made (sizes out of bounds), or empty.
    std::string Problem() const;
    /// The shared sprite; none for None.
    SpritePtr Make() const;
    /// The description a sprite was made from; kind None for none or a sprite made otherwise.
    static SpriteShape Of(const SpritePtr& sprite);
};

/// Sprites and mesh counts stay within these, so an asset cannot ask for gigabytes.
constexpr int MaxSpriteSide = 2048;
constexpr int MaxMeshSteps = 256;

namespace reflect_detail {

/// A registered value type read like any other, then checked as a whole with its Problem(), so a
/// bad description fails where it is written (file, object, field).
template <typename T> struct CheckedStructCodec {
    static TypeDesc Describe() { return {TypeKind::Struct, TypeOf<T>()}; }
    static Value ToValue(const T& v) { return Value(StructValue{TypeOf<T>(), std::make_shared<T>(v)}); }
    static bool FromValue(T& out, const Value& v)
    {
        const StructValue* box = v.Get<StructValue>();
        if (!box || box->type != TypeOf<T>() || !box->data) return false;
        const T& read = *static_cast<const T*>(box->data.get());
        if (!read.Problem().empty()) return false;
        out = read;
        return true;
    }
    static void FromJson(T& out, const Json& json, LoadContext& context)
    {
        T read{};
        ReadStruct(&read, TypeOf<T>(), json, context);
        if (std::string problem = read.Problem(); !problem.empty()) context.Fail(problem);
        out = std::move(read);
    }
    static void Copy(T& destination, const T& source, CloneContext&) { destination = source; }
};

} // namespace reflect_detail

/// An outline reads and writes as its list of points.
template <> struct Codec<Outline> {
    using List = Codec<std::vector<Vector2>>;
    static TypeDesc Describe() { return List::Describe(); }
    static Value ToValue(const Outline& o) { return List::ToValue(o.Points()); }
    static bool FromValue(Outline& out, const Value& v)
    {
        std::vector<Vector2> read;
        return List::FromValue(read, v) && Fill(out, read);
    }
    static void FromJson(Outline& out, const Json& json, LoadContext& context)
    {
        std::vector<Vector2> read;
        List::FromJson(read, json, context);
        if (!Fill(out, read))
            context.Fail("an outline has at most " + std::to_string(Outline::Capacity) + " points, got " +
                         std::to_string(read.size()));
    }
    static void Copy(Outline& destination, const Outline& source, CloneContext&) { destination = source; }

private:
    static bool Fill(Outline& out, const std::vector<Vector2>& read)
    {
        if (read.size() > static_cast<std::size_t>(Outline::Capacity)) return false;
        out = Outline();
        std::copy(read.begin(), read.end(), out.points.begin());
        out.count = static_cast<int>(read.size());
        return true;
    }
};

template <> struct Codec<MeshShape> : reflect_detail::CheckedStructCodec<MeshShape> {
};
template <> struct Codec<SpriteShape> : reflect_detail::CheckedStructCodec<SpriteShape> {
};

} // namespace engine
