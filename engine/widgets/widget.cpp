#include "engine/widgets/widget.h"

namespace engine {

void Widget::Describe(Type<Widget>& type) {
    type.Field("size", &Widget::size)
        .Field("pivot", &Widget::pivot)
        .Field("depth", &Widget::depth)
        .Field("color", &Widget::color)
        .Field("alpha", &Widget::alpha)
        .Field("anchor", &Widget::anchor)
        .Field("anchorTo", &Widget::anchorTo)
        .Field("left", &Widget::left)
        .Field("right", &Widget::right)
        .Field("top", &Widget::top)
        .Field("bottom", &Widget::bottom)
        .Field("raycastTarget", &Widget::raycastTarget);
}

Vec2 Widget::FromScreen(Vec2 screen) const {
    Vec2 scale{screenScale_.x == 0 ? 1 : screenScale_.x, screenScale_.y == 0 ? 1 : screenScale_.y};
    return (screen - origin) / scale;
}

void DrawContext::Quad(const DrawImage& image, Rect units, Rect uv, Color color) {
    Rect pixels{units.x * pixelScale, units.y * pixelScale, units.width * pixelScale, units.height * pixelScale};
    if (clip && (pixels.x >= clip->max().x || pixels.y >= clip->max().y || pixels.max().x <= clip->x ||
                 pixels.max().y <= clip->y)) {
        return;
    }
    if (!clip || (softness.x <= 0 && softness.y <= 0)) return list.AddQuad(image, clip, pixels, uv, color);

    // A soft edge fades each corner by its distance inside the clip.
    auto fade = [&](Vec2 corner) {
        float x = softness.x > 0 ? Clamp01(std::min(corner.x - clip->x, clip->max().x - corner.x) / softness.x) : 1;
        float y = softness.y > 0 ? Clamp01(std::min(corner.y - clip->y, clip->max().y - corner.y) / softness.y) : 1;
        return color.WithAlpha(color.a * x * y);
    };
    list.AddQuad(
        image, clip, pixels, uv,
        {fade(pixels.min()), fade({pixels.max().x, pixels.y}), fade(pixels.max()), fade({pixels.x, pixels.max().y})});
}

void DrawContext::Polygon(const DrawImage& image, const std::array<Vec2, 4>& units, const std::array<Vec2, 4>& uv,
                          Color color) {
    std::array<Canvas::Vertex, 4> corners;
    for (std::size_t corner = 0; corner < 4; ++corner)
        corners[corner] = {units[corner] * pixelScale, uv[corner], color};
    list.AddQuad(image, clip, corners);
}

}  // namespace engine
