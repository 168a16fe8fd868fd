/*
 * Draws a model built of boxes into an RGBA picture in software, with an orthographic projection
 * and a depth buffer. RenderModelIcon has FacesOf turn the boxes into coloured quads in view
 * space, measures their extent and fits them into a canvas four times the icon's size along each
 * axis. Shade gives each quad one colour, FillTriangle writes its two halves, and Resolve averages
 * the samples into pixels and adds the ring. Resolve must run last, since it reads the finished
 * canvas. Blit stands apart and copies a finished icon into a larger picture.
 */
#include "tools/bake/icons/icon_render.h"

#include <algorithm>
#include <array>

#include "engine/base/log.h"

namespace velk::bake {
namespace {

constexpr int kSupersample = 4;  // samples along each axis of a pixel
constexpr float kAmbient = 0.62f;
constexpr float kLift = 0.07f;                    // added to every channel, so that black steel keeps its shapes
constexpr float kSideTilt = 12, kSideTurn = -18;  // degrees, of a weapon's view
constexpr float kFrontTurn = 22, kFrontTilt = 6;
const engine::Vec3 kLight = glm::normalize(engine::Vec3{-0.35f, 0.85f, -0.45f});  // towards the light, in view space

// A single number fills all three components, so a size of 2 means a cube. An array of any length
// but three gives the fallback.
engine::Vec3 Vec3Of(const engine::Value& value, engine::Vec3 fallback) {
    if (!value.isArray()) return value.isNumber() ? engine::Vec3{value.AsFloat()} : fallback;
    if (value.size() != 3) return fallback;
    return {value[0].AsFloat(), value[1].AsFloat(), value[2].AsFloat()};
}

engine::Color ColorOf(const engine::Value& value, engine::Color fallback) {
    if (!value.isText()) return fallback;
    if (std::optional<engine::Color> parsed = engine::Color::Parse(value.AsText())) return *parsed;
    return fallback;
}

// A skin's paint over the model's colour by the paint's alpha, keeping its light and dark parts apart, as the
// surface shaders lay it.
engine::Color Tinted(engine::Color color, engine::Color tint) {
    // Without paint the colour must come back untouched. With it, white (luma 1) takes 1.35 times
    // the tint and black 0.45 times; values above 1 are clamped only in Resolve.
    if (tint.a <= 0) return color;
    float luma = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    return engine::Lerp(color, tint * (0.45f + 0.9f * luma), tint.a).WithAlpha(color.a);
}

struct Bone {
    int parent = -1;
    engine::Vec3 pivot{0};
    engine::Quat rotation;
};

// Where a point of a bone lies in the model's space once every bone above it has turned.
engine::Vec3 Place(const std::vector<Bone>& bones, int bone, engine::Vec3 point) {
    // Turns the point about the bone's own pivot first, then about each parent's in turn. The walk
    // ends because FacesOf only gives a bone a parent with a smaller index, or -1 for a root.
    while (bone >= 0) {
        const Bone& b = bones[static_cast<std::size_t>(bone)];
        point = b.pivot + b.rotation * (point - b.pivot);
        bone = b.parent;
    }
    return point;
}

struct Face {
    std::array<engine::Vec3, 4> corners;  // in view space: x right, y up, z away from the viewer
    engine::Vec3 normal;                  // outwards, in view space
    engine::Color color;
};

// The corner order of each side, counter-clockwise as seen from outside, by the signs of the half extents.
constexpr std::array<std::array<std::array<int, 3>, 4>, 6> kSides{{
    {{{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}},
    {{{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}}},
    {{{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}},
    {{{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}}},
    {{{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}}},
    {{{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}},
}};
// Same order as kSides: +x, -x, +y, -y, +z, -z. FacesOf derives the axis and sign of a normal from
// this index, so the two tables and that arithmetic must change together.
constexpr std::array<const char*, 6> kSideNames{"right", "left", "top", "bottom", "front", "back"};

glm::mat3 ViewOf(IconView view, std::optional<float> turnOverride) {
    // Rows: the model's axes that become the view's x, y and depth; both are turns, never mirrors.
    glm::mat3 base = view == IconView::Side ? glm::transpose(glm::mat3{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}})
                                            : glm::transpose(glm::mat3{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}});
    // The override replaces the turn about the upright only; the tilt stays that of the view.
    float turn = turnOverride.value_or(view == IconView::Side ? kSideTurn : kFrontTurn);
    float tilt = view == IconView::Side ? kSideTilt : kFrontTilt;
    glm::mat3 turning = glm::mat3_cast(glm::angleAxis(turn * engine::kDegToRad, engine::kUp));
    glm::mat3 tilting = glm::mat3_cast(glm::angleAxis(tilt * engine::kDegToRad, engine::kRight));
    // Applied from right to left: pick the axes, turn about the upright, then tilt towards the
    // viewer's own horizontal axis.
    return tilting * turning * base;
}

std::vector<Face> FacesOf(const engine::Value& model, const IconStyle& style) {
    std::vector<Bone> bones;
    std::vector<std::string> names;
    std::vector<Face> faces;
    glm::mat3 view = ViewOf(style.view, style.turn);
    for (const engine::Value& source : model["bones"].AsArray()) {
        Bone bone;
        const std::string& parent = source["parent"].AsText();
        auto found = std::ranges::find(names, parent);
        // Only bones already read are in the list, so a parent named further down counts as none
        // and the bone becomes a root. Of two bones with the same name, the first is taken.
        bone.parent = parent.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
        bone.pivot = Vec3Of(source["pivot"], engine::Vec3{0});
        bone.rotation = engine::Euler(Vec3Of(source["rotation"], engine::Vec3{0}));
        bones.push_back(bone);
        names.push_back(source["name"].AsText());
        int index = static_cast<int>(bones.size()) - 1;
        for (const engine::Value& box : source["boxes"].AsArray()) {
            engine::Vec3 half = Vec3Of(box["size"], engine::Vec3{1}) / 2.f;
            engine::Vec3 centre = bone.pivot + Vec3Of(box["offset"], engine::Vec3{0});
            // Tested in the model's space after the bones have turned, but before the view's tilt.
            // The box is kept or dropped whole, by its centre.
            if (Place(bones, index, centre).y < style.lowest) continue;
            engine::Quat turn = engine::Euler(Vec3Of(box["rotation"], engine::Vec3{0}));
            engine::Color color = ColorOf(box["color"], engine::kWhite);
            for (std::size_t side = 0; side < kSides.size(); ++side) {
                // The colour falls back from the face to the box to white, and the tint goes over
                // whichever was found.
                Face face{.color = Tinted(ColorOf(box["faces"][kSideNames[side]], color), style.tint)};
                engine::Vec3 axis{0};
                // Side 3, for example, gives axis 1 and the sign -1, which is the bottom.
                axis[static_cast<int>(side / 2)] = side % 2 == 0 ? 1.f : -1.f;
                // Taking the difference of two placed points cancels the shifts from the pivots
                // and leaves just the turned direction.
                engine::Vec3 out = Place(bones, index, centre + turn * axis) - Place(bones, index, centre);
                face.normal = glm::normalize(view * out);
                for (std::size_t corner = 0; corner < 4; ++corner) {
                    const auto& sign = kSides[side][corner];
                    engine::Vec3 local = centre + turn * (half * engine::Vec3{sign[0], sign[1], sign[2]});
                    face.corners[corner] = view * Place(bones, index, local);
                }
                faces.push_back(face);
            }
        }
    }
    return faces;
}

// Sizes are in samples, not pixels. Both arrays run row by row with the same index; a smaller
// depth is nearer to the viewer.
struct Canvas {
    engine::Vec2Int size;
    std::vector<engine::Vec4> color;
    std::vector<float> depth;
};

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line from a
// to b the point lies.
float Edge(engine::Vec2 a, engine::Vec2 b, engine::Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

void FillTriangle(Canvas& canvas, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec4 color) {
    float area = Edge(a, b, c);
    // A triangle seen edge-on covers nothing, and its area would be a divisor near zero below.
    if (std::abs(area) < 1e-6f) return;
    int left = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int right = std::min(canvas.size.x - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int top = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int bottom = std::min(canvas.size.y - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            engine::Vec2 p{x + 0.5f, y + 0.5f};
            // Dividing by the signed area makes the weights positive inside for either winding.
            // Faces turned away are therefore filled as well, and only the depth test hides them.
            float wa = Edge(b, c, p) / area, wb = Edge(c, a, p) / area, wc = Edge(a, b, p) / area;
            if (wa < 0 || wb < 0 || wc < 0) continue;
            float z = wa * a.z + wb * b.z + wc * c.z;
            std::size_t at = static_cast<std::size_t>(y) * canvas.size.x + x;
            // At equal depth the face drawn first stays.
            if (z >= canvas.depth[at]) continue;
            canvas.depth[at] = z;
            // Replaces the sample with its alpha instead of blending, so a translucent face also
            // hides what was drawn behind it.
            canvas.color[at] = color;
        }
    }
}

engine::Vec4 Shade(const Face& face, const IconStyle& style) {
    // Runs from 0.62 for a face turned away from the light to 1.15 for one facing it. A channel of
    // 0.5 thus ends between 0.38 and 0.645 once the lift is added.
    float light = kAmbient + (1.15f - kAmbient) * std::max(0.f, glm::dot(face.normal, kLight));
    engine::Color base = style.flat.value_or(face.color);
    if (style.flat) light = 1;
    if (style.flat) return {base.r, base.g, base.b, base.a};
    return {base.r * light + kLift, base.g * light + kLift, base.b * light + kLift, base.a};
}

// Averages the samples of each pixel, then rings what is drawn with the edge colour.
IconPixels Resolve(const Canvas& canvas, const IconStyle& style) {
    IconPixels icon{style.size, std::vector<std::uint8_t>(static_cast<std::size_t>(style.size.x) * style.size.y * 4)};
    std::vector<engine::Vec4> pixels(static_cast<std::size_t>(style.size.x) * style.size.y);
    for (int y = 0; y < style.size.y; ++y) {
        for (int x = 0; x < style.size.x; ++x) {
            engine::Vec4 sum{0};
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const engine::Vec4& c =
                        canvas.color[static_cast<std::size_t>(y * kSupersample + sy) * canvas.size.x +
                                     x * kSupersample + sx];
                    // Colours are weighted by alpha, or the empty samples, which are black, would
                    // darken the figure's outline. With 8 of 16 samples opaque, the pixel gets
                    // alpha 0.5 and half the colour.
                    sum += engine::Vec4(engine::Vec3(c) * c.w, c.w);
                }
            pixels[static_cast<std::size_t>(y) * style.size.x + x] = sum / float(kSupersample * kSupersample);
        }
    }
    for (int y = 0; y < style.size.y; ++y) {
        for (int x = 0; x < style.size.x; ++x) {
            engine::Vec4 own = pixels[static_cast<std::size_t>(y) * style.size.x + x];
            float ring = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    // Keeps a rounded disc: the offset (2, 1) gives 5 and counts, (2, 2) gives 8
                    // and does not. The ring reaches two pixels out, so a smaller margin would cut
                    // it off.
                    if (nx < 0 || ny < 0 || nx >= style.size.x || ny >= style.size.y || dx * dx + dy * dy > 5) continue;
                    // Reads the averaged pixels and not the icon being written, so the ring cannot
                    // grow from itself.
                    ring = std::max(ring, pixels[static_cast<std::size_t>(ny) * style.size.x + nx].w);
                }
            // The ring fills just the share the figure leaves free. Beside an opaque pixel an
            // empty one gets the edge's full alpha, while an opaque pixel gets none.
            float edgeAlpha = ring * style.edge.a * (1 - own.w);
            engine::Vec3 color = engine::Vec3(own) + engine::Vec3(style.edge.r, style.edge.g, style.edge.b) * edgeAlpha;
            float alpha = own.w + edgeAlpha;
            // Undoes the weighting by alpha, as the icon stores plain colours; a wholly empty
            // pixel has nothing to divide by.
            if (alpha > 0) color /= alpha;
            std::uint8_t* out = &icon.rgba[(static_cast<std::size_t>(y) * style.size.x + x) * 4];
            for (float channel : {color.r, color.g, color.b, alpha})
                *out++ = static_cast<std::uint8_t>(std::lrint(std::clamp(channel, 0.f, 1.f) * 255));
        }
    }
    return icon;
}

}  // namespace

std::optional<IconPixels> RenderModelIcon(const engine::Value& model, const IconStyle& style, const std::string& name) {
    std::vector<Face> faces = FacesOf(model, style);
    // The list is also empty when the style's lowest height drops all boxes. Margins that use up
    // the frame would leave a scale of zero or less.
    if (faces.empty() || style.size.x <= 2 * style.margin || style.size.y <= 2 * style.margin) {
        engine::LogError("{}: there is nothing to draw an icon of", name);
        return std::nullopt;
    }
    engine::Vec2 low{engine::kInfinity}, high{-engine::kInfinity};
    for (const Face& face : faces)
        for (const engine::Vec3& corner : face.corners) {
            low = glm::min(low, engine::Vec2(corner));
            high = glm::max(high, engine::Vec2(corner));
        }
    // A 256 by 128 icon with a margin of 8 leaves 240 by 112 pixels, which is 960 by 448 samples.
    engine::Vec2 room = engine::Vec2(style.size - 2 * style.margin) * float(kSupersample);
    // Keeps a figure without width or height from dividing by zero.
    engine::Vec2 extent = glm::max(high - low, engine::Vec2{1e-3f});
    // The tighter axis decides for both, which keeps the proportions.
    float scale = std::min(room.x / extent.x, room.y / extent.y);
    engine::Vec2 canvasSize = engine::Vec2(style.size) * float(kSupersample);
    // Brings the middle of the figure to the middle of the canvas. From -10 to 30 at scale 10 on
    // 1024 samples the offset is 412, so the ends land at 312 and 712, evenly about 512.
    engine::Vec2 offset = canvasSize / 2.f - (low + high) / 2.f * scale;

    Canvas canvas{style.size * kSupersample, {}, {}};
    std::size_t samples = static_cast<std::size_t>(canvas.size.x) * canvas.size.y;
    canvas.color.assign(samples, engine::Vec4{0});
    // Starts infinitely far away, so that the first face over a sample passes the depth test.
    canvas.depth.assign(samples, engine::kInfinity);
    for (const Face& face : faces) {
        std::array<engine::Vec3, 4> at;
        for (std::size_t i = 0; i < 4; ++i) {
            const engine::Vec3& c = face.corners[i];
            // Rows of the picture run down, the view's y up.
            at[i] = {offset.x + c.x * scale, canvasSize.y - (offset.y + c.y * scale), c.z};
        }
        engine::Vec4 color = Shade(face, style);
        // Both halves share the diagonal from corner 0 to corner 2, which relies on the corners
        // going round the side in order.
        FillTriangle(canvas, at[0], at[1], at[2], color);
        FillTriangle(canvas, at[0], at[2], at[3], color);
    }
    return Resolve(canvas, style);
}

// Rows are copied over what the atlas holds, without blending or clipping. The caller must size
// the atlas so that the whole icon fits at this place; a row too wide would run on into the next.
void Blit(const IconPixels& icon, engine::Vec2Int at, int atlasWidth, std::vector<std::uint8_t>& atlas) {
    for (int y = 0; y < icon.size.y; ++y) {
        std::copy_n(&icon.rgba[static_cast<std::size_t>(y) * icon.size.x * 4], icon.size.x * 4,
                    &atlas[(static_cast<std::size_t>(at.y + y) * atlasWidth + at.x) * 4]);
    }
}

}  // namespace velk::bake
