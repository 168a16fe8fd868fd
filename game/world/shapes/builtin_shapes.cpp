// The plain cube's counts, the half slabs, the post, and the ramps of data bytes 4 to 11.
#include "game/world/shapes/shape_build.h"

namespace velk::map::shapes {

namespace {

const std::vector<int> kQuad = {0, 1, 2, 2, 3, 0};
const std::initializer_list<float> kSideUv = {0, -0.125f, 0, 0, 0.125f, 0, 0.125f, -0.125f};
// A strip of the tile's full width, 0.125, but only 0.032 high, for the low sides of the slabs.
const std::initializer_list<float> kSlabStrip = {0, -0.125f, 0, -0.093f, 0.125f, -0.093f, 0.125f, -0.125f};
// The middle of the tile, about half its width, since the post is half a cell wide.
const std::initializer_list<float> kPostEnd = {0.032f, -0.093f, 0.032f, -0.032f, 0.093f, -0.032f, 0.093f, -0.093f};
const std::initializer_list<float> kPostWall = {0.032f, -0.125f, 0.032f, 0, 0.093f, 0, 0.093f, -0.125f};
const std::initializer_list<float> kRampSideUv = {0, 0, 0, -0.125f, 0.125f, -0.125f};
const std::initializer_list<float> kCeilingSideUv = {0, 0, 0, -0.125f, 0.125f, 0};

// geomNumTris counts indexes, not triangles: a quad of two triangles has 6. Slot 6 is empty
// because a full cube has no inner faces.
GeomInfo PlainCube() {
    GeomInfo cube;
    cube.geomNumVerts = {4, 4, 4, 4, 4, 4, 0};
    cube.geomNumTris = {6, 6, 6, 6, 6, 6, 0};
    cube.neighborHasSide = {2, 2, 2, 2, 2, 2, 2};
    return cube;
}

// In the face strings each group is one point in x, y, z order, with -, 0 and + for the low end,
// the middle and the high end of the cell. "+0-" is thus at high x, half height and low z.
GeomInfo UpperSlab() {
    Solid s;
    s[0] = Face("-+- -++ +++ ++-", kSideUv, kQuad);
    s[2] = Face("+0+ +++ -++ -0+", kSlabStrip, kQuad);
    s[3] = Face("-0- -+- ++- +0-", kSlabStrip, kQuad);
    s[4] = Face("+0- ++- +++ +0+", kSlabStrip, kQuad);
    s[5] = Face("-0+ -++ -+- -0-", kSlabStrip, kQuad);
    s[6] = Face("+0- +0+ -0+ -0-", kSideUv, kQuad);
    // The underside lies at half height and looks down; there is one normal for each of its four
    // points.
    s[6].normals.assign(4, {0, -1, 0});
    return MakeShape(s, {0, 2, 1, 1, 1, 1, 1});
}

GeomInfo LowerSlab() {
    Solid s;
    s[1] = Face("+-- +-+ --+ ---", kSideUv, kQuad);
    s[2] = Face("+-+ +0+ -0+ --+", kSlabStrip, kQuad);
    s[3] = Face("--- -0- +0- +--", kSlabStrip, kQuad);
    s[4] = Face("+-- +0- +0+ +-+", kSlabStrip, kQuad);
    s[5] = Face("--+ -0+ -0- ---", kSlabStrip, kQuad);
    s[6] = Face("-0- -0+ +0+ +0-", kSideUv, kQuad);
    return MakeShape(s, {2, 0, 1, 1, 1, 1, 1});
}

// The walls stand inside the cell instead of on its border, so all four share slot 6. Each has
// four points of its own, 16 in all, because neighbouring walls differ in normal and uv.
GeomInfo Post() {
    constexpr float q = 0.25f, h = 0.5f;
    Solid s;
    s[0] = Face(Coords({-q, h, -q, -q, h, q, q, h, q, q, h, -q}), Uvs(kPostEnd), kQuad);
    s[1] = Face(Coords({q, -h, -q, q, -h, q, -q, -h, q, -q, -h, -q}), Uvs(kPostEnd), kQuad);
    s[6] = Face(Coords({q,  -h, q,  q,  h, q,  -q, h, q,  -q, -h, q,     // +z
                        -q, -h, -q, -q, h, -q, q,  h, -q, q,  -h, -q,    // -z
                        q,  -h, -q, q,  h, -q, q,  h, q,  q,  -h, q,     // +x
                        -q, -h, q,  -q, h, q,  -q, h, -q, -q, -h, -q}),  // -x
                Uvs({}), {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8, 12, 13, 14, 14, 15, 12});
    for (int wall = 0; wall < 4; ++wall) {
        auto strip = Uvs(kPostWall);
        s[6].uv.insert(s[6].uv.end(), strip.begin(), strip.end());
    }
    // The normals must follow the order of the walls in the point list: +z, -z, +x, -x.
    for (const engine::Vec3& n : {engine::Vec3{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}})
        s[6].normals.insert(s[6].normals.end(), 4, n);
    return MakeShape(s, {1, 1, 0, 0, 0, 0, 0});
}

// The flat quad across the whole cell (the ramp's bottom, the ceiling ramp's top) keeps its order in every turn.
std::array<GeomInfo, 4> Ramps(const Solid& first, int keptSlot, const std::array<Flags, 4>& flags) {
    std::array<GeomInfo, 4> shapes;
    for (int i = 0; i < 4; ++i) {
        // Each shape is turned from the first one, not from the one before it. `flags[i]` belongs
        // to the turn `kLookupQuarters[i]`, so both lists must keep the same order.
        Solid turned = Turn(first, kLookupQuarters[i]);
        turned[keptSlot] = first[keptSlot];
        shapes[i] = MakeShape(turned, flags[i]);
    }
    return shapes;
}

std::array<GeomInfo, 4> Ramp() {
    Solid s;
    s[1] = Face("+-- +-+ --+ ---", kSideUv, kQuad);
    s[3] = Face("--- -+- ++- +--", kSideUv, kQuad);
    // These points mirror those of slot 5 in x, which reverses their winding; the indexes 0, 2, 1
    // turn it back so that both sides face outward.
    s[4] = Face("++- +-- +-+", kRampSideUv, {0, 2, 1});
    s[5] = Face("-+- --- --+", kRampSideUv, {0, 1, 2});
    s[6] = Face("+-+ ++- -+- --+", kSideUv, kQuad);
    return Ramps(s, 1, {{{2, 1, 2, 0, 1, 1, 0}, {2, 1, 1, 1, 2, 0, 0}, {2, 1, 1, 1, 0, 2, 0}, {2, 1, 0, 2, 1, 1, 0}}});
}

std::array<GeomInfo, 4> CeilingRamp() {
    Solid s;
    s[0] = Face("-+- -++ +++ ++-", kSideUv, kQuad);
    s[3] = Face("--- -+- ++- +--", kSideUv, kQuad);
    s[4] = Face("++- +-- +++", kCeilingSideUv, {0, 2, 1});
    s[5] = Face("-+- --- -++", kCeilingSideUv, {0, 1, 2});
    // The slope climbs from the bottom edge at low z to the top edge at high z, leaving the solid
    // part under the ceiling.
    s[6] = Face("--- +-- +++ -++", kSideUv, kQuad);
    return Ramps(s, 0, {{{1, 2, 2, 0, 0, 0, 0}, {1, 2, 0, 0, 2, 0, 0}, {1, 2, 0, 0, 0, 2, 0}, {1, 2, 0, 2, 0, 0, 0}}});
}

}  // namespace

// The position in the array is the shape's number: 0 to 3 are the single shapes, 4 to 7 the ramps
// and 8 to 11 the ceiling ramps. Shape 6 is therefore the ramp with index 2. The first line fills
// four entries and the moves fill the other eight.
std::array<GeomInfo, 12> BuiltInShapes() {
    std::array<GeomInfo, 12> shapes = {PlainCube(), UpperSlab(), LowerSlab(), Post()};
    auto ramps = Ramp();
    auto ceilings = CeilingRamp();
    std::move(ramps.begin(), ramps.end(), shapes.begin() + 4);
    std::move(ceilings.begin(), ceilings.end(), shapes.begin() + 8);
    return shapes;
}

}  // namespace velk::map::shapes
