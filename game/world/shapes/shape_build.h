#pragma once

#include <initializer_list>
#include <string_view>

#include "game/world/shapes/shape_tables.h"

// What the shape tables are written with: faces of one solid at its first rotation, turned for the other three.
namespace velk::map::shapes {

using Solid = std::array<ShapeFace, kFaceSlots>;
using Flags = std::array<int, kFaceSlots>;
/// A class's four rotations in lookup order: 0, 90, 270 and 180 degrees.
using Rotations = std::array<GeomInfo, 4>;

inline constexpr int kLookupQuarters[4] = {0, 1, 3, 2};
inline constexpr float kTile = 0.125f;

/// Points written as one sign per axis, '-' for -0.5, '+' for 0.5 and '0' for 0, a blank between points.
std::vector<engine::Vec3> Signs(std::string_view text);
std::vector<engine::Vec3> Coords(std::initializer_list<float> xyz);
std::vector<engine::Vec2> Uvs(std::initializer_list<float> uv);
ShapeFace Face(std::string_view signs, std::initializer_list<float> uv, std::vector<int> indexes);
ShapeFace Face(std::vector<engine::Vec3> points, std::vector<engine::Vec2> uv, std::vector<int> indexes);

/// Turns about the vertical axis by quarters of 90 degrees, +z toward +x; faces move to the slot they then face.
engine::Vec3 TurnPoint(engine::Vec3 point, int quarters);
int TurnSlot(int slot, int quarters);
Solid Turn(const Solid& solid, int quarters);
Flags TurnFlags(const Flags& flags, int quarters);

/// Counts from the lists; normals are those of the faces.
GeomInfo MakeShape(const Solid& solid, const Flags& flags);
/// Turns rotation 0 into the four rotations, flags moving with the faces.
Rotations TurnAll(const Solid& solid, const Flags& flags);

// The classes, each in lookup order.
std::array<GeomInfo, 12> BuiltInShapes();  // data bytes 0..11
Rotations HalfWall();
Rotations CornerWall();
Rotations DiagonalHalf();
Rotations LowerHalfSlope();
Rotations UpperHalfSlope();
Rotations Wedge();
Rotations Stair();
Rotations UpsideDownStair();
Rotations Staircase();
Rotations OuterCornerSlope();
Rotations InnerCornerSlope();
Rotations NotchedCube();
Rotations QuarterPost();
Rotations RoundColumn();
Rotations OctagonalColumn();
Rotations Beam();
Rotations BeamCorner();
Rotations CeilingBevelRamp();
Rotations BevelRamp();
Rotations BevelWedge();

}  // namespace velk::map::shapes
