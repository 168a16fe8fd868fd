#pragma once

#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class Mesh;

/// A band through a list of points that always faces the camera, such as a bullet's tracer. Width and colour run
/// from the first point to the last.
class LineRenderer : public Renderer {
public:
    static void Describe(Type<LineRenderer>& type);

    /// In the world, or in the object's space without `worldSpace`.
    std::vector<Vec3> positions;
    bool worldSpace = true;
    float startWidth = 0.1f;  // units
    float endWidth = 0.1f;
    Color startColor = kWhite;
    Color endColor = kWhite;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(std::max(count, 0)); }
    /// An index outside the list is logged and changes nothing.
    void SetPosition(int index, Vec3 position);

    Bounds worldBounds() override;
    void Collect(const Camera& camera, std::vector<render::Draw>& draws) override;

private:
    Vec3 PointInWorld(int index) const;

    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
