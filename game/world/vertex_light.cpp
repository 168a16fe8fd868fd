/*
 * Writes the vertex colours of a finished block mesh from the world's sunlight and coloured light.
 * ColorBlock mixes sun and moon into one colour, puts it with the light data into a Lighter, and
 * runs a separate routine for solid, transparent and water geometry. Solid faces sample the cell
 * in front of them, smoothed over its neighbours at higher quality, while the other two use
 * simpler lookups. Positions and normals, and the indices of solid meshes, must be filled
 * beforehand. Only the colours are written, so the same mesh can be coloured again when the light
 * changes.
 */
#include "game/world/vertex_light.h"

namespace velk::map {

namespace {

using engine::Vec3;

const Vec3 sunDef = glm::normalize(Vec3{-0.2f, -0.5f, -0.2f});  // the way sunlight travels
// The largest share by which direction changes sunlight. A face pointing up gets about 1.087 times
// its level, one pointing down about 0.913.
constexpr float kSunShade = 0.1f;
constexpr float kCornerShare = 0.33f;  // not a third: three equal samples give 0.99 of their colour
constexpr float kTriangleLift = 0.05f;
constexpr engine::Color32 kUncolored{0, 0, 0, 0};

// Holds references, so it must not outlive the ColorBlock call that makes it.
struct Lighter {
    const CubeWorld& world;
    const WorldLight& light;
    const SkyTint& tint;
    int quality;
    engine::Color nowSun;  // sun and moon mixed
    Vec3 origin;

    std::uint8_t Channel(float sunLevel, float tintChannel, const LightData& coloured, engine::Vec3Int c) const {
        // Sun is scaled by the tint while coloured light is added unscaled. The cap comes before
        // the cast because a float above 255 does not fit the byte: 200 + 100 gives 255.
        return static_cast<std::uint8_t>(std::min(255.f, sunLevel * tintChannel + coloured.Get(c.x, c.y, c.z)));
    }

    engine::Color32 At(Vec3 pos, Vec3 normal) const {
        engine::Vec3Int c{engine::RoundToInt(pos.x), engine::RoundToInt(pos.y), engine::RoundToInt(pos.z)};
        // Outside the world the result is opaque black, which also darkens the smoothed corners
        // next to the border.
        if (!world.IsInWorld(c.x, c.y, c.z)) return {0, 0, 0, 255};
        float s = light.sun.Get(c.x, c.y, c.z);
        if (quality >= 1) s = engine::Clamp(s * (1 - kSunShade * glm::dot(normal, sunDef)), 0.f, 255.f);
        return {Channel(s, nowSun.r, light.lightR, c), Channel(s, nowSun.g, light.lightG, c),
                Channel(s, nowSun.b, light.lightB, c), 255};
    }

    // Eight samples around the face's front cell, three to a corner.
    std::array<engine::Color32, 4> Corners(Vec3 pos, Vec3 normal) const {
        Vec3 a, b;
        // Needs a normal of exactly 1 or -1 on one axis. In each case a x b equals the normal, so
        // the corners run in the same direction as an outward winding.
        if (std::abs(normal.x) == 1) {
            a = {0, 1, 0}, b = {0, 0, normal.x};
        } else if (std::abs(normal.y) == 1) {
            a = {0, 0, 1}, b = {normal.y, 0, 0};
        } else if (std::abs(normal.z) == 1) {
            a = {0, 1, 0}, b = {-normal.z, 0, 0};
        } else {
            // A slanted normal has no grid plane to smooth in, so one sample serves all corners.
            // It still goes through Mix to get the same 0.99 scale as the others.
            engine::Color32 one = At(pos, normal);
            auto corner = Mix(one, one, one);
            return {corner, corner, corner, corner};
        }
        // The two neighbours along the edges and the one diagonal between them make up each
        // corner. The front cell itself is not sampled.
        auto s = [&](float i, float j) { return At(pos + i * a + j * b, normal); };
        return {Mix(s(-1, 0), s(0, -1), s(-1, -1)), Mix(s(1, 0), s(0, -1), s(1, -1)), Mix(s(1, 0), s(0, 1), s(1, 1)),
                Mix(s(-1, 0), s(0, 1), s(-1, 1))};
    }

