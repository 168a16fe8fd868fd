#include "engine/assets/assets.h"
#include "engine/host/window.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/scene/frame.h"
#include "engine/widgets/immediate.h"
#include "engine/widgets/ui_root.h"

// Hands the interface's quads to the canvas once a frame, the immediate layer's over the rest.
namespace engine {
namespace {

struct AtlasTexture {
    std::shared_ptr<Texture> texture;
    std::uint32_t version = 0;
};

Texture* FontTexture(const Font& font) {
    static std::map<const Font*, AtlasTexture> textures;
    AtlasTexture& atlas = textures[&font];
    Vec2Int size{Font::kAtlasSize, Font::kAtlasSize};
    if (!atlas.texture) {
        atlas.texture = Texture::FromPixels(size, font.atlasPixels());
        atlas.texture->filter = Texture::Filter::Linear;
        atlas.texture->wrap = Texture::Wrap::Clamp;
    } else if (atlas.version != font.atlasVersion()) {
        atlas.texture->Update({0, 0}, size, font.atlasPixels().data());
    }
    atlas.version = font.atlasVersion();
    return atlas.texture.get();
}

Texture* TextureOf(const DrawImage& image) {
    if (image.font) return FontTexture(*image.font);
    if (image.texture) return image.texture.get();
    if (image.textureName.empty()) return nullptr;
    std::shared_ptr<Texture> named = LoadAsset<Texture>(image.textureName);
    if (named) named->filter = Texture::Filter::Linear;  // the interface scales its pictures
    return named.get();
}

void Submit(const DrawList& list) {
    std::vector<Canvas::Vertex> vertices;
    for (const DrawBatch& batch : list.list()) {
        Texture* texture = TextureOf(batch.image);
        Vec2 size = texture && !batch.image.normalized ? Vec2(texture->size()) : Vec2{1, 1};
        vertices = batch.vertices;
        // The canvas's v runs upward from the picture's bottom row.
        for (Canvas::Vertex& vertex : vertices) vertex.uv = {vertex.uv.x / size.x, 1 - vertex.uv.y / size.y};
        if (batch.clip) {
            Canvas::SetClip(*batch.clip);
        } else {
            Canvas::ClearClip();
        }
        Canvas::DrawQuads(texture, vertices);
    }
    Canvas::ClearClip();
}

void DrawInterface() {
    Window& window = Window::Instance();
    if (!window.isOpen()) return;
    if (window.size() != UiRoot::windowSize()) {
        UiRoot::SetWindowSize(window.size());
        for (const Ref<UiRoot>& root : UiRoot::roots()) root->Layout();
    }
    DrawList list;
    for (const Ref<UiRoot>& root : UiRoot::roots()) root->Collect(list);
    Submit(list);
    Submit(Immediate::drawList());
}

FrameHook draw(FramePhase::Draw, &DrawInterface);

}  // namespace
}  // namespace engine
