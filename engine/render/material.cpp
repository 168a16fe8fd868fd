/*
 * Builds materials from content files and keeps their properties in one map by name. Load walks
 * the file's table, sets the shader from its "shader" key and hands the other entries to
 * ReadProperty, which tries each reader in turn and stores the result through the public setters.
 * The setters go through Edit, which creates a missing entry; the getters go through Find, which
 * doesn't, and fall back to a default. One entry has room for every kind of value, so setting a
 * colour leaves a number of the same name alone.
 */
#include "engine/render/material.h"

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/base/log.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr float kDefaultCutoff = 0.5f;

// Text that is neither a known colour name nor starts with '#' gives nothing, which lets
// ReadProperty go on and try it as a texture name.
std::optional<Color> ReadColor(const Value& value) {
    if (!value.isText() || value.AsText().empty()) return std::nullopt;
    if (auto named = FindNamedColor(value.AsText())) return named;
    return value.AsText()[0] == '#' ? Color::Parse(value.AsText()) : std::nullopt;
}

// Takes two to four numbers and leaves the remaining axes at zero: [2, 3] becomes (2, 3, 0, 0).
// One element that isn't a number rejects the whole list.
std::optional<Vec4> ReadVector(const Value& value) {
    if (!value.isArray() || value.size() < 2 || value.size() > 4) return std::nullopt;
    Vec4 vector{0};
    for (std::size_t axis = 0; axis < value.size(); ++axis) {
        if (!value[std::int64_t(axis)].isNumber()) return std::nullopt;
        vector[int(axis)] = value[std::int64_t(axis)].AsFloat();
    }
    return vector;
}

// The texture is either a bare name or a table with "name" and optional "offset" and "scale", of
// which only x and y are kept. Nothing is set unless the texture loads.
bool ReadTexture(Material& material, const std::string& key, const Value& value) {
    const Value& name = value.isTable() ? value["name"] : value;
    auto texture = name.isText() ? LoadAsset<Texture>(name.AsText()) : nullptr;
    if (!texture) return false;
    material.SetTexture(key, texture);
    if (auto offset = ReadVector(value["offset"])) material.SetTextureOffset(key, Vec2(*offset));
    if (auto scale = ReadVector(value["scale"])) material.SetTextureScale(key, Vec2(*scale));
    return true;
}

// A property's kind follows from how it is written: a colour text, a number, a list of numbers, or a texture.
bool ReadProperty(Material& material, const std::string& key, const Value& value) {
    // Colours come before textures, so a texture that shares its name with a named colour can't be
    // given as bare text; the table form still reaches it.
    if (auto color = ReadColor(value)) return material.SetColor(key, *color), true;
    if (value.isNumber()) return material.SetFloat(key, value.AsFloat()), true;
    if (auto vector = ReadVector(value)) return material.SetVector(key, *vector), true;
    return ReadTexture(material, key, value);
}

}  // namespace

Material::Material(std::shared_ptr<Shader> shader) { SetShader(std::move(shader)); }

std::shared_ptr<Material> Material::Load(std::string_view name) {
    const Value* file = FindContent(name);
    if (!file || !file->isTable()) {
        LogError("There is no material \"{}\"", name);
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    material->name_ = name;
    // A fault doesn't end the loop, so one load reports every bad property before it returns null.
    bool sound = true;
    for (const auto& [key, value] : file->AsTable()) {
        if (key.AsText() == "shader") {
            auto shader = value.isText() ? LoadAsset<Shader>(value.AsText()) : nullptr;
            if (shader) material->SetShader(shader);
            sound &= shader != nullptr;
        } else if (!ReadProperty(*material, key.AsText(), value)) {
            LogError("{}: material property \"{}\": expected a colour, a number, a vector or a texture, not \"{}\"",
                     value.where(), key.AsText(), value.ToString());
            sound = false;
        }
    }
    return sound ? material : nullptr;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    // Passing null puts the material back on "lit"; the default constructor also comes through
    // here, so a file without a "shader" key stays lit.
    shader_ = shader ? std::move(shader) : LoadAsset<Shader>("lit");
}

const Material::Property* Material::Find(std::string_view name) const {
    auto found = properties.find(name);
    return found != properties.end() ? &found->second : nullptr;
}

// The key string is built only when the entry is new; the map's transparent comparison looks up a
// string_view directly.
Material::Property& Material::Edit(std::string_view name) {
    auto found = properties.find(name);
    return found != properties.end() ? found->second : properties[std::string(name)];
}

Color Material::color(std::string_view name) const {
    const Property* found = Find(name);
    return found ? found->color : kWhite;
}

void Material::SetColor(std::string_view name, Color color) { Edit(name).color = color; }

float Material::GetFloat(std::string_view name) const {
    const Property* found = Find(name);
    // The cutoff default holds only while no entry of that name exists. One created by another
    // setter, such as SetColor, reads its own number, 0.
    return found ? found->number : name == "cutoff" ? kDefaultCutoff : 0;
}

void Material::SetFloat(std::string_view name, float number) { Edit(name).number = number; }

Vec4 Material::vector(std::string_view name) const {
    const Property* found = Find(name);
    return found ? found->vector : Vec4{0};
}

void Material::SetVector(std::string_view name, Vec4 vector) { Edit(name).vector = vector; }

const std::shared_ptr<Texture>& Material::texture(std::string_view name) const {
    // The getter returns a reference, so the empty result has to outlive the call.
    static const std::shared_ptr<Texture> none;
    const Property* found = Find(name);
    return found ? found->texture : none;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Edit(name).texture = std::move(texture);
}

Vec2 Material::textureOffset(std::string_view name) const {
    const Property* found = Find(name);
    return found ? found->offset : Vec2{0};
}

void Material::SetTextureOffset(std::string_view name, Vec2 offset) { Edit(name).offset = offset; }

Vec2 Material::textureScale(std::string_view name) const {
    const Property* found = Find(name);
    return found ? found->scale : Vec2{1};
}

void Material::SetTextureScale(std::string_view name, Vec2 scale) { Edit(name).scale = scale; }

}  // namespace engine
