// The diagonal half cube, the two pieces of the long ramp and the wedge, data bytes 20 to 35.
#include "game/world/shapes/shape_build.h"

namespace velk::map::shapes {

namespace {
// For points listed around the ring; the triangles share the diagonal from 0 to 2.
const std::vector<int> kSplitQuad = {0, 1, 2, 0, 2, 3};
// For points listed with the two diagonal ends first and the other two corners after them. Using
// it on a ring, or kSplitQuad on this order, would give overlapping triangles.
const std::vector<int> kCrossQuad = {0, 1, 2, 1, 0, 3};
}  // namespace

// Keeps the half toward -x and -z, cut by an upright plane through the cell's axis. The back and
// left sides are whole, hence the 2 in slots 2 and 4, whose opposite sides they are.
Rotations DiagonalHalf() {
    Solid s;
    s[0] = Face("-++ ++- -+-", {0, 0, 0.125f, -0.125f, 0.125f, 0}, {0, 1, 2});
    s[1] = Face("--+ --- +--", {0, 0, 0.125f, 0, 0.125f, -0.125f}, {0, 1, 2});
    s[3] = Face("++- +-- --- -+-", {0, -0.125f, 0.125f, -0.125f, 0.125f, 0, 0, 0}, kSplitQuad);
    s[5] = Face("-+- --- --+ -++", {0, -0.125f, 0.125f, -0.125f, 0.125f, 0, 0, 0}, kSplitQuad);
    s[6] = Face("-++ --+ +-- ++-", {0, -0.125f, 0.125f, -0.125f, 0.125f, 0, 0, 0}, kSplitQuad);
    return TurnAll(s, {0, 1, 2, 0, 2, 0, 0});
}

// Rises from the bottom front edge to half height at the back, where UpperHalfSlope carries on in
// the next cell toward -z.
Rotations LowerHalfSlope() {
    Solid s;
    s[1] = Face("--- +-+ --+ +--", {0.124f, 0, 0, -0.125f, 0.124f, -0.125f, 0, 0}, kCrossQuad);
    s[3] = Face("+0- --- -0- +--", {0, -0.062f, 0.124f, 0, 0.124f, -0.063f, 0, 0}, kCrossQuad);
    // Uv entries pair with points by position. The last point is at half height and takes v
    // -0.063, half a tile, so the texture keeps its scale.
    s[4] = Face("+-+ +-- +0-", {0, 0, 0.124f, 0, 0.124f, -0.063f}, {0, 1, 2});
    s[5] = Face("--+ -0- ---", {0.124f, 0, 0, -0.063f, 0, 0}, {0, 1, 2});
    s[6] = Face("-0- +-+ +0- --+", {0.124f, -0.125f, 0, 0, 0, -0.125f, 0.124f, 0}, kCrossQuad);
    return TurnAll(s, {2, 0, 1, 0, 1, 1, 0});
}

// Starts at half height in front and reaches the top at the back. Its front side is therefore a
// half-height strip, and its bottom and back are whole.
Rotations UpperHalfSlope() {
    Solid s;
    s[1] = Face("--- +-+ --+ +--", {0, 0, 0.124f, -0.125f, 0, -0.125f, 0.124f, 0}, kCrossQuad);
    s[2] = Face("-0+ +-+ +0+ --+", {0.124f, -0.062f, 0, 0, 0, -0.063f, 0.124f, 0}, kCrossQuad);
    s[3] = Face("--- ++- +-- -+-", {0.124f, 0, 0, -0.125f, 0, 0, 0.124f, -0.125f}, kCrossQuad);
    s[4] = Face("+-- ++- +0+ +-+", {0.124f, 0, 0.124f, -0.125f, 0, -0.063f, 0, 0}, kSplitQuad);
    // The second triangle, 3 0 2, is 0 2 3 started from another vertex, so the winding is the same
    // as in kSplitQuad.
    s[5] = Face("-0+ -+- --- --+", {0.124f, -0.063f, 0, -0.125f, 0, 0, 0.124f, 0}, {0, 1, 2, 3, 0, 2});
    s[6] = Face("-+- +0+ ++- -0+", {0.124f, -0.125f, 0, 0, 0, -0.125f, 0.124f, 0}, kCrossQuad);
    return TurnAll(s, {2, 1, 2, 0, 1, 1, 1});
}

// An upright prism whose top is a triangle: the whole back edge and half of the left one, a
// quarter of the cell's area.
Rotations Wedge() {
    Solid s;
    s[0] = Face("++- -+- -+0", {0, 0, 0.124f, 0, 0.124f, -0.063f}, {0, 1, 2});
    s[1] = Face("+-- --0 ---", {0.124f, 0, 0, -0.063f, 0, 0}, {0, 1, 2});
    s[3] = Face("--- ++- +-- -+-", {0.124f, 0, 0, -0.125f, 0.124f, -0.125f, 0, 0}, kCrossQuad);
    s[5] = Face("-+0 --- --0 -+-", {0, -0.062f, 0.124f, 0, 0.124f, -0.063f, 0, 0}, kCrossQuad);
    s[6] = Face("--0 ++- -+0 +--", {0.124f, -0.125f, 0, 0, 0, -0.125f, 0.124f, 0}, kCrossQuad);
    Rotations rotations = TurnAll(s, {});
    // Its side flags are kept as they are, not turned with the faces.
    const Flags stored[4] = {
        {0, 1, 2, 0, 1, 0, 0}, {0, 1, 0, 1, 1, 0, 0}, {0, 1, 1, 0, 0, 1, 0}, {0, 1, 0, 2, 0, 1, 1}};
    // TurnAll was given zero flags, so these are the only ones. They follow the lookup order, the
    // last entry being 180 degrees.
    for (int i = 0; i < 4; ++i) rotations[i].neighborHasSide = stored[i];
    return rotations;
}

}  // namespace velk::map::shapes
