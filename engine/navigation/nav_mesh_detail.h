#pragma once

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdint>

#include "engine/base/bytes.h"
#include "engine/navigation/nav_mesh.h"

/// What a NavMesh keeps of the navigation library, for the agents' crowd.
namespace engine {

struct NavMesh::Detail {
    Bytes tile;  // the mesh reads it in place
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;  // every area

    ~Detail();
    /// The extents around a point within which FindPath looks for the mesh.
    Vec3 searchExtents;
};

/// Grows whenever another mesh becomes the active one.
std::uint64_t ActiveNavMeshVersion();

inline const float* ToDetour(const Vec3& point) { return &point.x; }
inline Vec3 FromDetour(const float* point) { return {point[0], point[1], point[2]}; }

}  // namespace engine
