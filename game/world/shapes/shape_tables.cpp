/*
 * Builds the table that maps a data byte to its shape geometry, once, on the first call of Shapes.
 * The built-in shapes come first, then each class adds its four rotations, and finally normals are
 * computed over the finished table. Position in the table is the data byte, so the order of the
 * classes is part of the data format.
 */
#include "game/world/shapes/shape_tables.h"

#include "game/world/shapes/shape_build.h"

namespace velk::map {

namespace {

constexpr float kShortNormal = 0.00001f;
constexpr int kFirstClassByte = 12;
constexpr int kComputedFrom = 4;  // shapes from this data byte on light with normals computed from their triangles

// Slots 0 and 3 take the normal of the last triangle that uses each vertex; the mesher gives the rest flat normals.
void CalcNormals(GeomInfo& shape) {
    // Also removes normals a shape brought along, so the slots other than 0 and 3 end up empty.
    for (auto& face : shape.faces) face.normals.clear();
    for (int slot : {0, 3}) {
        ShapeFace& face = shape.faces[slot];
        face.normals.assign(face.points.size(), engine::Vec3{});
        for (std::size_t j = 0; j + 2 < face.indexes.size(); j += 3) {
            int a = face.indexes[j], b = face.indexes[j + 1], c = face.indexes[j + 2];
            engine::Vec3 n = glm::cross(face.points[b] - face.points[a], face.points[c] - face.points[a]);
            float length = glm::length(n);
            // A triangle with almost no area has no usable direction and gets a zero normal
            // instead of a division by nearly zero.
            n = length > kShortNormal ? n / length : engine::Vec3{};
            face.normals[a] = face.normals[b] = face.normals[c] = n;
        }
    }
}

std::array<GeomInfo, kShapeCount> BuildShapes() {
    using namespace shapes;
    std::array<GeomInfo, kShapeCount> table;
    auto builtIn = BuiltInShapes();
    std::copy(builtIn.begin(), builtIn.end(), table.begin());
    // Twenty classes of four after the twelve built-in shapes fill the 92 entries exactly.
    // Staircase, at index 8, starts at 12 + 8 * 4 = 44; inserting a class earlier would shift it
    // and all after it.
    Rotations (*classes[])() = {
        HalfWall,        CornerWall, DiagonalHalf,     LowerHalfSlope,   UpperHalfSlope, Wedge,       Stair,
        UpsideDownStair, Staircase,  OuterCornerSlope, InnerCornerSlope, NotchedCube,    QuarterPost, RoundColumn,
        OctagonalColumn, Beam,       BeamCorner,       CeilingBevelRamp, BevelRamp,      BevelWedge};
    int data = kFirstClassByte;
    for (auto make : classes)
        for (GeomInfo& shape : make()) table[data++] = std::move(shape);
    for (int d = kComputedFrom; d < kShapeCount; ++d) CalcNormals(table[d]);
    return table;
}

}  // namespace

const std::array<GeomInfo, kShapeCount>& Shapes() {
    // A function's static is initialised once even when several threads call at the same time;
    // later calls return the same table.
    static const auto table = BuildShapes();
    return table;
}

}  // namespace velk::map
