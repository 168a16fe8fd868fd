#pragma once

#include <array>
#include <vector>

#include "engine/base/math.h"

namespace velk::map {

inline constexpr int kShapeCount = 92;  // data bytes 0..91; larger ones draw the plain cube
inline constexpr int kFaceSlots = 7;
inline constexpr int kInnerSlot = 6;

/// Side order of every per-side table: +y, -y, +z, -z, +x, -x, and 6 for a shape's inner part.
inline constexpr engine::Vec3Int kSideOffsets[6] = {{0, 1, 0},  {0, -1, 0}, {0, 0, 1},
                                                    {0, 0, -1}, {1, 0, 0},  {-1, 0, 0}};

/// The geometry of one face slot, around the cube's centre. A uv entry is an offset from the left-top corner of the
/// block type's atlas tile.
struct ShapeFace {
    std::vector<int> indexes;  // three per triangle, each wound so that (b - a) x (c - a) points out of the solid
    std::vector<engine::Vec3> points;
    std::vector<engine::Vec2> uv;
    std::vector<engine::Vec3> normals;  // empty: the mesher gives the side's flat normal
};

/// One shape in one rotation, as a cube's data byte selects it.
struct GeomInfo {
    std::array<ShapeFace, kFaceSlots> faces;
    std::array<int, kFaceSlots> numVerts{};
    std::array<int, kFaceSlots> numTris{};  // indices, three per triangle
    /// How much of the cell's side opposite each direction the shape closes: 2 all, 1 part, 0 nothing.
    std::array<int, kFaceSlots> neighborHasSide{};
};

/// The shapes by data byte, built on first use. Entry 0 is the plain cube: only its counts and side flags are used.
const std::array<GeomInfo, kShapeCount>& Shapes();

/// A data byte that names no shape draws as the plain cube.
constexpr int ShapeOf(int data) { return data < kShapeCount ? data : 0; }

}  // namespace velk::map
