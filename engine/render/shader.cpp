/*
 * Works out a shader's blending, lighting and fog from its name alone. A suffix sets the blending,
 * and the rest must be a known base: "lit_cutout" is lit, fogged and cut out.
 */
#include "engine/render/shader.h"

#include "engine/base/log.h"
#include "engine/base/text.h"

namespace engine {

std::shared_ptr<Shader> Shader::Load(std::string_view name) {
    auto shader = std::make_shared<Shader>();
    shader->name_ = name;
    std::string_view base = name;
    for (auto [suffix, blend] : {std::pair{"_cutout", Blend::Cutout}, std::pair{"_transparent", Blend::Transparent}}) {
        if (base.ends_with(suffix)) {
            base.remove_suffix(std::string_view(suffix).size());
            shader->blend_ = blend;
        }
    }
    if (base == "lit") {
        shader->lighting_ = Lighting::Lit;
        shader->fog_ = true;
    } else if (base == "vertex_colored") {
        shader->fog_ = true;
    } else if (base == "additive" && name == base) {
        // Only the bare name gets here; "additive_cutout" ends in the error below, as its suffix
        // has already chosen another blending.
        shader->blend_ = Blend::Additive;
    } else if (base != "unlit" && base != "sky") {
        LogError("There is no shader \"{}\"", name);
        return nullptr;
    }
    return shader;
}

}  // namespace engine
