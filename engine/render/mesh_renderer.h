#pragma once

#include <memory>

#include "engine/render/renderer.h"

namespace engine {

class Mesh;

/// Draws a mesh at its object's place, each submesh with the material of the same number.
class MeshRenderer : public Renderer {
public:
    static void Describe(Type<MeshRenderer>& type);

    /// Shared: change it and every renderer that holds it follows.
    std::shared_ptr<Mesh> mesh;

    Bounds worldBounds() override;
    void Collect(const Camera& camera, std::vector<render::Draw>& draws) override;
};

/// The corners of a box carried through a matrix, as a box along the axes again.
Bounds TransformBounds(const Bounds& bounds, const Mat4& matrix);

}  // namespace engine
