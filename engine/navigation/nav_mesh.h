#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/math.h"

/// The walkable surface of a map, built from triangles, and the questions agents and game code ask of it: the nearest
/// point on it and the corners of a path over it. One mesh is the active one, which agents walk on.
namespace engine {

/// The triangles that a mesh is built from, in world space. Either winding is taken.
struct NavGeometry {
    std::vector<Vec3> positions;
    std::vector<int> indices;  // three per triangle

    /// Appends a mesh's triangles, moved by `toWorld`. Indices that lie outside `positions` are left out.
    void Add(std::span<const Vec3> positions, std::span<const int> indices, const Mat4& toWorld = Mat4(1));
    /// Appends the solid box and mesh colliders of the scene's active objects on the layers of the mask. Triggers,
    /// spheres and capsules (things, not ground) are left out.
    void AddColliders(std::uint32_t layerMask = ~0u);
};

/// The agent that a mesh is made for. Lengths in units, the slope in degrees.
struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float maxClimb = 0.4f;  // the highest step an agent walks up
    float maxSlope = 45;
};

/// A point on the mesh.
struct NavHit {
    Vec3 position;
    float distance = 0;  // from the point that was asked about
};

enum class NavPathStatus {
    Complete,
    Partial,  // it ends at the reachable point nearest to the goal
    Invalid,  // start or goal lies off the mesh
};

struct NavPath {
    std::vector<Vec3> corners;  // from the start to the end, both included
    NavPathStatus status = NavPathStatus::Invalid;

    /// Along the corners.
    float Length() const;
};

class NavMesh {
public:
    /// Null, with an error logged, when nothing walkable comes out.
    static std::shared_ptr<NavMesh> Build(const NavGeometry& geometry, const NavMeshSettings& settings);
    /// From what Save wrote. Null, with an error logged, when the bytes are not a whole mesh.
    static std::shared_ptr<NavMesh> FromBytes(std::span<const std::uint8_t> bytes);
    /// The file "<name>.navmesh" among the content and what the baker writes, for LoadAsset.
    static std::shared_ptr<NavMesh> Load(std::string_view name);

    NavMesh(const NavMesh&) = delete;
    ~NavMesh();

    Bytes Save() const;
    const NavMeshSettings& settings() const { return settings_; }

    /// The nearest point of the mesh no farther than `maxDistance`.
    std::optional<NavHit> SamplePosition(Vec3 point, float maxDistance) const;
    /// Between the mesh points nearest to `from` and `to`, each looked for within a few agent radii.
    NavPath FindPath(Vec3 from, Vec3 to) const;

    struct Detail;
    Detail& detail() const { return *detail_; }

private:
    NavMesh();

    NavMeshSettings settings_;
    std::unique_ptr<Detail> detail_;
};

/// The mesh that agents walk on; null for none. Setting another puts every agent onto it.
const std::shared_ptr<NavMesh>& ActiveNavMesh();
void SetActiveNavMesh(std::shared_ptr<NavMesh> mesh);

}  // namespace engine
