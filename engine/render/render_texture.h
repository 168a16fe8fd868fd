#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class Texture;
namespace render {
class Framebuffer;
}

/// A picture that a camera draws into, and that materials and the canvas can show through `texture()`.
class RenderTexture {
public:
    explicit RenderTexture(Vec2Int size);
    RenderTexture(const RenderTexture&) = delete;
    ~RenderTexture();

    Vec2Int size() const { return size_; }
    /// Lives on the GPU only; its pixels() stay empty.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// What was last drawn into it, rows from the top, 4 bytes a pixel; empty without a GL context.
    std::vector<std::uint8_t> ReadPixels();

    /// For the drawing layer: binds it as the target, made at its size.
    bool BindAsTarget();

private:
    Vec2Int size_;
    std::unique_ptr<render::Framebuffer> framebuffer;
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
