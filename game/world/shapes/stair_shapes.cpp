// The stair, the upside-down stair and the octagonal post, data bytes 36 to 43 and 68 to 71.
#include "game/world/shapes/shape_build.h"

namespace velk::map::shapes {

namespace {
// The third index is repeated as the fourth, the pattern by which ColorSolid recognises a quad.
// kSplitQuad makes the same two triangles without it.
const std::vector<int> kQuad = {0, 1, 2, 2, 3, 0};
// Four triangles around point 0, for the L-shaped ends of the stairs. Point 0 has to be the L's
// inner corner, or the fan would cover the cut-out part.
const std::vector<int> kFan = {0, 1, 2, 2, 3, 0, 3, 4, 0, 4, 5, 0};
const std::vector<int> kTwoQuads = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
const std::vector<int> kSplitQuad = {0, 1, 2, 0, 2, 3};
}  // namespace

// The back half is full height and the front half reaches the middle. The bottom and back are
// whole, so slots 0 and 2, the directions opposite them, hold 2.
Rotations Stair() {
    Solid s;
    s[0] = Face("++- -+- -+0 ++0", {0.125f, 0, 0, 0, 0, -0.063f, 0.125f, -0.063f}, kQuad);
    s[1] = Face("--- +-- +-+ --+", {0, 0, 0.125f, 0, 0.125f, -0.125f, 0, -0.125f}, kQuad);
    s[2] = Face("-0+ --+ +-+ +0+", {0, -0.063f, 0, 0, 0.125f, 0, 0.125f, -0.062f}, kQuad);
    s[3] = Face("-+- ++- +-- ---", {0, -0.125f, 0.125f, -0.125f, 0.125f, 0, 0, 0}, kQuad);
    // Starts at the inner corner of the L, in the centre of the side, as kFan needs.
    s[4] = Face("+00 +0+ +-+ +-- ++- ++0",
                {0.063f, -0.063f, 0.062f, -0.125f, 0, -0.125f, 0, 0, 0.125f, 0, 0.125f, -0.063f}, kFan);
    s[5] = Face("-00 -+0 -+- --- --+ -0+",
                {0.063f, -0.063f, 0.125f, -0.063f, 0.125f, 0, 0, 0, 0, -0.125f, 0.063f, -0.125f}, kFan);
    // First the riser at z = 0, then the tread at half height. The two points on their common edge
    // are listed twice, since a shared vertex could hold only one normal for two planes.
    s[6] = Face("++0 -+0 -00 +00 -00 -0+ +0+ +00",
                {0.125f, -0.125f, 0, -0.125f, 0, -0.063f, 0.125f, -0.063f, 0, -0.063f, 0, -0.125f, 0.125f, -0.125f,
                 0.125f, -0.063f},
                kTwoQuads);
    return TurnAll(s, {2, 0, 2, 0, 1, 1, 1});
}

// The step is cut from the bottom front. The top is whole instead of the bottom, so the 2 that
// Stair has in slot 0 is in slot 1 here.
Rotations UpsideDownStair() {
    Solid s;
    s[0] = Face("++- -+- -++ +++", {0.125f, 0, 0, 0, 0, -0.125f, 0.125f, -0.125f}, kQuad);
    s[1] = Face("--- +-- +-0 --0", {0, 0, 0.125f, 0, 0.125f, -0.063f, 0, -0.063f}, kQuad);
    s[2] = Face("+0+ +++ -++ -0+", {0.125f, -0.062f, 0.125f, -0.125f, 0, -0.125f, 0, -0.063f}, kQuad);
    s[3] = Face("+-- --- -+- ++-", {0.125f, 0, 0, 0, 0, -0.125f, 0.125f, -0.125f}, kQuad);
    s[4] = Face("+00 +-0 +-- ++- +++ +0+",
                {0.062f, -0.063f, 0, -0.063f, 0, 0, 0.125f, 0, 0.125f, -0.125f, 0.062f, -0.125f}, kFan);
    s[5] = Face("-00 -0+ -++ -+- --- --0",
                {0.063f, -0.063f, 0.063f, -0.125f, 0.125f, -0.125f, 0.125f, 0, 0, 0, 0, -0.063f}, kFan);
    // The upright part below the step comes first, then the underside at half height, which faces
    // down and is wound accordingly.
    s[6] =
        Face("--0 +-0 +00 -00 +00 +0+ -0+ -00",
             {0, 0, 0.125f, 0, 0.125f, -0.062f, 0, -0.063f, 0.125f, -0.063f, 0.125f, -0.125f, 0, -0.125f, 0, -0.063f},
             kTwoQuads);
    return TurnAll(s, {0, 2, 2, 0, 1, 1, 1});
}

Rotations OctagonalColumn() {
    constexpr float a = 0.3f, h = 0.5f;
    // Six triangles over eight points: a trapezoid on one side, the middle rectangle, then the
    // other trapezoid. The points are therefore listed across the octagon and not around it.
    const std::vector<int> octagon = {0, 1, 2, 0, 2, 3, 4, 0, 3, 4, 3, 5, 6, 4, 5, 6, 5, 7};
    // The straight sides run from -0.3 to 0.3, which is 0.025 to 0.1 of the tile: (0.3 + 0.5) *
    // 0.125 = 0.1. The second list is the first with its u ends swapped.
    const auto stripA = Uvs({0.1f, 0, 0.1f, -0.125f, 0.025f, -0.125f, 0.025f, 0});
    const auto stripB = Uvs({0.025f, 0, 0.025f, -0.125f, 0.1f, -0.125f, 0.1f, 0});
    Solid s;
    s[0] = Face(
        Coords({a, h, h, h, h, a, h, h, -a, a, h, -h, -a, h, h, -a, h, -h, -h, h, a, -h, h, -a}),
        Uvs({0.1f, -0.125f, 0.125f, -0.1f, 0.125f, -0.025f, 0.1f, 0, 0.025f, -0.125f, 0.025f, 0, 0, -0.1f, 0, -0.025f}),
        octagon);
    // The points mirror the top's in x, so the same index list winds the other way and faces down.
    s[1] = Face(
        Coords({-a, -h, h, -h, -h, a, -h, -h, -a, -a, -h, -h, a, -h, h, a, -h, -h, h, -h, a, h, -h, -a}),
        Uvs({0.025f, -0.125f, 0, -0.1f, 0, -0.025f, 0.025f, 0, 0.1f, -0.125f, 0.1f, 0, 0.125f, -0.1f, 0.125f, -0.025f}),
        octagon);
    s[2] = Face(Coords({a, -h, h, a, h, h, -a, h, h, -a, -h, h}), stripA, kSplitQuad);
    s[3] = Face(Coords({-a, -h, -h, -a, h, -h, a, h, -h, a, -h, -h}), stripB, kSplitQuad);
    s[4] = Face(Coords({h, h, a, h, -h, a, h, -h, -a, h, h, -a}), stripA, kSplitQuad);
    s[5] = Face(Coords({-h, -h, a, -h, h, a, -h, h, -a, -h, -h, -a}), stripA, kSplitQuad);
    // The four slanted sides, four points each. They use the strips of the tile left beside the
    // straight sides, 0 to 0.025 and 0.1 to 0.125.
    s[6] = Face(Coords({a, -h, -h, a, h,  -h, h, h,  -a, h, -h, -a, -h, -h, -a, -h, h, -a, -a, h, -h, -a, -h, -h,
                        a, h,  h,  a, -h, h,  h, -h, a,  h, h,  a,  -a, -h, h,  -a, h, h,  -h, h, a,  -h, -h, a}),
                Uvs({0.025f, 0, 0.025f, -0.125f, 0, -0.125f, 0, 0, 0.125f, 0, 0.125f, -0.125f, 0.1f, -0.125f, 0.1f, 0,
                     0.025f, 0, 0.025f, -0.125f, 0, -0.125f, 0, 0, 0.125f, 0, 0.125f, -0.125f, 0.1f, -0.125f, 0.1f, 0}),
                {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11, 12, 13, 14, 12, 14, 15});
    Rotations rotations = TurnAll(s, {1, 1, 0, 0, 0, 0, 1});
    // The side strips take one of two fixed lists by rotation and slot; the lists do not travel with the points.
    const char* strips[4] = {"ABAA", "BBBB", "BBBA", "BAAA"};
    for (int i = 0; i < 4; ++i)
        for (int side = 0; side < 4; ++side) rotations[i].faces[2 + side].uv = strips[i][side] == 'A' ? stripA : stripB;
    return rotations;
}

}  // namespace velk::map::shapes
