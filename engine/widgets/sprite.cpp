/*
 * Draws atlas pictures and free textures into their widgets' screen rectangles. Sprite looks its
 * frame up by name at each draw, then chooses a plain quad, nine slices, a cut part or a radial
 * fan; a cut part with edges goes on to the slicing code. Atlas rectangles are in texture pixels,
 * while UiTexture passes coordinates from 0 to 1 and marks its image as normalized.
 */
#include "engine/widgets/sprite.h"

#include "engine/render/texture.h"

namespace engine {
namespace {

// Each slice spans 7.5 degrees. The count must stay a multiple of 8, so that the corners, at 45
// degrees and every 90 after, fall between slices; otherwise a straight outer edge would cut them
// off.
constexpr int kRadialSlices = 48;

DrawImage ImageOf(const SpriteAtlas& atlas) {
    // The interface scales its shapes, so an atlas is sampled smoothly.
    if (atlas.texture) atlas.texture->filter = Texture::Filter::Linear;
    return {.texture = atlas.texture};
}

// Where a ray from the middle of a rectangle at an angle clockwise from straight up leaves it, 0..1 in each axis.
Vec2 EdgePoint(float degrees) {
    Vec2 direction{std::sin(degrees * kDegToRad), -std::cos(degrees * kDegToRad)};
    // Stretches the longer component to one half, which puts the point on the border: 90 degrees
    // gives (1, 0.5), and 45 degrees the top right corner (1, 0).
    float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
    return Vec2{0.5f, 0.5f} + direction * reach;
}

}  // namespace

void SpriteFrame::Describe(Type<SpriteFrame>& type) {
    type.Field("rect", &SpriteFrame::rect).Field("border", &SpriteFrame::border);
}

void SpriteAtlas::Describe(Type<SpriteAtlas>& type) {
    type.Field("texture", &SpriteAtlas::texture)
        .Field("pixelSize", &SpriteAtlas::pixelSize)
        .Field("sprites", &SpriteAtlas::sprites);
}

const SpriteFrame* SpriteAtlas::Find(const std::string& name) const {
    auto found = sprites.find(name);
    // The pointer leads into the map, so it holds only as long as the entry does.
    return found == sprites.end() ? nullptr : &found->second;
}

void Sprite::Describe(Type<Sprite>& type) {
    type.Base<Widget>()
        .Field("atlas", &Sprite::atlas)
        .Field("sprite", &Sprite::sprite)
        .Field("kind", &Sprite::kind)
        .Field("fillDirection", &Sprite::fillDirection)
        .Field("fillAmount", &Sprite::fillAmount)
        .Field("invertFill", &Sprite::invertFill)
        .Field("fillCenter", &Sprite::fillCenter);
}

void Sprite::Fill(DrawContext& context) {
    const SpriteFrame* frame = atlas ? atlas->Find(sprite) : nullptr;
    DrawImage image = frame ? ImageOf(*atlas) : DrawImage{};
    Rect uv = frame ? frame->rect : Rect{0, 0, 1, 1};
    Color tint = finalColor();
    // A sliced sprite whose frame is not found falls through to the plain quad at the end.
    if (kind == SpriteKind::Sliced && frame) return FillSliced(context, image, *frame, tint, screenRect());
    if (kind == SpriteKind::Filled && fillDirection == FillDirection::Radial)
        return FillRadial(context, image, uv, tint);
    if (kind == SpriteKind::Filled) return FillPart(context, image, frame, uv, tint);
    context.Quad(image, screenRect(), uv, tint);
}

void Sprite::FillSliced(DrawContext& context, const DrawImage& image, const SpriteFrame& frame, Color tint,
                        const Rect& area) {
    // Pixels times pixelSize give units, and the screen scale below turns those into points. The
    // texture cuts further down use the raw pixels.
    Vec4 border = frame.border * atlas->pixelSize;
    Vec2 scale = screenScale();
    // Edges never overlap: a widget smaller than its edges shrinks them.
    float fitX = std::min(1.f, area.width / std::max((border.x + border.z) * scale.x, 1e-6f));
    // Top and bottom edges of 20 points each in a height of 30 give a fit of 0.75, so each is
    // drawn 15 high and no middle is left. The tiny floor avoids a division by zero for a frame
    // without edges.
    float fitY = std::min(1.f, area.height / std::max((border.y + border.w) * scale.y, 1e-6f));
    std::array<float, 4> xs{area.x, area.x + border.x * scale.x * fitX, area.max().x - border.z * scale.x * fitX,
                            area.max().x};
    std::array<float, 4> ys{area.y, area.y + border.y * scale.y * fitY, area.max().y - border.w * scale.y * fitY,
                            area.max().y};
    const Rect& rect = frame.rect;
    // The fit is not applied here: a shrunken edge still shows its whole strip of the texture,
    // only squeezed.
    std::array<float, 4> us{rect.x, rect.x + frame.border.x, rect.max().x - frame.border.z, rect.max().x};
    std::array<float, 4> vs{rect.y, rect.y + frame.border.y, rect.max().y - frame.border.w, rect.max().y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter) continue;
            Rect piece{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            Rect part{us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]};
            // Edges of zero width, or a middle squeezed to nothing, leave empty pieces that need
            // no quad.
            if (piece.width > 0 && piece.height > 0) context.Quad(image, piece, part, tint);
        }
    }
}

