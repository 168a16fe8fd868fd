/*
 * Maps screen points back into a widget's units and turns the shapes that widgets draw into quads
 * in window pixels. Quad drops what the clip hides and, under a soft clip, splits the rest so that
 * alpha set at the corners can draw the fade.
 */
#include "engine/widgets/widget.h"

#include <array>
#include <utility>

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

// The inverse of ToScreen. A scale of 0 counts as 1 to keep the division finite.
Vec2 Widget::FromScreen(Vec2 screen) const {
    Vec2 scale{screenScale_.x == 0 ? 1 : screenScale_.x, screenScale_.y == 0 ? 1 : screenScale_.y};
    return (screen - origin) / scale;
}

void DrawContext::Quad(const DrawImage& image, Rect units, Rect uv, Color color) {
    Rect pixels{units.x * pixelScale, units.y * pixelScale, units.width * pixelScale, units.height * pixelScale};
    // Merely touching the clip's edge counts as outside.
    if (clip && (pixels.x >= clip->max().x || pixels.y >= clip->max().y || pixels.max().x <= clip->x ||
                 pixels.max().y <= clip->y)) {
        return;
    }
    if (!clip || (softness.x <= 0 && softness.y <= 0)) return list.AddQuad(image, clip, pixels, uv, color);

    // A soft edge fades by the distance inside the clip, linearly across a band along each side. Colours only blend
    // linearly between corners, so a quad reaching into a band is cut where the bands start and end: otherwise a wide
    // panel touching the edge would fade as a whole.
    auto fade = [&](Vec2 corner) {
        // With a clip from 0 to 200 and a softness of 20, a corner at x = 5 gets 0.25, and one
        // beyond the edge is clamped to 0. Both axes multiply, so the clip's corners fade faster.
        float x = softness.x > 0 ? Clamp01(std::min(corner.x - clip->x, clip->max().x - corner.x) / softness.x) : 1;
        float y = softness.y > 0 ? Clamp01(std::min(corner.y - clip->y, clip->max().y - corner.y) / softness.y) : 1;
        return color.WithAlpha(color.a * x * y);
    };
    // From 10 to 200 in a clip of 0 to 200 with softness 20, the cuts are 10, 20, 180 and 200.
    // Each must lie strictly past the last and before the end, so no empty piece is added and
    // overlapping bands drop the second cut. Two bands and two ends fill the array exactly.
    auto cuts = [](float from, float to, float low, float high, float soft) {
        std::array<float, 4> at{from};
        std::size_t count = 1;
        if (soft > 0)
            for (float band : {low + soft, high - soft})
                if (band > at[count - 1] && band < to) at[count++] = band;
        at[count++] = to;
        return std::pair{at, count};
    };
    auto [xs, columns] = cuts(pixels.x, pixels.max().x, clip->x, clip->max().x, softness.x);
    auto [ys, rows] = cuts(pixels.y, pixels.max().y, clip->y, clip->max().y, softness.y);
    auto uvAt = [&](float x, float y) {
        // A quad of no width would divide by zero, so it keeps the start of its image.
        float u = pixels.width > 0 ? (x - pixels.x) / pixels.width : 0;
        float v = pixels.height > 0 ? (y - pixels.y) / pixels.height : 0;
        return Vec2{uv.x + u * uv.width, uv.y + v * uv.height};
    };
    for (std::size_t row = 0; row + 1 < rows; ++row) {
        for (std::size_t column = 0; column + 1 < columns; ++column) {
            Rect piece{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            Vec2 from = uvAt(piece.x, piece.y), to = uvAt(piece.max().x, piece.max().y);
            // The colours go clockwise from the top left. Neighbouring pieces compute the same
            // alpha at a shared corner, so no seam shows.
            list.AddQuad(
                image, clip, piece, {from.x, from.y, to.x - from.x, to.y - from.y},
                {fade(piece.min()), fade({piece.max().x, piece.y}), fade(piece.max()), fade({piece.x, piece.max().y})});
        }
    }
}

// Only the hard clip is passed on; softness doesn't fade these corners.
void DrawContext::Polygon(const DrawImage& image, const std::array<Vec2, 4>& units, const std::array<Vec2, 4>& uv,
                          Color color) {
    std::array<Canvas::Vertex, 4> corners;
    for (std::size_t corner = 0; corner < 4; ++corner)
        corners[corner] = {units[corner] * pixelScale, uv[corner], color};
    list.AddQuad(image, clip, corners);
}

}  // namespace engine
