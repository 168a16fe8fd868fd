/*
 * Logs sprite names that their atlas lacks and atlas frames that do not fit their texture. Object
 * files go through CheckObjectFile to CheckSpriteNames, which walks down children and overrides
 * and passes each name it finds to CheckName. Atlas files are loaded and measured on their own by
 * CheckAtlasFile. The checks only report; they change no content.
 */
#include "engine/assets/content.h"
#include "engine/assets/content_check.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/render/texture.h"
#include "engine/widgets/sprite.h"

// The content check also looks each sprite that an object names up in its atlas, and each atlas's pictures in its
// texture.
namespace engine {
namespace {

constexpr std::string_view kButtonSprites[] = {"normalSprite", "hoverSprite", "pressedSprite", "disabledSprite"};

void CheckName(const SpriteAtlas& atlas, const Value& atlasName, const Value& name, std::string_view field) {
    // Passes over a name that is not text, is empty or contains "$", and looks up only what
    // remains.
    if (!name.isText() || name.AsText().empty() || Contains(name.AsText(), "$") || atlas.Find(name.AsText())) return;
    LogError("{}: {}: there is no sprite \"{}\" in {}", name.where(), field, name.AsText(), atlasName.AsText());
}

void CheckAtlasFile(const std::string& name) {
    const Value* file = FindContent(name);
    // The type is read from the file before loading, so other kinds of content are not loaded as
    // atlases.
    if (!file || (*file)["type"].AsText() != "SpriteAtlas") return;
    std::shared_ptr<SpriteAtlas> atlas = LoadAsset<SpriteAtlas>(name);
    if (!atlas || !atlas->texture) return;
    Vec2 size = atlas->texture->size();
    for (const auto& [sprite, frame] : atlas->sprites) {
        const Rect& rect = frame.rect;
        // A rectangle that ends exactly on the texture's border is still inside.
        bool inside = rect.x >= 0 && rect.y >= 0 && rect.max().x <= size.x && rect.max().y <= size.y;
        // Edges may use up the whole picture: 8 and 8 fit a width of 16, 9 and 8 do not.
        bool edgesFit = frame.border.x + frame.border.z <= rect.width && frame.border.y + frame.border.w <= rect.height;
        if (!inside || !edgesFit) {
            // A frame that fails both tests is reported once, as reaching out of its texture.
            LogError("{}: the sprite \"{}\" {}", (*file)["sprites"][sprite]["rect"].where(), sprite,
                     inside ? "has edges wider than itself" : "reaches out of its texture");
        }
    }
}

// The files as written, not expanded, so that nothing else is reported twice; a name that comes in as a template's
// argument is not looked up.
void CheckObjectFile(const std::string& name) {
    const Value* file = FindContent(name);
    if (!file) return;
    // A file that holds a single object is treated as a list of one.
    for (const Value& node : file->isArray() ? file->AsArray() : Array{*file}) CheckSpriteNames(node);
}

// These constants tie each check function to a content folder name as they are constructed;
// nothing else here calls the two file checks.
const ContentCheck sceneSprites("scenes", &CheckObjectFile);
const ContentCheck templateSprites("templates", &CheckObjectFile);

const ContentCheck atlases("textures", &CheckAtlasFile);

}  // namespace

void CheckSpriteNames(const Value& node) {
    const Value& components = node["components"];
    for (const auto& [key, fields] : components.AsTable()) {
        const Value& atlasName = fields["atlas"];
        // Only the part of the key before "#" counts, so "Sprite#2" is checked like "Sprite".
        if (Split(key.AsText(), '#')[0] != "Sprite" || !atlasName.isText() || Contains(atlasName.AsText(), "$"))
            continue;
        std::shared_ptr<SpriteAtlas> atlas = LoadAsset<SpriteAtlas>(atlasName.AsText());
        if (!atlas) continue;  // reading the field reports that
        CheckName(*atlas, atlasName, fields["sprite"], "Sprite.sprite");
        // The button's sprite names are looked up in the atlas of the Sprite on the same object,
        // so they are checked only if that atlas loads.
        for (std::string_view field : kButtonSprites) {
            CheckName(*atlas, atlasName, components["Button"][field], fmt::format("Button.{}", field));
        }
    }
    for (const Value& child : node["children"].AsArray()) CheckSpriteNames(child);
    // Changes in an override are read like an object, with components and children of their own;
    // the path they apply to plays no part.
    for (const auto& [path, changes] : node["override"].AsTable()) CheckSpriteNames(changes);
}

}  // namespace engine
