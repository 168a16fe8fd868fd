/*
 * Checks the geometry that Shapes() gives for each data byte: counts, bounds, closed surfaces
 * wound outward, side flags, vertex order, uv and normals. From byte 4 on the bytes come in groups
 * of four, the first being a shape at rotation 0 and the other three its turned forms, with
 * shapes::kLookupQuarters giving the quarter turns for each place in the group. kClasses states
 * what the first of each group must hold. Turned and shapes::TurnPoint carry those expectations
 * over to the other three, so one row covers four bytes.
 */
#include "game/world/shapes/shape_tables.h"

#include <gtest/gtest.h>

#include "game/world/shapes/shape_build.h"

namespace velk::map {
namespace {

using engine::Vec2;
using engine::Vec3;
using Counts = std::array<int, kFaceSlots>;

// What one group of four bytes must hold, stated for its first byte. The slots used below are 0
// for the top, 3 for the -z side and 4 for the +x side.
struct ShapeClass {
    const char* name;
    int firstByte;
    // tris counts indexes, three to a triangle: the ramp's 6 in slot 1 is two triangles over 4
    // vertices.
    Counts verts, tris;  // at rotation 0
    float volume;        // 0: not known in closed form
};

constexpr float t = 0.17f;
// One row for each group from byte 4 to 91, 22 in all. The beam shows how a closed form is found:
// its 1 x 1 section loses four corner triangles with legs of 0.2, so 1 - 4 * 0.02 = 0.92.
const ShapeClass kClasses[] = {
    {"ramp", 4, {0, 4, 0, 4, 3, 3, 4}, {0, 6, 0, 6, 3, 3, 6}, 0.5f},
    {"ceiling ramp", 8, {4, 0, 0, 4, 3, 3, 4}, {6, 0, 0, 6, 3, 3, 6}, 0.5f},
    {"half wall", 12, {4, 4, 0, 4, 4, 4, 4}, {6, 6, 0, 6, 6, 6, 6}, 0.5f},
    {"corner wall", 16, {6, 6, 4, 4, 4, 4, 8}, {12, 12, 6, 6, 6, 6, 12}, 0.75f},
    {"diagonal half", 20, {3, 3, 0, 4, 0, 4, 4}, {3, 3, 0, 6, 0, 6, 6}, 0.5f},
    {"lower half slope", 24, {0, 4, 0, 4, 3, 3, 4}, {0, 6, 0, 6, 3, 3, 6}, 0.25f},
    {"upper half slope", 28, {0, 4, 4, 4, 4, 4, 4}, {0, 6, 6, 6, 6, 6, 6}, 0.75f},
    {"wedge", 32, {3, 3, 0, 4, 0, 4, 4}, {3, 3, 0, 6, 0, 6, 6}, 0.25f},
    {"stair", 36, {4, 4, 4, 4, 6, 6, 8}, {6, 6, 6, 6, 12, 12, 12}, 0.75f},
    {"upside-down stair", 40, {4, 4, 4, 4, 6, 6, 8}, {6, 6, 6, 6, 12, 12, 12}, 0.75f},
    {"staircase",
     44,
     {4, 4, 4, 4, 8, 8, 16},
     {6, 6, 6, 6, 18, 18, 24},
     (0.5f - t) * (0.5f - t) + 2 * t * (0.5f + t) + (0.5f - t)},
    {"outer corner slope", 48, {0, 4, 0, 3, 3, 0, 6}, {0, 6, 0, 3, 3, 0, 6}, 1.f / 3},
    {"inner corner slope", 52, {0, 4, 3, 4, 4, 3, 6}, {0, 6, 3, 6, 6, 3, 6}, 2.f / 3},
    {"notched cube", 56, {6, 4, 6, 4, 4, 6, 12}, {12, 6, 12, 6, 6, 12, 18}, 7.f / 8},
    {"quarter post", 60, {4, 4, 0, 4, 4, 0, 8}, {6, 6, 0, 6, 6, 0, 12}, 0.25f},
    {"round column", 64, {8, 8, 0, 0, 0, 0, 32}, {18, 18, 0, 0, 0, 0, 48}, 0.7f},
    {"octagonal column", 68, {8, 8, 4, 4, 4, 4, 16}, {18, 18, 6, 6, 6, 6, 24}, 0.92f},
    {"beam", 72, {4, 4, 8, 8, 4, 4, 16}, {6, 6, 18, 18, 6, 6, 24}, 0.92f},
    {"beam corner", 76, {4, 4, 0, 8, 8, 0, 18}, {6, 6, 0, 18, 18, 0, 24}, 0},
    {"ceiling bevel ramp", 80, {8, 0, 0, 8, 4, 4, 18}, {18, 0, 0, 18, 6, 6, 24}, 0},
    {"bevel ramp", 84, {0, 8, 0, 8, 4, 4, 18}, {0, 18, 0, 18, 6, 6, 24}, 0},
    {"bevel wedge", 88, {4, 4, 0, 8, 0, 8, 18}, {6, 6, 0, 18, 0, 18, 24}, 0},
};

// The volume enclosed by the shape's triangles, measured from a reference point; on a closed surface wound outward it
// is the solid's volume wherever that point lies.
float Volume(const GeomInfo& shape, Vec3 reference) {
    float volume = 0;
    // The test j + 2 < size also holds for a face without indexes, where size - 2 would wrap
    // around in unsigned arithmetic.
    for (const auto& face : shape.faces)
        for (std::size_t j = 0; j + 2 < face.indexes.size(); j += 3) {
            Vec3 a = face.points[face.indexes[j]] - reference, b = face.points[face.indexes[j + 1]] - reference;
            Vec3 c = face.points[face.indexes[j + 2]] - reference;
            // Signed volume of the tetrahedron between the reference and one triangle. Triangles
            // seen from their front count as negative, which cancels the space outside the solid;
            // a surface wound inward gives a negative total.
            volume += glm::dot(a, glm::cross(b, c)) / 6;
        }
    return volume;
}

// Moves each slot's count to the slot that its side faces after the turn. At one quarter the +x
// side becomes the -z side, so the ramp's 3 in slot 4 lands in slot 3. TurnSlot must map the slots
// one to one, or a count would be overwritten and another left at 0.
Counts Turned(const Counts& counts, int quarters) {
    Counts turned{};
    for (int slot = 0; slot < kFaceSlots; ++slot) turned[shapes::TurnSlot(slot, quarters)] = counts[slot];
    return turned;
}

std::vector<std::array<float, 3>> Sorted(std::vector<Vec3> points) {
    std::vector<std::array<float, 3>> sorted;
    for (auto p : points) sorted.push_back({std::round(p.x * 100), std::round(p.y * 100), std::round(p.z * 100)});
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

TEST(ShapeTablesTest, EveryFaceHasItsCountsAndLiesInTheCellAndTheTile) {
    const auto& shapes = Shapes();
    // Byte 0 is left out here; only its side flags are checked, further down.
    for (int d = 1; d < kShapeCount; ++d)
        for (int slot = 0; slot < kFaceSlots; ++slot) {
            const ShapeFace& face = shapes[d].faces[slot];
            SCOPED_TRACE(testing::Message() << "data byte " << d << " slot " << slot);
            EXPECT_EQ(shapes[d].numVerts[slot], std::ssize(face.points));
            EXPECT_EQ(shapes[d].numTris[slot], std::ssize(face.indexes));
            EXPECT_EQ(face.uv.size(), face.points.size());
            EXPECT_EQ(face.indexes.size() % 3, 0u);
            for (int k : face.indexes) EXPECT_TRUE(k >= 0 && k < std::ssize(face.points));
            // There is no tolerance, so a turned point must not overshoot the cell's half size
            // even by a rounding error.
            for (Vec3 p : face.points) EXPECT_LE(std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}), 0.5f);
            // A tile spans 0.125 in each direction, with u running up from 0 and v running down
            // from 0.
            for (Vec2 uv : face.uv) {
                EXPECT_TRUE(uv.x >= 0 && uv.x <= 0.125f) << uv.x;
                EXPECT_TRUE(uv.y >= -0.125f && uv.y <= 0) << uv.y;
            }
        }
}

TEST(ShapeTablesTest, EveryClassHasItsCountsAndVolumeInAllFourRotations) {
    const auto& shapes = Shapes();
    for (const ShapeClass& c : kClasses) {
        SCOPED_TRACE(c.name);
        // The first byte's own volume is the yardstick for its group, which lets the rows without
        // a closed form be checked as well.
        float volume = Volume(shapes[c.firstByte], {0.13f, 0.37f, -0.21f});
        if (c.volume != 0) EXPECT_NEAR(volume, c.volume, 1e-4f);
        // Rejects a shape that is inside out, whose volume would be negative, or nearly flat. The
        // smallest volume stated in the table is 0.25.
        EXPECT_GT(volume, 0.2f);
        for (int i = 0; i < 4; ++i) {
            const GeomInfo& shape = shapes[c.firstByte + i];
            // The place in the group is not itself the number of quarter turns, so it has to go
            // through the lookup.
            int quarters = shapes::kLookupQuarters[i];
            EXPECT_EQ(shape.numVerts, Turned(c.verts, quarters)) << "rotation " << 90 * quarters;
            EXPECT_EQ(shape.numTris, Turned(c.tris, quarters)) << "rotation " << 90 * quarters;
            // The same enclosed volume from two reference points: closed, and wound outward in every rotation.
            EXPECT_NEAR(Volume(shape, {0.41f, -0.29f, 0.07f}), volume, 1e-4f) << "rotation " << 90 * quarters;
            EXPECT_NEAR(Volume(shape, {-0.33f, 0.11f, 0.45f}), volume, 1e-4f) << "rotation " << 90 * quarters;
        }
    }
    // Bytes 1 to 3 stand outside the groups of four and have no row in kClasses.
    for (int d : {1, 2, 3}) EXPECT_NEAR(Volume(shapes[d], {0.2f, 0.1f, 0.3f}), d == 3 ? 0.25f : 0.5f, 1e-5f);
}

// Compares positions only. Vertex order is ignored through Sorted, since a turned face may list
// its points differently from the first byte's face.
TEST(ShapeTablesTest, EachRotationIsItsFirstTurnedFaceByFace) {
    const auto& shapes = Shapes();
    for (int first = 4; first < kShapeCount; first += 4)
        for (int i = 1; i < 4; ++i) {
            int quarters = shapes::kLookupQuarters[i];
            for (int slot = 0; slot < kFaceSlots; ++slot) {
                std::vector<Vec3> turned;
                for (Vec3 p : shapes[first].faces[slot].points) turned.push_back(shapes::TurnPoint(p, quarters));
                const ShapeFace& face = shapes[first + i].faces[shapes::TurnSlot(slot, quarters)];
                EXPECT_EQ(Sorted(turned), Sorted(face.points)) << "data byte " << first + i << " slot " << slot;
            }
        }
}

// A sample with at least one byte from every group. The flags cannot be had by turning those of
// another byte: 35 has a 2 that 33 and 34 lack, while a turn only moves values between slots. Each
// row is thus a stored value of its own.
TEST(ShapeTablesTest, SideFlagsAreThoseStoredForEachDataByte) {
    const std::pair<int, Counts> rows[] = {
        {0, {2, 2, 2, 2, 2, 2, 2}},  {1, {0, 2, 1, 1, 1, 1, 1}},  {2, {2, 0, 1, 1, 1, 1, 1}},
        {3, {1, 1, 0, 0, 0, 0, 0}},  {6, {2, 1, 1, 1, 0, 2, 0}},  {11, {1, 2, 0, 2, 0, 0, 0}},
        {13, {1, 1, 1, 1, 2, 0, 0}}, {14, {1, 1, 1, 1, 0, 2, 0}}, {19, {1, 1, 0, 2, 0, 0, 0}},
        {22, {0, 1, 2, 0, 0, 2, 0}}, {26, {2, 0, 1, 1, 0, 1, 0}}, {29, {2, 1, 1, 1, 2, 0, 1}},
        {33, {0, 1, 0, 1, 1, 0, 0}}, {34, {0, 1, 1, 0, 0, 1, 0}}, {35, {0, 1, 0, 2, 0, 1, 1}},
        {37, {2, 0, 1, 1, 2, 0, 1}}, {38, {2, 0, 1, 1, 0, 2, 1}}, {43, {0, 2, 0, 2, 1, 1, 1}},
        {45, {0, 1, 0, 1, 1, 0, 0}}, {47, {2, 0, 0, 2, 1, 1, 1}}, {49, {2, 1, 1, 0, 1, 0, 1}},
        {55, {2, 1, 0, 1, 1, 0, 0}}, {58, {2, 0, 0, 1, 0, 1, 0}}, {62, {0, 0, 0, 1, 0, 0, 0}},
        {66, {1, 1, 0, 0, 0, 0, 0}}, {70, {1, 1, 0, 0, 0, 0, 1}}, {73, {1, 1, 1, 1, 1, 1, 1}},
        {78, {1, 1, 0, 0, 0, 0, 0}}, {81, {0, 0, 0, 0, 1, 1, 0}}, {85, {0, 1, 1, 1, 0, 0, 0}},
        {87, {0, 1, 0, 0, 1, 1, 0}}, {90, {1, 1, 0, 0, 0, 0, 0}},
    };
    for (const auto& [d, flags] : rows) EXPECT_EQ(Shapes()[d].neighborHasSide, flags) << "data byte " << d;
}

TEST(ShapeTablesTest, RotationsKeepTheirVertexOrderAndTheirOwnTextureRules) {
    const auto& shapes = Shapes();
    // The diagonal half turned by 90 degrees, and the beam along x in its two orders.
    EXPECT_EQ(shapes[21].faces[0].points,
              (std::vector<Vec3>{{0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}}));
    EXPECT_EQ(shapes[73].faces[0].points[0], Vec3(0.5f, 0.5f, -0.3f));
    // The same corner as in byte 73 after a half turn: x and z change sign and y stays.
    EXPECT_EQ(shapes[74].faces[0].points[0], Vec3(-0.5f, 0.5f, 0.3f));
    // The beam's +x side at rotation 0 becomes -z at 90 and takes the turned projection.
    EXPECT_EQ(shapes[72].faces[4].uv[0], Vec2(0.125f, -0.1f));
    EXPECT_EQ(shapes[73].faces[3].points[0], Vec3(-0.5f, 0.3f, -0.5f));
    // Here u follows the height: the point's y of 0.3 gives (0.3 + 0.5) / 8 = 0.1.
    EXPECT_NEAR(shapes[73].faces[3].uv[0].x, 0.1f, 1e-6f);
    EXPECT_NEAR(shapes[73].faces[3].uv[0].y, 0, 1e-6f);
    for (int d = 76; d < 80; ++d) EXPECT_EQ(shapes[d].faces[6].uv[10], Vec2(0, 0));
    // Unlike the beam's, these uv are the same list in both rotations, only under another slot.
    EXPECT_EQ(shapes[85].faces[5].uv, shapes[84].faces[3].uv);
    // The staircase's top, whose order and uv are settled.
    EXPECT_EQ(
        shapes[44].faces[0].points,
        (std::vector<Vec3>{{0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.17f}, {0.5f, 0.5f, -0.17f}, {-0.5f, 0.5f, -0.5f}}));
    EXPECT_EQ(shapes[44].faces[0].indexes, (std::vector<int>{0, 1, 2, 1, 0, 3}));
    // Compared exactly. The step at z -0.17 lies 0.33 from the edge, and 0.33 / 8 would be
    // 0.04125, so uv computed from the points would not match the -0.042 expected here.
    EXPECT_EQ(shapes[44].faces[0].uv, (std::vector<Vec2>{{0.125f, 0}, {0, -0.042f}, {0.125f, -0.042f}, {0, 0}}));
    // The octagonal post's side strips follow their table, not their points.
    EXPECT_EQ(shapes[69].faces[2].uv[0], Vec2(0.025f, 0));
    EXPECT_EQ(shapes[71].faces[3].uv[0], Vec2(0.1f, 0));
}

TEST(ShapeTablesTest, ShapesFromTheRampOnLightWithNormalsOfTheirTopAndBackOnly) {
    const GeomInfo& ramp = Shapes()[4];
    // The ramp has no vertices in its top slot, so there is nothing to carry a normal.
    EXPECT_TRUE(ramp.faces[0].normals.empty());
    EXPECT_EQ(ramp.faces[3].normals, std::vector<Vec3>(4, {0, 0, -1}));
    // Slots 1, 4, 5 and 6 do have vertices, and still no normals.
    for (int slot : {1, 2, 4, 5, 6}) EXPECT_TRUE(ramp.faces[slot].normals.empty()) << slot;
    EXPECT_EQ(Shapes()[1].faces[6].normals, std::vector<Vec3>(4, {0, -1, 0}));
    // 91 is the last byte that stands for itself; 92 falls back to shape 0.
    EXPECT_EQ(ShapeOf(92), 0);
    EXPECT_EQ(ShapeOf(91), 91);
}

}  // namespace
}  // namespace velk::map
