/*
 * Keeps a mesh's vertex and index lists in memory and copies them to the GPU on demand. The
 * setters only replace a list and raise a changed flag; PrepareGpu later rebuilds whichever buffer
 * is out of date, checks the indices and remembers whether the mesh can be drawn. The ranges and
 * facing groups are rebuilt with the index buffer, so they describe the last upload and not a
 * later SetIndices.
 */
#include "engine/render/mesh.h"

#include <cstring>

#include "engine/base/log.h"
#include "engine/render/gpu/gl.h"

namespace engine {
namespace {

// One interleaved vertex. The attribute calls in PrepareGpu take offsets and stride from this
// struct, but component counts and types are written out there and must change with it.
struct GpuVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Color32 color;
};

// Clamping first keeps the result within a byte: 1.2 becomes 255 and not 306, while 0.5 gives
// 127.5 and rounds to 128.
std::uint8_t ToByte(float channel) { return static_cast<std::uint8_t>(RoundToInt(Clamp01(channel) * 255)); }

}  // namespace

Color32 Color32::From(Color color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }

Mesh::~Mesh() { ReleaseGpu(); }

void Mesh::SetPositions(std::vector<Vec3> positions) {
    positions_ = std::move(positions);
    // The indices go up grouped by the way their triangles face.
    verticesChanged = indicesChanged = true;
    RecalculateBounds();
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
    normals_ = std::move(normals);
    verticesChanged = true;
}

void Mesh::SetUv(std::vector<Vec2> uv) {
    uv_ = std::move(uv);
    verticesChanged = true;
}

void Mesh::SetColors(std::vector<Color32> colors) {
    colors_ = std::move(colors);
    verticesChanged = true;
}

const std::vector<std::uint32_t>& Mesh::indices(int submesh) const {
    static const std::vector<std::uint32_t> none;
    return IsIndexOf(submeshes, submesh) ? submeshes[submesh] : none;
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices, int submesh) {
    if (submesh < 0) return LogError("A mesh has no submesh {}", submesh);
    // Submeshes skipped over are left empty: setting submesh 2 on a new mesh makes three, with 1
    // having no indices.
    if (submesh >= submeshCount()) submeshes.resize(submesh + 1);
    submeshes[submesh] = std::move(indices);
    indicesChanged = true;
}

void Mesh::Clear() {
    positions_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    // One empty submesh remains, as in a new mesh.
    submeshes.assign(1, {});
    bounds_ = {};
    verticesChanged = indicesChanged = true;
}

void Mesh::RecalculateBounds() {
    bounds_ = {};
    for (const Vec3& position : positions_) bounds_.Include(position);
}

bool Mesh::IndicesFit() const {
    for (const auto& indices : submeshes) {
        for (std::uint32_t index : indices) {
            if (index >= positions_.size()) return false;
        }
    }
    return true;
}

void Mesh::ReleaseGpu() {
    // Object names mean something only in the context that made them. After a context change the
    // same numbers may belong to other objects, so they are dropped without deletion.
    if (vao && generation == gl::ContextGeneration()) {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
    }
    vao = vertexBuffer = indexBuffer = 0;
}

bool Mesh::PrepareGpu() {
    if (!gl::Available()) return false;
    if (generation != gl::ContextGeneration()) {
        vao = vertexBuffer = indexBuffer = 0;
        verticesChanged = indicesChanged = true;
    }
    // With nothing changed the last verdict stands, so a bad mesh is logged once for each change
    // and not at every draw.
    if (!verticesChanged && !indicesChanged) return drawable;
    if (!vao) {
        generation = gl::ContextGeneration();
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        // The vertex array records this binding, which is why the index upload below needs no bind
        // of its own. GL_ARRAY_BUFFER isn't recorded, so the vertex upload binds it again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        auto attribute = [](GLuint slot, GLint count, GLenum type, GLboolean normalize, std::size_t offset) {
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(slot, count, type, normalize, sizeof(GpuVertex), reinterpret_cast<void*>(offset));
        };
        attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, position));
        attribute(1, 3, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, normal));
        attribute(2, 2, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, uv));
        // Normalised, so a byte of 255 reaches the shader as 1.0.
        attribute(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(GpuVertex, color));
    }
    glBindVertexArray(vao);
    if (verticesChanged) {
        std::vector<GpuVertex> vertices(positions_.size());
        for (std::size_t at = 0; at < vertices.size(); ++at) {
            // Defaults are chosen vertex by vertex, so a list shorter than the positions is filled
            // up and surplus entries are ignored.
            vertices[at] = {positions_[at], at < normals_.size() ? normals_[at] : kUp,
                            at < uv_.size() ? uv_[at] : Vec2{0}, at < colors_.size() ? colors_[at] : Color32{}};
        }
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                     GL_DYNAMIC_DRAW);
    }
    if (indicesChanged) {
        std::vector<std::uint32_t> all;
        ranges.clear();
        facingGroups.clear();
        for (const auto& indices : submeshes) {
            // Submeshes lie end to end in one buffer: 6 and then 900 indices give the ranges {0,
            // 6} and {6, 900}.
            ranges.push_back({static_cast<std::uint32_t>(all.size()), static_cast<std::uint32_t>(indices.size())});
            if (indices.size() / 3 >= render::kLeastFacingTriangles) {
                // Grouping reorders a copy, so indices() still returns the caller's order.
                std::vector<std::uint32_t> grouped = indices;
                facingGroups.push_back(render::GroupByFacing(positions_, grouped));
                all.insert(all.end(), grouped.begin(), grouped.end());
            } else {
                // The empty entry keeps facingGroups in step with the submesh numbers.
                facingGroups.emplace_back();
                all.insert(all.end(), indices.begin(), indices.end());
            }
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all.size() * 4), all.data(), GL_DYNAMIC_DRAW);
    }
    // Unbinding keeps later index buffer binds elsewhere from being recorded in this vertex array.
    glBindVertexArray(0);
    bool fits = IndicesFit();
    if (!fits && (drawable || verticesChanged || indicesChanged)) {
        LogError("A mesh of {} vertices has an index beyond them, and is not drawn", positions_.size());
    }
    verticesChanged = indicesChanged = false;
    drawable = fits && !positions_.empty();
    return drawable;
}

}  // namespace engine
