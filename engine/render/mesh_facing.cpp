#include "engine/render/mesh_facing.h"

#include <algorithm>
#include <array>

namespace engine::render {
namespace {

constexpr float kAxisAligned = 0.999f;  // cosine between a triangle's normal and an axis

int FacingOf(Vec3 a, Vec3 b, Vec3 c) {
    // Clockwise seen from the front in a left-handed space: the front normal is (b - a) x (c - a).
    Vec3 normal = glm::cross(b - a, c - a);
    float length = glm::length(normal);
    if (!(length > 0)) return kFacings - 1;
    normal /= length;
    for (int axis = 0; axis < 3; ++axis) {
        if (normal[axis] >= kAxisAligned) return axis * 2;
        if (normal[axis] <= -kAxisAligned) return axis * 2 + 1;
    }
    return kFacings - 1;
}

bool Positive(int facing) { return facing % 2 == 0; }

struct Placed {
    float plane;
    std::size_t order;  // keeps the mesh's own order on one plane
    std::uint32_t corners[3];
};

}  // namespace

std::vector<FacingGroup> GroupByFacing(std::span<const Vec3> positions, std::vector<std::uint32_t>& indices) {
    std::array<std::vector<Placed>, kFacings> grouped;
    std::size_t whole = indices.size() - indices.size() % 3;
    for (std::size_t at = 0; at < whole; at += 3) {
        std::uint32_t i = indices[at], j = indices[at + 1], k = indices[at + 2];
        bool known = i < positions.size() && j < positions.size() && k < positions.size();
        int facing = known ? FacingOf(positions[i], positions[j], positions[k]) : kFacings - 1;
        float plane = facing < kFacings - 1 ? positions[i][facing / 2] : 0;
        grouped[facing].push_back({plane, at, {i, j, k}});
    }
    std::vector<FacingGroup> groups(kFacings);
    std::vector<std::uint32_t> ordered;
    ordered.reserve(indices.size());
    for (int facing = 0; facing < kFacings; ++facing) {
        std::vector<Placed>& triangles = grouped[facing];
        FacingGroup& group = groups[facing];
        group.first = static_cast<std::uint32_t>(ordered.size());
        if (facing < kFacings - 1) {
            std::sort(triangles.begin(), triangles.end(), [facing](const Placed& a, const Placed& b) {
                if (a.plane != b.plane) return Positive(facing) ? a.plane < b.plane : a.plane > b.plane;
                return a.order < b.order;
            });
        }
        for (const Placed& triangle : triangles) {
            ordered.insert(ordered.end(), std::begin(triangle.corners), std::end(triangle.corners));
            auto end = static_cast<std::uint32_t>(ordered.size()) - group.first;
            if (facing == kFacings - 1) continue;
            if (!group.steps.empty() && group.steps.back().plane == triangle.plane) {
                group.steps.back().end = end;
            } else {
                group.steps.push_back({triangle.plane, end});
            }
        }
        group.count = static_cast<std::uint32_t>(ordered.size()) - group.first;
    }
    // A stray index or two past the last whole triangle goes with the others, as the renderer ignores it anyway.
    groups.back().count += static_cast<std::uint32_t>(indices.size() - whole);
    ordered.insert(ordered.end(), indices.begin() + static_cast<std::ptrdiff_t>(whole), indices.end());
    indices = std::move(ordered);
    return groups;
}

std::uint32_t SeenIndices(const FacingGroup& group, int facing, Vec3 eye) {
    if (facing >= kFacings - 1) return group.count;
    float place = eye[facing / 2];
    // The planes that the eye is strictly beyond; one it lies in shows its triangles edge on.
    auto beyond = [&](const FacingGroup::Step& step) {
        return Positive(facing) ? step.plane < place : step.plane > place;
    };
    auto seen = std::partition_point(group.steps.begin(), group.steps.end(), beyond);
    return seen == group.steps.begin() ? 0 : std::prev(seen)->end;
}

}  // namespace engine::render
