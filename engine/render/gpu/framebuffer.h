#pragma once

#include <cstdint>

#include "engine/base/math.h"

namespace engine::render {

/// A framebuffer object with a colour and a depth attachment, remade when its size or the context changes. Internal.
class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(const Framebuffer&) = delete;
    ~Framebuffer();

    /// With `colorTexture` the colour can be sampled; otherwise it is a renderbuffer.
    bool Prepare(Vec2Int size, bool colorTexture);
    void Bind() const;
    void Release();

    Vec2Int size() const { return size_; }
    std::uint32_t name() const { return framebuffer; }
    std::uint32_t colorTexture() const { return texture; }
    bool valid() const;

private:
    Vec2Int size_{};
    std::uint32_t framebuffer = 0;
    std::uint32_t texture = 0;
    std::uint32_t colorBuffer = 0;
    std::uint32_t depthBuffer = 0;
    std::uint32_t generation = 0;
};

}  // namespace engine::render
