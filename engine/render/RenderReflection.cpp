// The render components in the reflection registry, so that templates and scenes can carry them.
// Meshes, materials and sprites are made in code, so assets describe them (AssetDescriptions.h).
#include "engine/reflect/Reflect.h"
#include "engine/render/AssetDescriptions.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// The strings are registered apart from the enumerators, so renaming an enumerator leaves the
// registered name alone, while changing a string breaks data that still uses the old one. A new
// kind has no name in the registry until it gets a line here.
REFLECT_ENUM(MeshKind)
{
    type.Value("None", MeshKind::None)
        .Value("Box", MeshKind::Box)
        .Value("Cylinder", MeshKind::Cylinder)
        .Value("Cone", MeshKind::Cone)
        .Value("Sphere", MeshKind::Sphere)
        .Value("Plane", MeshKind::Plane)
        .Value("Quad", MeshKind::Quad)
        .Value("RoundedBox", MeshKind::RoundedBox)
        .Value("Wedge", MeshKind::Wedge)
        .Value("Extrusion", MeshKind::Extrusion)
        .Value("Capsule", MeshKind::Capsule);
}

REFLECT_VALUE_TYPE(MeshShape)
{
    // Fields are bound straight to the members, so no setter runs when one is written and a value
    // is not checked at that point. One flat record serves all the mesh kinds: nothing here ties a
    // field to a kind. The Mesh property of MeshRenderer passes the whole record, and Make turns
    // it into a mesh.
    type.Field("kind", &MeshShape::kind)
        .Field("size", &MeshShape::size)
        .Field("radius", &MeshShape::radius)
        .Field("height", &MeshShape::height)
        .Field("segments", &MeshShape::segments)
        .Field("rings", &MeshShape::rings)
        .Field("divisions", &MeshShape::divisions)
        .Field("bevel", &MeshShape::bevel)
        .Field("steps", &MeshShape::steps)
        .Field("points", &MeshShape::points)
        .Field("flat", &MeshShape::flat);
}

REFLECT_ENUM(ShaderKind)
{
    type.Value("Lit", ShaderKind::Lit).Value("Unlit", ShaderKind::Unlit).Value("Transparent", ShaderKind::Transparent);
}

REFLECT_VALUE_TYPE(MaterialFloat) { type.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value); }

// A material travels as these three fields. Anything else a material holds has no place in the
// registered description, so a new kind of setting must be added both to MaterialDesc and here to
// be carried.
REFLECT_VALUE_TYPE(MaterialDesc)
{
    type.Field("shader", &MaterialDesc::shader)
        .Field("color", &MaterialDesc::color)
        .Field("floats", &MaterialDesc::floats);
}

REFLECT_ENUM(FaceKind)
{
    type.Value("Happy", FaceKind::Happy)
        .Value("Grin", FaceKind::Grin)
        .Value("Surprised", FaceKind::Surprised)
        .Value("Dizzy", FaceKind::Dizzy);
}

REFLECT_ENUM(SpriteKind)
{
    type.Value("None", SpriteKind::None)
        .Value("White", SpriteKind::White)
        .Value("Circle", SpriteKind::Circle)
        .Value("Ring", SpriteKind::Ring)
        .Value("RoundedRect", SpriteKind::RoundedRect)
        .Value("Bar", SpriteKind::Bar)
        .Value("SoftDot", SpriteKind::SoftDot)
        .Value("Face", SpriteKind::Face);
}

REFLECT_VALUE_TYPE(SpriteShape)
{
    // SpriteRenderer and ParticleSystem both describe their sprite with this record, so renaming a
    // field here changes the data of both. size, width and height are separate members: writing
    // one leaves the others as they were.
    type.Field("kind", &SpriteShape::kind)
        .Field("size", &SpriteShape::size)
        .Field("width", &SpriteShape::width)
        .Field("height", &SpriteShape::height)
        .Field("radius", &SpriteShape::radius)
        .Field("thickness", &SpriteShape::thickness)
        .Field("face", &SpriteShape::face);
}

REFLECT_ENUM(CameraClearFlags)
{
    type.Value("SolidColor", CameraClearFlags::SolidColor)
        .Value("SkyGradient", CameraClearFlags::SkyGradient)
        .Value("DepthOnly", CameraClearFlags::DepthOnly)
        .Value("Nothing", CameraClearFlags::Nothing);
}

