#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace engine {

class Shader;
class Texture;

/// A shader with its named properties: colours, numbers, vectors and textures with an offset and a scale. Several
/// renderers may share one; a renderer's `material()` is a copy of its own. docs/content/materials.md gives the file.
///
/// The shaders read "color" (white), "paint" (none: a colour laid over the vertex colours by its alpha), "texture"
/// (plain white), its offset and scale, and "cutoff" (0.5). A sky material reads "top", "horizon" and "bottom".
class Material {
public:
    /// The YAML file of that content name. Null, with the fault logged, when it is missing or wrong.
    static std::shared_ptr<Material> Load(std::string_view name);

    explicit Material(std::shared_ptr<Shader> shader = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Never null: without one a material is lit.
    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    Color color(std::string_view name = "color") const;
    void SetColor(std::string_view name, Color color);
    void SetColor(Color color) { SetColor("color", color); }
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float number);
    Vec4 vector(std::string_view name) const;
    void SetVector(std::string_view name, Vec4 vector);
    const std::shared_ptr<Texture>& texture(std::string_view name = "texture") const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    Vec2 textureOffset(std::string_view name = "texture") const;
    void SetTextureOffset(std::string_view name, Vec2 offset);
    Vec2 textureScale(std::string_view name = "texture") const;
    void SetTextureScale(std::string_view name, Vec2 scale);

private:
    struct Property {
        Color color = kWhite;
        float number = 0;
        Vec4 vector{0};
        std::shared_ptr<Texture> texture;
        Vec2 offset{0};
        Vec2 scale{1};
    };

    const Property* Find(std::string_view name) const;
    Property& Edit(std::string_view name);

    std::string name_;
    std::shared_ptr<Shader> shader_;
    std::map<std::string, Property, std::less<>> properties;
};

}  // namespace engine
