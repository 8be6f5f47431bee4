#include "engine/render/AssetDescriptions.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "engine/log/Log.h"

namespace engine {
namespace {

/// What was made from which description. Assets name few distinct ones (a few dozen), and keeping
/// them lets every piece of the same kind share one mesh, material and sprite.
template <typename Desc, typename Ptr> class MadeFrom {
public:
    // Linear search, with build run only on a miss. Equality covers every field, even ones the
    // kind ignores: two Boxes that differ only in radius get two entries.
    template <typename Build> Ptr Get(const Desc& desc, Build&& build)
    {
        for (const auto& [known, made] : entries)
            if (known == desc) return made;
        Ptr made = build();
        // A null result is not stored, so the next request for the same description builds again.
        if (made) entries.emplace_back(desc, made);
        return made;
    }
    // The pointer leads into the vector and a later Get may move the entries, so callers copy the
    // description at once.
    const Desc* Find(const Ptr& made) const
    {
        if (!made) return nullptr;
        for (const auto& entry : entries)
            if (entry.second == made) return &entry.first;
        return nullptr;
    }

private:
    std::vector<std::pair<Desc, Ptr>> entries;
};

// A static inside a function is built on first use, so calls made during start-up do not depend on
// initialisation order between source files.
MadeFrom<MeshShape, MeshPtr>& Meshes()
{
    static MadeFrom<MeshShape, MeshPtr> made;
    return made;
}

MadeFrom<MaterialDesc, MaterialPtr>& Materials()
{
    static MadeFrom<MaterialDesc, MaterialPtr> made;
    return made;
}

MadeFrom<SpriteShape, SpritePtr>& Sprites()
{
    static MadeFrom<SpriteShape, SpritePtr> made;
    return made;
}

// Both ends are allowed. Segments 2 with bounds 3 and 256 gives "segments 2 is out of range (3 to
// 256)"; a value inside gives an empty text.
std::string OutOfRange(const char* field, int value, int min, int max)
{
    if (value >= min && value <= max) return {};
    return std::string(field) + " " + std::to_string(value) + " is out of range (" + std::to_string(min) + " to " +
           std::to_string(max) + ")";
}

// Reports one problem at a time, in the order the checks are listed.
std::string FirstProblem(std::initializer_list<std::string> problems)
{
    for (const std::string& p : problems)
        if (!p.empty()) return p;
    return {};
}

} // namespace

Outline::Outline(std::initializer_list<Vector2> list)
{
    // The count is limited before the copy because the array is fixed: of 70 points the first 64
    // are kept.
    count = static_cast<int>(std::min<std::size_t>(list.size(), Capacity));
    std::copy(list.begin(), list.begin() + count, points.begin());
}

std::string MeshShape::Problem() const
{
    const int outline = kind == MeshKind::Extrusion ? points.count : 3;
    // The numeric limits apply whatever the kind, so a Box with segments 2 is refused although it
    // has no segments.
    return FirstProblem({OutOfRange("segments", segments, 3, MaxMeshSteps), OutOfRange("rings", rings, 2, MaxMeshSteps),
                         OutOfRange("divisions", divisions, 1, MaxMeshSteps), OutOfRange("steps", steps, 1, 16),
                         OutOfRange("points", outline, 3, MaxMeshSteps),
                         bevel < 0.0f ? "bevel " + std::to_string(bevel) + " is negative" : std::string()});
}

MeshPtr MeshShape::Make() const
{
    if (kind == MeshKind::None) return nullptr;
    // Only descriptions that passed the check are kept, so a known one needs no second look.
    return Meshes().Get(*this, [this]() -> MeshPtr {
        if (std::string problem = Problem(); !problem.empty()) {
            Log::Error("MeshShape: " + problem);
            return nullptr;
        }
        MeshPtr made = MakeKind();
        if (made && flat) made->Flatten();
        return made;
    });
}

MeshPtr MeshShape::MakeKind() const
{
    switch (kind) {
    case MeshKind::None: break;
    case MeshKind::Box: return Mesh::Box(size);
    case MeshKind::Cylinder: return Mesh::Cylinder(radius, height, segments);
    case MeshKind::Cone: return Mesh::Cone(radius, height, segments);
    case MeshKind::Sphere: return Mesh::Sphere(radius, segments, rings);
    case MeshKind::Plane: return Mesh::Plane(size.x, size.z, divisions);
    case MeshKind::Quad: return Mesh::Quad(size.x, size.y);
    case MeshKind::RoundedBox: return Mesh::RoundedBox(size, bevel, steps);
    case MeshKind::Wedge: return Mesh::Wedge(size);
    case MeshKind::Extrusion: return Mesh::Extrusion(points.Points(), size.x, bevel);
    case MeshKind::Capsule: return Mesh::Capsule(radius, height, segments, rings);
    }
    return nullptr;
}

MeshShape MeshShape::Of(const MeshPtr& mesh)
{
    const MeshShape* known = Meshes().Find(mesh);
    return known ? *known : MeshShape{};
}

MaterialPtr MaterialDesc::Make() const
{
    // The floats compare as an ordered list, so the same names and values in another order make a
    // second material.
    return Materials().Get(*this, [this] {
        MaterialPtr material = Material::Create(shader, color);
        for (const MaterialFloat& f : floats) material->SetFloat(f.name, f.value);
        return material;
    });
}

MaterialDesc MaterialDesc::Of(const MaterialPtr& material)
{
    // A known material answers with the description it was made from, even if its colour was
    // changed afterwards.
    if (const MaterialDesc* known = Materials().Find(material)) return *known;
    MaterialDesc desc;
    if (material) {
        desc.shader = material->Shader();
        desc.color = material->GetColor();
    }
    return desc;
}

std::string SpriteShape::Problem() const
{
    // Width and height may be 0, which means "use size", while size itself must be at least 1.
    return FirstProblem({OutOfRange("size", size, 1, MaxSpriteSide), OutOfRange("width", width, 0, MaxSpriteSide),
                         OutOfRange("height", height, 0, MaxSpriteSide)});
}

SpritePtr SpriteShape::Make() const
{
    if (kind == SpriteKind::None) return nullptr;
    if (std::string problem = Problem(); !problem.empty()) {
        Log::Error("SpriteShape: " + problem);
        return nullptr;
    }
    return Sprites().Get(*this, [this]() -> SpritePtr {
        // With size 64, width 128 and height 0, a Bar comes out 128 by 64.
        const int w = width > 0 ? width : size;
        const int h = height > 0 ? height : size;
        switch (kind) {
        case SpriteKind::None: break;
        case SpriteKind::White: return SpriteFactory::White();
        case SpriteKind::Circle: return SpriteFactory::Circle(size);
        case SpriteKind::Ring: return SpriteFactory::Ring(size, thickness);
        case SpriteKind::RoundedRect: return SpriteFactory::RoundedRect(w, h, radius);
        case SpriteKind::Bar: return SpriteFactory::Bar(w, h);
        case SpriteKind::SoftDot: return SpriteFactory::SoftDot(size);
        case SpriteKind::Face: return SpriteFactory::Face(face, size);
        }
        return nullptr;
    });
}

SpriteShape SpriteShape::Of(const SpritePtr& sprite)
{
    const SpriteShape* known = Sprites().Find(sprite);
    return known ? *known : SpriteShape{};
}

} // namespace engine
