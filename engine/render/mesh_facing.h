#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/math.h"

/// The triangles of a large mesh grouped by the axis that they face, and within a group ordered from the plane that
/// is seen first, so that the triangles that face away from the eye are skipped before the renderer transforms a
/// single vertex of them. Block worlds are almost all such faces, and about half of them face away from any eye.
namespace engine::render {

/// Triangles facing +x, -x, +y, -y, +z, -z, then all others.
inline constexpr int kFacings = 7;
/// Fewer triangles than this are not worth the extra draw calls.
inline constexpr std::size_t kLeastFacingTriangles = 256;

struct FacingGroup {
    /// The indices of the triangles up to and including those on one plane. A triangle facing +x at x = p faces an
    /// eye with x > p, so the +x group runs from the smallest x up and the -x group from the largest down.
    struct Step {
        float plane = 0;
        std::uint32_t end = 0;  // in indices, from the start of the group
    };

    std::uint32_t first = 0;  // in indices, from the start of the submesh
    std::uint32_t count = 0;  // indices
    std::vector<Step> steps;  // empty for the last group, which is always drawn whole
};

/// Reorders `indices` (three a triangle, clockwise seen from the front) group by group and gives the kFacings
/// groups. A triangle facing within a thousandth of an axis joins that axis' group, on the plane of its first corner.
std::vector<FacingGroup> GroupByFacing(std::span<const Vec3> positions, std::vector<std::uint32_t>& indices);

/// How many indices from the start of group `facing` may face `eye`, in the mesh's own space.
std::uint32_t SeenIndices(const FacingGroup& group, int facing, Vec3 eye);

}  // namespace engine::render
