#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

/// How a surface is shaded: lit by the light (with shadows and fog), unlit (its colour as is, with
/// fog), or transparent (unlit, alpha blended, drawn after the opaque ones, back to front).
enum class ShaderKind { Lit, Unlit, Transparent };

/// "Lit", "Unlit" or "Transparent"; none for other names.
std::optional<ShaderKind> ParseShaderKind(const std::string& name);
const char* ShaderKindName(ShaderKind kind);

/// Named colour and float values. The shaders read "_Color" (tint, alpha included), "_Glossiness"
/// (0..1, strength and tightness of the highlight) and "_Fade" (0..1, multiplies the alpha; the
/// surface is blended while below 1).
class ShaderValues {
public:
    void SetColor(const std::string& name, Color value) { colors[name] = value; }
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    bool HasColor(const std::string& name) const { return colors.contains(name); }
    bool HasFloat(const std::string& name) const { return floats.contains(name); }
    Color GetColor(const std::string& name, Color fallback = Color::White()) const;
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    bool IsEmpty() const { return colors.empty() && floats.empty(); }
    const std::map<std::string, Color>& Colors() const { return colors; }
    const std::map<std::string, float>& Floats() const { return floats; }
    void Clear()
    {
        colors.clear();
        floats.clear();
    }

private:
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
};

/// A surface shared by many renderers: a shader choice, a main texture and named values. A
/// material made from a custom shader (an asset of GLSL passes) is for blits: post effects that
/// copy an image through its passes (Graphics::Blit); renderers draw with the built-in kinds.
class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Color::White());
    explicit Material(ShaderPtr custom);
    static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit, Color color = Color::White())
    {
        return std::make_shared<Material>(shader, color);
    }
    static std::shared_ptr<Material> Create(ShaderPtr custom) { return std::make_shared<Material>(std::move(custom)); }

    const std::string& Name() const { return name; }
    void SetName(const std::string& value) { name = value; }
    ShaderKind Shader() const { return shader; }
    void SetShader(ShaderKind value) { shader = value; }

    /// The "_Color" value.
    Color GetColor() const { return values.GetColor("_Color"); }
    void SetColor(Color value) { values.SetColor("_Color", value); }
    Color GetColor(const std::string& key) const { return values.GetColor(key); }
    void SetColor(const std::string& key, Color value) { values.SetColor(key, value); }
    float GetFloat(const std::string& key) const { return values.GetFloat(key); }
    void SetFloat(const std::string& key, float value) { values.SetFloat(key, value); }
    bool HasFloat(const std::string& key) const { return values.HasFloat(key); }
    const ShaderValues& Values() const { return values; }

    const TexturePtr& MainTexture() const { return mainTexture; }
    void SetMainTexture(TexturePtr value) { mainTexture = std::move(value); }

    /// The custom shader, or none for the built-in kinds.
    const ShaderPtr& CustomShader() const { return custom; }
    /// The custom shader's passes (0 without one).
    int PassCount() const { return custom ? static_cast<int>(custom->Passes().size()) : 0; }

private:
    std::string name = "Material";
    ShaderKind shader;
    ShaderPtr custom;
    TexturePtr mainTexture;
    ShaderValues values;
};

using MaterialPtr = std::shared_ptr<Material>;

/// Values one renderer puts over its shared material's (a car's own colour without a material of
/// its own).
class MaterialPropertyBlock : public ShaderValues {};

/// What a renderer draws with: the material's values with the block's on top.
struct SurfaceValues {
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::White();
    float glossiness = 0.0f;
    float fade = 1.0f;
    TexturePtr texture;

    static SurfaceValues Resolve(const Material* material, const MaterialPropertyBlock* block);
    /// Blended surfaces draw after the opaque ones, back to front, without writing depth.
    bool Blended() const { return shader == ShaderKind::Transparent || fade < 1.0f || color.a < 1.0f; }
};

} // namespace engine
