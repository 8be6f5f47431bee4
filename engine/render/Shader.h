#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One pass of a custom shader: GLSL bodies (without the version line) as lists of lines. The
/// vertex body may be left out: the pass then covers the target with one quad and hands the
/// fragment body `in vec2 uv` (0..1 across the target).
struct ShaderPass {
    std::string name;
    std::vector<std::string> vertex;
    std::vector<std::string> fragment;

    std::string VertexSource() const;
    std::string FragmentSource() const;
};

/// A shader written in an asset: passes that a material blit runs in order, each reading the
/// previous one's image. A pass reads `uniform sampler2D _MainTex` (its input),
/// `uniform vec4 _MainTex_TexelSize` (1/width, 1/height, width, height) and the material's floats
/// and colours as uniforms of the same names (`uniform float _Width;`, `uniform vec4 _Color;`).
///
/// The graphics back end compiles each pass once, the first time it is used; a pass that does not
/// compile is reported once, naming the asset and the pass, and is skipped (its input passes on).
class Shader {
public:
    /// The shader asset of that name, named after it; none (with a warning) when missing.
    static std::shared_ptr<const Shader> Find(const std::string& assetName);

    /// The asset's name (set by Find; an asset may name itself with its "name" field).
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::vector<ShaderPass>& Passes() const { return passes; }
    void SetPasses(std::vector<ShaderPass> value) { passes = std::move(value); }

    /// The back end's compiled programs (a cache, hence settable on a const shader).
    const std::shared_ptr<void>& GpuData() const { return gpuData; }
    void SetGpuData(std::shared_ptr<void> data) const { gpuData = std::move(data); }

private:
    std::string name;
    std::vector<ShaderPass> passes;
    mutable std::shared_ptr<void> gpuData;
};

using ShaderPtr = std::shared_ptr<const Shader>;

} // namespace engine
