/*
 * Maps shader kinds to and from their names, and works out the final values a surface is drawn
 * with. Each value is looked up in the renderer's block first, then in the material, then falls
 * back to a default.
 */
#include "engine/render/Material.h"

namespace engine {

std::optional<ShaderKind> ParseShaderKind(const std::string& name)
{
    if (name == "Lit") return ShaderKind::Lit;
    if (name == "Unlit") return ShaderKind::Unlit;
    if (name == "Transparent") return ShaderKind::Transparent;
    return std::nullopt;
}

const char* ShaderKindName(ShaderKind kind)
{
    switch (kind) {
    case ShaderKind::Lit: return "Lit";
    case ShaderKind::Unlit: return "Unlit";
    case ShaderKind::Transparent: return "Transparent";
    }
    // Reached only by a value outside the enum.
    return "Lit";
}

Color ShaderValues::GetColor(const std::string& name, Color fallback) const
{
    auto it = colors.find(name);
    return it == colors.end() ? fallback : it->second;
}

float ShaderValues::GetFloat(const std::string& name, float fallback) const
{
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
}

Material::Material(ShaderKind shader, Color color) : shader(shader) { SetColor(color); }

// The tint is left unset here, so GetColor falls back to white; a null shader keeps the default
// name.
Material::Material(ShaderPtr customShader) : shader(ShaderKind::Unlit), custom(std::move(customShader))
{
    if (custom) name = custom->Name();
}

// Shader and texture come from the material alone. With a red material and a block holding only
// _Fade 0.5, the result is red at fade 0.5, which Blended reports as blended.
SurfaceValues SurfaceValues::Resolve(const Material* material, const MaterialPropertyBlock* block)
{
    SurfaceValues s;
    if (material) {
        s.shader = material->Shader();
        s.texture = material->MainTexture();
    }
    auto color = [&](const char* key, Color fallback) {
        if (block && block->HasColor(key)) return block->GetColor(key);
        return material ? material->Values().GetColor(key, fallback) : fallback;
    };
    auto number = [&](const char* key, float fallback) {
        if (block && block->HasFloat(key)) return block->GetFloat(key);
        return material ? material->Values().GetFloat(key, fallback) : fallback;
    };
    s.color = color("_Color", Color::White());
    s.glossiness = Mathf::Clamp01(number("_Glossiness", 0.0f));
    s.fade = Mathf::Clamp01(number("_Fade", 1.0f));
    return s;
}

} // namespace engine
