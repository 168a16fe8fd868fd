/*
 * Builds a ribbon mesh from a list of points anew for each camera that collects it, since the
 * direction of the band's width depends on where the eye is. Both the mesh and the bounds take
 * their points from PointInWorld, so the vertices are in world space and the draw carries an
 * identity matrix. Fewer than two points make no band: nothing is drawn and the bounds stay as
 * constructed.
 */
#include "engine/render/effects/line_renderer.h"

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"

namespace engine {

void LineRenderer::Describe(Type<LineRenderer>& type) {
    type.Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("worldSpace", &LineRenderer::worldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (!IsIndexOf(positions, index)) {
        return LogError("A line of {} points has no point {}", positions.size(), index);
    }
    positions[index] = position;
}

Vec3 LineRenderer::PointInWorld(int index) const {
    return worldSpace ? positions[index] : object()->ToWorld(positions[index]);
}

Bounds LineRenderer::worldBounds() {
    Bounds bounds;
    if (positions.size() < 2) return bounds;
    for (int index = 0; index < positionCount(); ++index) bounds.Include(PointInWorld(index));
    // The band may face any way, so the box grows on every axis by half of the wider end.
    float half = std::max(startWidth, endWidth) / 2;
    bounds.min -= Vec3{half};
    bounds.max += Vec3{half};
    return bounds;
}

// Each point gets two vertices across the line, as seen from the camera.
void LineRenderer::Collect(const Camera& camera, std::vector<render::Draw>& draws) {
    Material* material = MaterialFor(0);
    int count = positionCount();
    if (count < 2 || !material) return;
    Vec3 eye = camera.object()->position();
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Color32> colors;
    std::vector<std::uint32_t> indices;
    for (int index = 0; index < count; ++index) {
        Vec3 point = PointInWorld(index);
        // The direction at a point is the chord between its neighbours, which turns the band
        // gradually at a corner; an end point stands in for its missing neighbour. With three
        // points the chords are 1 - 0, 2 - 0 and 2 - 1.
        Vec3 along = PointInWorld(std::min(index + 1, count - 1)) - PointInWorld(std::max(index - 1, 0));
        Vec3 across = Normalized(glm::cross(along, point - eye));
        // At least two points are left here, so the divisor is never 0.
        float t = static_cast<float>(index) / static_cast<float>(count - 1);
        float half = Lerp(startWidth, endWidth, t) / 2;
        Color32 color = Color32::From(Lerp(startColor, endColor, t));
        vertices.insert(vertices.end(), {point - across * half, point + across * half});
        uv.insert(uv.end(), {{t, 0}, {t, 1}});
        colors.insert(colors.end(), {color, color});
        if (index > 0) {
            // Index 2 gives base 2, and the triangles 2 3 5 and 5 4 2 join the vertex pairs of
            // points 1 and 2.
            auto base = static_cast<std::uint32_t>(index * 2 - 2);
            for (std::uint32_t corner : {0, 1, 3, 3, 2, 0}) indices.push_back(base + corner);
        }
    }
    if (!mesh) mesh = std::make_shared<Mesh>();
    mesh->SetPositions(std::move(vertices));
    mesh->SetUv(std::move(uv));
    mesh->SetColors(std::move(colors));
    mesh->SetIndices(std::move(indices));
    draws.push_back({mesh.get(), 0, material, Mat4{1}, worldBounds(), true});
}

}  // namespace engine
