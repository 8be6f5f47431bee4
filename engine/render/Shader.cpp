/*
 * Loads shader assets by name, joins their lists of source lines into GLSL text and registers the
 * fields that reflection fills in.
 */
#include "engine/render/Shader.h"

#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    // The last line ends in a newline too; an empty list gives an empty string.
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

} // namespace

std::string ShaderPass::VertexSource() const { return JoinLines(vertex); }
std::string ShaderPass::FragmentSource() const { return JoinLines(fragment); }

std::shared_ptr<const Shader> Shader::Find(const std::string& assetName)
{
    std::shared_ptr<Shader> shader = Resources::Load<Shader>(assetName);
    // Only an empty name is filled in, so one the asset gave itself wins.
    if (shader && shader->name.empty()) shader->name = assetName;
    return shader;
}

REFLECT_VALUE_TYPE(ShaderPass)
{
    type.Field("name", &ShaderPass::name).Field("vertex", &ShaderPass::vertex).Field("fragment", &ShaderPass::fragment);
}

REFLECT_TYPE(Shader)
{
    type.Property("name", &Shader::Name, &Shader::SetName).Property("passes", &Shader::Passes, &Shader::SetPasses);
}

} // namespace engine
