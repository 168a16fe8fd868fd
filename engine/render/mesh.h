#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/mesh_facing.h"

namespace engine {

/// A colour of four bytes, as meshes keep them.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    /// Channels are clamped to 0..1 and rounded, halves to even.
    static Color32 From(Color color);
    bool operator==(const Color32&) const = default;
};

/// Triangles made at run time and readable again: positions with optional normals, texture coordinates and colours,
/// and one list of indices for each submesh, which a renderer draws with its material of the same number. What is
/// missing draws as normal up, uv 0 and white. The GPU copy follows at the next draw.
class Mesh {
public:
    Mesh() = default;
    Mesh(const Mesh&) = delete;
    ~Mesh();

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    const std::vector<Vec3>& positions() const { return positions_; }
    /// Also recomputes the bounds.
    void SetPositions(std::vector<Vec3> positions);
    const std::vector<Vec3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vec3> normals);
    const std::vector<Vec2>& uv() const { return uv_; }
    void SetUv(std::vector<Vec2> uv);
    const std::vector<Color32>& colors() const { return colors_; }
    void SetColors(std::vector<Color32> colors);

    int submeshCount() const { return static_cast<int>(submeshes.size()); }
    /// Three a triangle, clockwise seen from the front. An unknown submesh has none.
    const std::vector<std::uint32_t>& indices(int submesh = 0) const;
    /// Grows the list of submeshes when needed.
    void SetIndices(std::vector<std::uint32_t> indices, int submesh = 0);
    /// Empties everything.
    void Clear();

    /// In the mesh's own space.
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();

    // For the drawing layer.

    struct Range {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    /// Uploads what changed. False when there is nothing to draw; a mesh whose indices name missing vertices is
    /// logged and not drawn.
    bool PrepareGpu();
    std::uint32_t vertexArray() const { return vao; }
    Range range(int submesh) const { return IsIndexOf(ranges, submesh) ? ranges[submesh] : Range{}; }
    /// A large submesh's triangles on the GPU by the axis they face (render::GroupByFacing), from the start of its
    /// range; empty for a small one.
    std::span<const render::FacingGroup> facings(int submesh) const {
        return IsIndexOf(facingGroups, submesh) ? std::span(facingGroups[submesh])
                                                : std::span<const render::FacingGroup>();
    }

private:
    void ReleaseGpu();
    bool IndicesFit() const;

    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<Color32> colors_;
    std::vector<std::vector<std::uint32_t>> submeshes{1};
    Bounds bounds_;

    bool verticesChanged = true;
    bool indicesChanged = true;
    bool drawable = false;
    std::uint32_t vao = 0, vertexBuffer = 0, indexBuffer = 0;
    std::uint32_t generation = 0;
    std::vector<Range> ranges;
    std::vector<std::vector<render::FacingGroup>> facingGroups;
};

}  // namespace engine