REFLECT_TYPE(Camera, Component)
{
    // Properties go through the getter and setter, unlike the plain fields of the value types, so
    // whatever a setter does also happens when a value comes from the registry. Aspect, PixelWidth
    // and PixelHeight have no setter and can be read but not written. The camera's target texture
    // is not registered, so it has to be given in code.
    type.Property("FieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
        .Property("Orthographic", &Camera::Orthographic, &Camera::SetOrthographic)
        .Property("OrthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize)
        .Property("NearClipPlane", &Camera::NearClipPlane, &Camera::SetNearClipPlane)
        .Property("FarClipPlane", &Camera::FarClipPlane, &Camera::SetFarClipPlane)
        .Property("Depth", &Camera::Depth, &Camera::SetDepth)
        .Property("ClearFlags", &Camera::ClearFlags, &Camera::SetClearFlags)
        .Property("ClearColor", &Camera::ClearColor, &Camera::SetClearColor)
        .Property("SkyTopColor", &Camera::SkyTopColor, &Camera::SetSkyTopColor)
        .Property("SkyBottomColor", &Camera::SkyBottomColor, &Camera::SetSkyBottomColor)
        .Property("CullingMask", &Camera::CullingMask, &Camera::SetCullingMask)
        .Property("Aspect", &Camera::Aspect)
        .Property("PixelWidth", &Camera::PixelWidth)
        .Property("PixelHeight", &Camera::PixelHeight);
}

REFLECT_ENUM(LightShadows)
{
    // None makes the render system skip the shadow map altogether. Soft is a wish rather than a
    // promise: below render scale 0.75 the frame is drawn with Hard, while the light's own
    // property keeps the value set here.
    type.Value("None", LightShadows::None).Value("Hard", LightShadows::Hard).Value("Soft", LightShadows::Soft);
}

REFLECT_TYPE(Light, Component)
{
    // Color and Intensity stay separate values here; the render system multiplies them when it
    // builds the light for a frame. Reading Color therefore gives the colour without the intensity
    // in it.
    type.Property("Color", &Light::GetColor, &Light::SetColor)
        .Property("Intensity", &Light::Intensity, &Light::SetIntensity)
        .Property("Shadows", &Light::Shadows, &Light::SetShadows)
        .Property("ShadowStrength", &Light::ShadowStrength, &Light::SetShadowStrength);
}

// The empty body still registers the type and its base, which lets data name the component. It has
// no properties to set.
REFLECT_TYPE(StaticBatch, Component) {}

REFLECT_TYPE(Renderer, Component)
{
    // The mesh, sprite, text, particle and trail renderers below name Renderer as their base and
    // do not repeat these properties. IsVisible has no setter because visibility is an answer the
    // render system works out from the cameras, not a setting.
    type.Property("CastShadows", &Renderer::CastShadows, &Renderer::SetCastShadows)
        .Property("ReceiveShadows", &Renderer::ReceiveShadows, &Renderer::SetReceiveShadows)
        .Property("IsVisible", &Renderer::IsVisible);
}

REFLECT_TYPE(MeshRenderer, Renderer)
{
    // Neither value is stored as a description: the getters derive one from the current mesh or
    // material with Of, and the setters build a new object with Make. Changing a field of a
    // description that was read has no effect on the renderer until the whole description is set
    // again. The material is read and set through the shared one.
    type.Property(
            "Mesh", [](const MeshRenderer& r) { return MeshShape::Of(r.GetMesh()); },
            [](MeshRenderer& r, const MeshShape& shape) { r.SetMesh(shape.Make()); })
        .Property(
            "Material", [](const MeshRenderer& r) { return MaterialDesc::Of(r.SharedMaterial()); },
            [](MeshRenderer& r, const MaterialDesc& desc) { r.SetSharedMaterial(desc.Make()); });
}

REFLECT_TYPE(SpriteRenderer, Renderer)
{
    // Sprite converts through SpriteShape in both directions, as Mesh does above, so setting it
    // calls Make again even when a single field differs. The tint and the flips are properties of
    // the renderer and not part of the shape, so replacing the sprite here does not pass through
    // their setters.
    type.Property(
            "Sprite", [](const SpriteRenderer& r) { return SpriteShape::Of(r.GetSprite()); },
            [](SpriteRenderer& r, const SpriteShape& shape) { r.SetSprite(shape.Make()); })
        .Property("Color", &SpriteRenderer::GetColor, &SpriteRenderer::SetColor)
        .Property("FlipX", &SpriteRenderer::FlipX, &SpriteRenderer::SetFlipX)
        .Property("FlipY", &SpriteRenderer::FlipY, &SpriteRenderer::SetFlipY)
        .Property("Billboard", &SpriteRenderer::Billboard, &SpriteRenderer::SetBillboard);
}

// The UI's Text uses the same enum (both headers declare it); it is registered once, here.
REFLECT_ENUM(TextAnchor)
{
    // The names put the vertical place first and the horizontal one second, and all nine pairs are
    // present. A name in the other order, such as LeftUpper, is not registered.
    type.Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight);
}

REFLECT_ENUM(TextAlignment)
{
    type.Value("Left", TextAlignment::Left).Value("Center", TextAlignment::Center).Value("Right", TextAlignment::Right);
}

REFLECT_TYPE(TextMesh, Renderer)
{
    // SetText is registered twice on purpose of use: as the setter behind the Text property, and
    // as a method that can be called by name with the new text. Both run the same function.
    type.Property("Text", &TextMesh::Text, &TextMesh::SetText)
        .Property("Color", &TextMesh::GetColor, &TextMesh::SetColor)
        .Property("FontSize", &TextMesh::FontSize, &TextMesh::SetFontSize)
        .Property("Bold", &TextMesh::Bold, &TextMesh::SetBold)
        .Property("CharacterSize", &TextMesh::CharacterSize, &TextMesh::SetCharacterSize)
        .Property("Anchor", &TextMesh::Anchor, &TextMesh::SetAnchor)
        .Property("Alignment", &TextMesh::Alignment, &TextMesh::SetAlignment)
        .Method("SetText", &TextMesh::SetText);
}

REFLECT_TYPE(ParticleSystem, Renderer)
{
    // The system has one setter for both ends of its colour range, so StartColor and EndColor each
    // pass the other end's current value along. That makes their order irrelevant: from white to
    // white, setting StartColor to red gives red to white, then EndColor to blue gives red to
    // blue, and the reverse order ends the same. AliveCount can only be read. The four methods at
    // the end can be called by name.
    type.Property("EmissionRate", &ParticleSystem::EmissionRate, &ParticleSystem::SetEmissionRate)
        .Property("Emitting", &ParticleSystem::Emitting, &ParticleSystem::SetEmitting)
        .Property("PlayOnAwake", &ParticleSystem::PlayOnAwake, &ParticleSystem::SetPlayOnAwake)
        .Property("ConeAngle", &ParticleSystem::ConeAngle, &ParticleSystem::SetConeAngle)
        .Property("MaxParticles", &ParticleSystem::MaxParticles, &ParticleSystem::SetMaxParticles)
        .Property("StartLifetime", &ParticleSystem::StartLifetime, &ParticleSystem::SetStartLifetime)
        .Property("StartSpeed", &ParticleSystem::StartSpeed, &ParticleSystem::SetStartSpeed)
        .Property("StartSize", &ParticleSystem::StartSize, &ParticleSystem::SetStartSize)
        .Property("EndSizeScale", &ParticleSystem::EndSizeScale, &ParticleSystem::SetEndSizeScale)
        .Property("StartColor", &ParticleSystem::StartColor,
                  [](ParticleSystem& p, Color c) { p.SetColorOverLifetime(c, p.EndColor()); })
        .Property("EndColor", &ParticleSystem::EndColor,
                  [](ParticleSystem& p, Color c) { p.SetColorOverLifetime(p.StartColor(), c); })
        .Property("GravityModifier", &ParticleSystem::GravityModifier, &ParticleSystem::SetGravityModifier)
        .Property(
            "Sprite", [](const ParticleSystem& p) { return SpriteShape::Of(p.GetSprite()); },
            [](ParticleSystem& p, const SpriteShape& shape) { p.SetSprite(shape.Make()); })
        .Property("AliveCount", &ParticleSystem::AliveCount)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
}

REFLECT_TYPE(TrailRenderer, Renderer)
{
    // The two colours have setters of their own here, so they need no lambdas like those of
    // ParticleSystem. Clear is a method since it is an action with no value to read back.
    type.Property("Time", &TrailRenderer::Time, &TrailRenderer::SetTime)
        .Property("StartWidth", &TrailRenderer::StartWidth, &TrailRenderer::SetStartWidth)
        .Property("EndWidth", &TrailRenderer::EndWidth, &TrailRenderer::SetEndWidth)
        .Property("StartColor", &TrailRenderer::StartColor, &TrailRenderer::SetStartColor)
        .Property("EndColor", &TrailRenderer::EndColor, &TrailRenderer::SetEndColor)
        .Property("Emitting", &TrailRenderer::Emitting, &TrailRenderer::SetEmitting)
        .Property("MinVertexDistance", &TrailRenderer::MinVertexDistance, &TrailRenderer::SetMinVertexDistance)
        .Method("Clear", &TrailRenderer::Clear);
}

} // namespace engine
