#pragma once

#include <memory>
#include <span>

#include "engine/base/math.h"

namespace engine {

class Texture;

/// The interface's drawing: textured triangles in window pixels from the top left, drawn over the 3D picture in the
/// order given, batched while texture and clip stay the same.
namespace Canvas {

struct Vertex {
    Vec2 position;
    Vec2 uv;  // v runs upward, as everywhere: (0, 1) is a texture's top left corner
    Color color;
};

/// Quads of four vertices each: top left, top right, bottom right, bottom left. A null texture is plain white.
/// Without a GL context nothing happens.
void DrawQuads(const Texture* texture, std::span<const Vertex> vertices);
/// Nothing outside the rectangle is drawn until the clip is changed again.
void SetClip(const Rect& pixels);
void ClearClip();

}  // namespace Canvas
}  // namespace engine
