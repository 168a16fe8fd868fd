/*
 * A Draw-phase hook fits the roots to the window, collects their quads into one list and submits
 * it, followed by the immediate layer's list. Submit turns each batch's texture coordinates into
 * the canvas's form and sets the batch's clip before drawing.
 */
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

Texture* TextureOf(const DrawImage& image) {
    if (image.font) return image.font->AtlasTexture().get();
    return image.texture.get();
}

void Submit(const DrawList& list) {
    std::vector<Canvas::Vertex> vertices;
    for (const DrawBatch& batch : list.list()) {
        Texture* texture = TextureOf(batch.image);
        // Coordinates in texels are divided by the texture's size; normalized or untextured ones
        // by 1. Texel row 16 of a 64-high texture becomes v = 1 - 0.25 = 0.75.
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
    // Without this the last batch's clip would also cut whatever is drawn next.
    Canvas::ClearClip();
}

void DrawInterface() {
    Window& window = Window::Instance();
    if (!window.isOpen()) return;
    // Laid out again before collecting, so that the quads already fit the new size.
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
