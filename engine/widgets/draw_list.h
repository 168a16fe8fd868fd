#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/canvas.h"

namespace engine {

class Font;
class Texture;

/// What a batch of quads is drawn with: a font's glyph atlas, a texture, or nothing (plain white). Texture coordinates
/// are in the picture's pixels from its top left; drawing converts them.
struct DrawImage {
    Font* font = nullptr;
    std::shared_ptr<Texture> texture;
    bool normalized = false;  // texture coordinates run from 0 to 1 over the picture, still from its top left

    bool operator==(const DrawImage&) const = default;
};

/// The interface of one frame as quads in window pixels, in the order of drawing, ready for the canvas.
struct DrawBatch {
    DrawImage image;
    std::optional<Rect> clip;  // window pixels
    std::vector<Canvas::Vertex> vertices;
};

class DrawList {
public:
    /// Corners in window pixels and the picture's pixels, the top left first.
    void AddQuad(const DrawImage& image, const std::optional<Rect>& clip, Rect pixels, Rect uv, Color color) {
        AddQuad(image, clip, pixels, uv, {color, color, color, color});
    }
    /// One colour for each corner, in the order of the vertices.
    void AddQuad(const DrawImage& image, const std::optional<Rect>& clip, Rect pixels, Rect uv,
                 const std::array<Color, 4>& colors);
    void AddQuad(const DrawImage& image, const std::optional<Rect>& clip, const std::array<Canvas::Vertex, 4>& corners);
    void Clear() { batches.clear(); }
    const std::vector<DrawBatch>& list() const { return batches; }
    std::size_t quadCount() const;

private:
    std::vector<DrawBatch> batches;
};

}  // namespace engine
