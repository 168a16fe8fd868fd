// The octagonal beam and its corner, data bytes 72 to 79.
#include "game/world/shapes/shape_build.h"

namespace velk::map::shapes {

namespace {

constexpr float a = 0.3f, h = 0.5f;
const std::vector<int> kQuad = {0, 1, 2, 0, 2, 3};
// Six triangles over the eight points of an octagon. The points are not in outline order: 0 to 3
// run across one end, then 4 and 5 lie across from each other, then 6 and 7. A face using this
// list must keep that order, or its triangles cross.
const std::vector<int> kSection = {0, 1, 2, 0, 2, 3, 4, 0, 3, 4, 3, 5, 6, 4, 5, 6, 5, 7};

using Projection = engine::Vec2 (*)(engine::Vec3);

// Takes a position within the cell as shares from 0 to 1: a point at x = 0.3 has s = 0.3 + 0.5 =
// 0.8.
engine::Vec2 Tile(float s, float t) { return {kTile * s, -kTile * t}; }
engine::Vec2 AcrossY(engine::Vec3 p) { return Tile(p.x + h, p.z + h); }
engine::Vec2 AcrossZ(engine::Vec3 p) { return Tile(p.x + h, p.y + h); }
engine::Vec2 PlusXSide(engine::Vec3 p) { return Tile(h - p.z, p.y + h); }
engine::Vec2 MinusXSide(engine::Vec3 p) { return Tile(h - p.z, h - p.y); }
engine::Vec2 TurnedSide(engine::Vec3 p) { return Tile(p.y + h, p.z + h); }

ShapeFace Projected(std::vector<engine::Vec3> points, std::vector<int> indexes, Projection project) {
    std::vector<engine::Vec2> uv;
    for (const auto& p : points) uv.push_back(project(p));
    return Face(std::move(points), std::move(uv), std::move(indexes));
}

// The faces on +x and -x at rotation 0 take another projection once turned.
Rotations TurnBeam(const Solid& s, const Flags& flags, std::initializer_list<int> sideSlots) {
    Rotations rotations = TurnAll(s, flags);
    // Rotation 0 keeps the projection it was built with, so the loop begins at 1.
    for (int i = 1; i < 4; ++i)
        for (int slot : sideSlots) {
            // The face is looked up in the slot it was turned into, but its uv comes from the
            // unturned points in `s`. This relies on turning to keep the order of a face's points.
            ShapeFace& face = rotations[i].faces[TurnSlot(slot, kLookupQuarters[i])];
            for (std::size_t j = 0; j < face.uv.size(); ++j) face.uv[j] = TurnedSide(s[slot].points[j]);
        }
    return rotations;
}

}  // namespace

Rotations Beam() {
    Solid s;
    s[0] = Projected(Coords({a, h, h, a, h, -h, -a, h, -h, -a, h, h}), kQuad, AcrossY);
    s[1] = Projected(Coords({a, -h, -h, a, -h, h, -a, -h, h, -a, -h, -h}), kQuad, AcrossY);
    s[2] = Projected(Coords({h, a, h, a, h, h, -a, h, h, -h, a, h, h, -a, h, -h, -a, h, a, -h, h, -a, -h, h}), kSection,
                     AcrossZ);
    s[3] = Projected(Coords({h, -a, -h, a, -h, -h, -a, -h, -h, -h, -a, -h, h, a, -h, -h, a, -h, a, h, -h, -a, h, -h}),
                     kSection, AcrossZ);
    s[4] = Projected(Coords({h, a, -h, h, a, h, h, -a, h, h, -a, -h}), kQuad, PlusXSide);
    s[5] = Projected(Coords({-h, -a, -h, -h, -a, h, -h, a, h, -h, a, -h}), kQuad, MinusXSide);
    s[6].points = Coords({-h, a, -h, -h, a, h,  -a, h, h,  -a, h, -h, -a, -h, -h, -a, -h, h, -h, -a, h, -h, -a, -h,
                          h,  a, h,  h,  a, -h, a,  h, -h, a,  h, h,  h,  -a, -h, h,  -a, h, a,  -h, h, a,  -h, -h});
    // The four bevels are separate quads of four points, all showing the same strip of the tile.
    // Quad 3, for example, uses points 12 to 15 and gets the indexes 12, 13, 14, 12, 14, 15.
    for (int quad = 0; quad < 4; ++quad) {
        for (int k : {0, 1, 2, 0, 2, 3}) s[6].indexes.push_back(4 * quad + k);
        auto strip = Uvs({0.125f, -0.125f, 0, -0.125f, 0, -0.09f, 0.125f, -0.09f});
        s[6].uv.insert(s[6].uv.end(), strip.begin(), strip.end());
    }
    return TurnBeam(s, {1, 1, 1, 1, 1, 1, 1}, {4, 5});
}

// Joins a beam end on the -z side to one on the +x side, so only slots 3 and 4 hold an octagon and
// slots 2 and 5 stay empty.
Rotations BeamCorner() {
    Solid s;
    s[0] = Projected(Coords({h, h, a, h, h, -a, a, h, -h, -a, h, -h}), kQuad, AcrossY);
    s[1] = Projected(Coords({h, -h, a, -a, -h, -h, a, -h, -h, h, -h, -a}), kQuad, AcrossY);
    s[3] = Projected(Coords({-h, a, -h, -a, h, -h, a, h, -h, h, a, -h, -h, -a, -h, h, -a, -h, -a, -h, -h, a, -h, -h}),
                     kSection, AcrossZ);
    s[4] = Projected(Coords({h, -a, h, h, -h, a, h, -h, -a, h, -a, -h, h, a, h, h, a, -h, h, h, a, h, h, -a}), kSection,
                     MinusXSide);
    s[6] = Projected(Coords({h,  -a, h,  h,  a,  h,  -h, a,  -h, -h, -a, -h,    // inner wall
                             h,  a,  -h, a,  h,  -h, h,  h,  -a,                // upper outer corner
                             h,  -h, -a, a,  -h, -h, h,  -a, -h,                // lower outer corner
                             -a, h,  -h, -h, a,  -h, h,  a,  h,  h,  h,  a,     // upper inner chamfer
                             h,  -h, a,  h,  -a, h,  -h, -a, -h, -a, -h, -h}),  // lower inner chamfer
                     {0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 10, 12, 13, 14, 15, 16, 14, 16, 17},
                     [](engine::Vec3 p) { return Tile(p.x + h, h - p.y); });
    // Point 10 is the first of the upper inner chamfer, at (-a, h, -h). The projection puts it at
    // s = 0.2; this moves it to the tile's corner, and so has to follow Projected.
    s[6].uv[10] = {0, 0};
    return TurnBeam(s, {1, 1, 0, 0, 0, 0, 0}, {4});
}

}  // namespace velk::map::shapes
