/*
 * Shows the colour image of a framebuffer as an ordinary Texture. The Texture is shared and may
 * outlive this object, so it holds only a plain pointer to the framebuffer.
 */
#include "engine/render/render_texture.h"

#include "engine/render/gpu/framebuffer.h"
#include "engine/render/gpu/gl.h"
#include "engine/render/texture.h"

namespace engine {

RenderTexture::RenderTexture(Vec2Int size)
    : size_(glm::max(size, Vec2Int{1})),
      framebuffer(std::make_unique<render::Framebuffer>()),
      texture_(std::make_shared<Texture>()) {
    texture_->size_ = size_;
    texture_->owner = framebuffer.get();
    // Asks the framebuffer at each call instead of keeping an id, and answers 0 while there is no
    // valid one.
    texture_->external = [](const Texture& texture) -> std::uint32_t {
        auto* target = static_cast<const render::Framebuffer*>(texture.owner);
        if (!target || !target->valid()) return 0;
        glBindTexture(GL_TEXTURE_2D, target->colorTexture());
        return target->colorTexture();
    };
}

// Whoever still holds the texture now gets 0 from the hook instead of reaching into a destroyed
// framebuffer.
RenderTexture::~RenderTexture() { texture_->owner = nullptr; }

bool RenderTexture::BindAsTarget() {
    if (!framebuffer->Prepare(size_, true)) return false;
    framebuffer->Bind();
    return true;
}

std::vector<std::uint8_t> RenderTexture::ReadPixels() {
    if (!framebuffer->valid()) return {};
    Vec2Int size = framebuffer->size();
    std::vector<std::uint8_t> bottomUp(std::size_t(size.x) * size.y * 4);
    framebuffer->Bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> rows(bottomUp.size());
    std::size_t row = std::size_t(size.x) * 4;
    // GL delivers the bottom row first. With 3 rows, row 0 of the result comes from row 2.
    for (int y = 0; y < size.y; ++y) std::copy_n(&bottomUp[(size.y - 1 - y) * row], row, &rows[y * row]);
    return rows;
}

}  // namespace engine
