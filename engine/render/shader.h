#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// How a material is drawn. The engine has a fixed set, named by content: "lit", "vertex_colored" (the colour of
/// each vertex carries light baked into it), "unlit" and "additive", each but the last also with "_cutout" (pixels
/// below the material's "cutoff" alpha are dropped) or "_transparent" (blended over what is behind) after its name.
/// Every one multiplies the texture by the material's colour and by the vertex colours. "sky" is for
/// RenderSettings::skybox: a gradient of the material's colours "top", "horizon" and "bottom".
class Shader {
public:
    enum class Lighting { Unlit, Lit };
    enum class Blend { Opaque, Cutout, Transparent, Additive };

    /// The built-in shader of that name; null, with an error logged, for an unknown one.
    static std::shared_ptr<Shader> Load(std::string_view name);

    const std::string& name() const { return name_; }
    Lighting lighting() const { return lighting_; }
    Blend blend() const { return blend_; }
    bool fog() const { return fog_; }
    /// Blended ones are drawn after the others, back to front.
    bool transparent() const { return blend_ == Blend::Transparent || blend_ == Blend::Additive; }

private:
    std::string name_;
    Lighting lighting_ = Lighting::Unlit;
    Blend blend_ = Blend::Opaque;
    bool fog_ = false;
};

}  // namespace engine
