#pragma once

#include <array>

#include "engine/base/math.h"

namespace engine {

/// The six planes of a camera's view, for culling.
struct Frustum {
    /// Each faces inward: a point p is inside when dot(plane.xyz, p) + plane.w >= 0 for all six.
    std::array<Vec4, 6> planes;

    /// From a GL view-projection matrix.
    static Frustum FromMatrix(const Mat4& viewProjection);
    /// True also for a box that only touches the view, or lies near a corner outside it.
    bool Intersects(const Bounds& bounds) const;
};

}  // namespace engine
