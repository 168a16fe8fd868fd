// The bevelled ramp, the same ramp under a ceiling and the bevelled upright wedge, data bytes 80 to 91.
#include "game/world/shapes/shape_build.h"

namespace velk::map::shapes {

namespace {

constexpr float a = 0.3f, h = 0.5f;
const std::vector<int> kQuad = {0, 1, 2, 0, 2, 3};
const std::vector<int> kOctagon = {0, 1, 2, 0, 2, 3, 4, 0, 3, 4, 3, 5, 6, 4, 5, 6, 5, 7};
const std::vector<int> kInner = {0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 10, 12, 13, 14, 15, 16, 14, 16, 17};

Solid FloorRamp() {
    Solid s;
    s[1] = Face(Coords({-a, -h, h, -h, -h, a, -h, -h, -a, -a, -h, -h, a, -h, h, a, -h, -h, h, -h, a, h, -h, -a}), {},
                kOctagon);
    s[3] = Face(Coords({a, h, -h, h, a, -h, h, -a, -h, a, -h, -h, -a, h, -h, -a, -h, -h, -h, a, -h, -h, -a, -h}), {},
                kOctagon);
    s[4] = Face(Coords({h, a, -h, h, -h, a, h, -h, -a, h, -a, -h}), {}, kQuad);
    s[5] = Face(Coords({-h, a, -h, -h, -a, -h, -h, -h, -a, -h, -h, a}), {}, kQuad);
    s[6] = Face(Coords({a,  h,  -h, -a, h,  -h, -a, -h, h,  a,  -h, h,    // slope
                        -a, -h, -h, -h, -h, -a, -h, -a, -h,               // corner
                        h,  -a, -h, h,  -h, -a, a,  -h, -h,               // corner
                        -h, -h, a,  -a, -h, h,  -a, h,  -h, -h, a,  -h,   // bevel
                        h,  a,  -h, a,  h,  -h, a,  -h, h,  h,  -h, a}),  // bevel
                {}, kInner);
    return s;
}

// Moves every point by `map` and each face to its new slot.
Solid Remap(const Solid& solid, engine::Vec3 (*map)(engine::Vec3), const int (&slots)[kFaceSlots]) {
    Solid mapped;
    for (int slot = 0; slot < kFaceSlots; ++slot) {
        ShapeFace face = solid[slot];
        for (auto& p : face.points) p = map(p);
        mapped[slots[slot]] = std::move(face);
    }
    return mapped;
}

// Each point's uv is a projection of its rotation-0 position, chosen by face; later rotations keep it.
void Project(Solid& s) {
    for (int slot = 0; slot < kFaceSlots; ++slot)
        for (const auto& p : s[slot].points) {
            engine::Vec2 uv = slot <= 1   ? engine::Vec2{p.x + h, -(p.z + h)}
                              : slot == 3 ? engine::Vec2{p.x + h, -(p.y + h)}
                              : slot == 6 ? engine::Vec2{p.x + h, p.y - h}
                                          : engine::Vec2{p.y + h, -(p.z + h)};
            s[slot].uv.push_back(uv * kTile);
        }
}

Rotations WithFlags(Rotations rotations, const Flags& flags) {
    for (auto& shape : rotations) shape.neighborHasSide = flags;
    return rotations;
}

}  // namespace

Rotations BevelRamp() {
    Solid s = FloorRamp();
    Project(s);
    return TurnAll(s, {0, 1, 0, 0, 1, 1, 0});
}

Rotations CeilingBevelRamp() {
    Solid s = Remap(FloorRamp(), [](engine::Vec3 p) { return engine::Vec3{-p.x, -p.y, p.z}; }, {1, 0, 2, 3, 5, 4, 6});
    Project(s);
    return WithFlags(TurnAll(s, {}), {0, 0, 0, 0, 1, 1, 0});
}

Rotations BevelWedge() {
    Solid s = Remap(FloorRamp(), [](engine::Vec3 p) { return engine::Vec3{p.y, -p.x, p.z}; }, {0, 5, 2, 3, 1, 0, 6});
    // The quads of the inner part start one point later.
    auto& inner = s[6].points;
    for (int q : {0, 10, 14}) std::rotate(inner.begin() + q, inner.begin() + q + 1, inner.begin() + q + 4);
    Project(s);
    return WithFlags(TurnAll(s, {}), {1, 1, 0, 0, 0, 0, 0});
}

}  // namespace velk::map::shapes