void Sprite::FillPart(DrawContext& context, const DrawImage& image, const SpriteFrame* frame, Rect uv, Color tint) {
    float amount = Clamp01(fillAmount);
    Rect area = screenRect();
    // A picture with edges keeps them: the filled part is sliced, not cut, so a bar keeps its rounded ends.
    bool sliced = frame && frame->border != Vec4{};
    if (fillDirection == FillDirection::Horizontal) {
        // At an amount of 0.25 a width of 200 loses 150: the left 50 remain, or the right 50 when
        // inverted. The texture loses the same share, so the picture is cut and not squashed.
        float cut = area.width * (1 - amount), cutUv = uv.width * (1 - amount);
        if (invertFill) area.x += cut, uv.x += cutUv;
        area.width -= cut;
        uv.width -= cutUv;
    } else {
        float cut = area.height * (1 - amount), cutUv = uv.height * (1 - amount);
        // With y growing downward, filling from the bottom means moving the top edge down, so the
        // inverted case is the one that leaves y alone.
        if (!invertFill) area.y += cut, uv.y += cutUv;
        area.height -= cut;
        uv.height -= cutUv;
    }
    // Takes the shortened area but the whole frame; the trimmed texture rectangle is used only by
    // the plain quad.
    if (sliced) return FillSliced(context, image, *frame, tint, area);
    context.Quad(image, area, uv, tint);
}

void Sprite::FillRadial(DrawContext& context, const DrawImage& image, Rect uv, Color tint) {
    float amount = Clamp01(fillAmount);
    const Rect& area = screenRect();
    auto at = [&](Vec2 fraction, const Rect& rect) { return rect.min() + fraction * rect.size(); };
    float sweep = 360 * amount;
    for (int slice = 0; slice < kRadialSlices; ++slice) {
        float from = 360.f * slice / kRadialSlices;
        // An amount of 0.3 sweeps 108 degrees: fourteen whole slices reach 105, and the fifteenth
        // is cut short at 108. An amount of 0 stops here at once and draws nothing.
        if (from >= sweep) break;
        float to = std::min(sweep, 360.f * (slice + 1) / kRadialSlices);
        // Inverting mirrors the slice, so 0 to 7.5 becomes 352.5 to 360. Swapping the ends keeps
        // start below end, and the corners in the same turning order.
        float start = invertFill ? 360 - to : from, end = invertFill ? 360 - from : to;
        Vec2 middle{0.5f, 0.5f}, first = EdgePoint(start), second = EdgePoint(end);
        // Each slice is a triangle, passed as four corners with the last one repeated.
        context.Polygon(image, {at(middle, area), at(first, area), at(second, area), at(second, area)},
                        {at(middle, uv), at(first, uv), at(second, uv), at(second, uv)}, tint);
    }
}

void UiTexture::Describe(Type<UiTexture>& type) {
    type.Base<Widget>()
        .Field("texture", &UiTexture::texture)
        .Field("uvRect", &UiTexture::uvRect)
        .Field("preserveAspect", &UiTexture::preserveAspect);
}

Rect UiTexture::pictureRect() const {
    Rect area = screenRect();
    if (!preserveAspect || !texture || texture->size().x <= 0 || texture->size().y <= 0) return area;
    // The aspect is that of the shown part: half the width of a 400 by 200 texture counts as 200
    // by 200, an aspect of 1.
    float aspect =
        static_cast<float>(texture->size().x) * uvRect.width / (static_cast<float>(texture->size().y) * uvRect.height);
    // Written as a negation so that a NaN, which an empty uvRect gives, also falls back to the
    // whole area.
    if (!(aspect > 0) || area.width <= 0 || area.height <= 0) return area;
    // An area wider than the picture is limited by its height: 300 by 100 at an aspect of 1 gives
    // 100 by 100, with 100 free on either side.
    Vec2 size = area.width / area.height > aspect ? Vec2{area.height * aspect, area.height}
                                                  : Vec2{area.width, area.width / aspect};
    Vec2 centre = area.center();
    return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

void UiTexture::Fill(DrawContext& context) {
    // Unlike a sprite without an atlas, this draws nothing at all without its texture.
    if (!texture) return;
    DrawImage image{.texture = texture, .normalized = true};
    context.Quad(image, pictureRect(), uvRect, finalColor());
}

}  // namespace engine