    static engine::Color32 Mix(engine::Color32 p, engine::Color32 q, engine::Color32 r) {
        auto channel = [](int sum) {
            // The sum is an int, so three bytes cannot overflow. Three samples of 255 give 765 *
            // 0.33 = 252.45, stored as 252; alpha is scaled in the same way.
            return static_cast<std::uint8_t>(engine::RoundToInt(engine::Clamp01(kCornerShare * sum / 255.f) * 255));
        };
        return {channel(p.r + q.r + r.r), channel(p.g + q.g + r.g), channel(p.b + q.b + r.b), channel(p.a + q.a + r.a)};
    }
};

void ColorSolid(MeshArrays& mesh, const Lighter& lighter) {
    if (mesh.empty()) return;
    mesh.colors.assign(mesh.positions.size(), kUncolored);
    const auto& idx = mesh.indices;
    const auto& pos = mesh.positions;
    const auto& normal = mesh.normals;
    std::size_t j = 0;
    while (j + 2 < idx.size()) {
        std::uint32_t t0 = idx[j], t1 = idx[j + 1], t2 = idx[j + 2];
        if (j + 5 < idx.size() && idx[j + 3] == t2) {  // a quad: 0 1 2 2 3 0
            // Half the sum of two opposite corners is the quad's centre, and half the normal leads
            // on to the centre of the cell in front. A top centred at y = 0.5 samples y = 1.
            Vec3 front = (pos[t0] + pos[t2] + normal[t0]) / 2.f + lighter.origin;
            if (lighter.quality < 1) {
                engine::Color32 color = lighter.At(front, normal[t0]);
                for (std::size_t k = j; k < j + 6; ++k) mesh.colors[idx[k]] = color;
            } else {
                auto corners = lighter.Corners(front, normal[t0]);
                mesh.colors[t0] = corners[0];
                mesh.colors[t1] = corners[1];
                mesh.colors[t2] = corners[2];
                mesh.colors[idx[j + 4]] = corners[3];
                // In the order 0 1 2 2 3 0 the last index is the first vertex again, so it gets
                // the first corner's colour.
                mesh.colors[idx[j + 5]] = corners[0];
            }
            j += 6;
        } else {
            Vec3 center = (pos[t0] + pos[t1] + pos[t2]) / 3.f + kTriangleLift * normal[t0] + lighter.origin;
            engine::Color32 color = lighter.At(center, normal[t0]);
            // One colour for the whole triangle. A vertex shared with a later triangle keeps the
            // later colour.
            mesh.colors[t0] = mesh.colors[t1] = mesh.colors[t2] = color;
            j += 3;
        }
    }
}

// Mixes sun and moon as ColorBlock does, but takes the sun level separately from the cell of the
// coloured light, because water reads them from two different cells.
engine::Color32 Tinted(const Lighter& lighter, float s, engine::Vec3Int level) {
    const SkyTint& t = lighter.tint;
    const WorldLight& light = lighter.light;
    auto channel = [&](float sunColor, float moonColor, const LightData& coloured) {
        float value =
            t.sunInt * s * sunColor + (1 - t.sunInt) * s * moonColor + coloured.Get(level.x, level.y, level.z);
        return static_cast<std::uint8_t>(std::min(255.f, value));
    };
    return {channel(t.sunR, t.moonR, light.lightR), channel(t.sunG, t.moonG, light.lightG),
            channel(t.sunB, t.moonB, light.lightB), 255};
}

// Each vertex from the cell its position and normal point into, without the sun's direction or smoothing.
void ColorTransparent(MeshArrays& mesh, const Lighter& lighter) {
    if (mesh.empty()) return;
    mesh.colors.assign(mesh.positions.size(), kUncolored);
    for (std::size_t j = 0; j < mesh.positions.size(); ++j) {
        Vec3 v = mesh.positions[j] + lighter.origin + 0.5f + mesh.normals[j];
        engine::Vec3Int c{engine::Narrow(v.x), engine::Narrow(std::ceil(v.y)), engine::Narrow(v.z)};
        // Such a vertex keeps kUncolored, with alpha 0, unlike solid vertices, which turn opaque
        // black.
        if (!lighter.world.IsInWorld(c.x, c.y, c.z)) continue;
        mesh.colors[j] = Tinted(lighter, lighter.light.sun.Get(c.x, c.y, c.z), c);
    }
}

// Six vertices to a face; the sun is read at the face's centre rounded, the coloured light at it truncated.
void ColorWater(MeshArrays& mesh, const Lighter& lighter) {
    if (mesh.empty()) return;
    mesh.colors.assign(mesh.positions.size(), kUncolored);
    for (std::size_t c = 0; c + 5 < mesh.positions.size(); c += 6) {
        // Vertices 0 and 2 of a face must be opposite corners, so that this gives the centre of
        // the cell in front, as for solid quads.
        Vec3 p = (mesh.normals[c] + mesh.positions[c] + mesh.positions[c + 2]) / 2.f + lighter.origin;
        engine::Vec3Int rounded{engine::RoundToInt(p.x), engine::RoundToInt(p.y), engine::RoundToInt(p.z)};
        engine::Vec3Int truncated{engine::Narrow(p.x), engine::Narrow(p.y), engine::Narrow(p.z)};
        const CubeWorld& world = lighter.world;
        // Both cells are read, so both must be inside; otherwise the six vertices stay uncoloured.
        // At p.y = 3.6 the sun comes from 4 and the coloured light from 3.
        if (!world.IsInWorld(rounded.x, rounded.y, rounded.z) ||
            !world.IsInWorld(truncated.x, truncated.y, truncated.z))
            continue;
        engine::Color32 color = Tinted(lighter, lighter.light.sun.Get(rounded.x, rounded.y, rounded.z), truncated);
        std::fill(mesh.colors.begin() + static_cast<std::ptrdiff_t>(c),
                  mesh.colors.begin() + static_cast<std::ptrdiff_t>(c) + 6, color);
    }
}

}  // namespace

void ColorBlock(BlockMesh& mesh, const CubeWorld& world, const WorldLight& light, const SkyTint& tint, int quality) {
    // With sunInt at 1 this is the sun's colour, at 0 the moon's. It is computed once here because
    // every solid sample uses it.
    engine::Color sun{tint.sunInt * tint.sunR + (1 - tint.sunInt) * tint.moonR,
                      tint.sunInt * tint.sunG + (1 - tint.sunInt) * tint.moonG,
                      tint.sunInt * tint.sunB + (1 - tint.sunInt) * tint.moonB, 255};
    // Mesh positions are relative to the block, and the origin added to them gives world cells.
    // Quality affects only the two solid passes.
    Lighter lighter{world, light, tint, quality, sun, Vec3(mesh.origin)};
    ColorSolid(mesh.pass(MeshPass::SolidAtlas0), lighter);
    ColorSolid(mesh.pass(MeshPass::SolidAtlas2), lighter);
    ColorTransparent(mesh.pass(MeshPass::Transparent), lighter);
    ColorWater(mesh.water, lighter);
}

}  // namespace velk::map
