#include "engine/render/frustum.h"

namespace engine {

Frustum Frustum::FromMatrix(const Mat4& m) {
    Vec4 row[4];
    for (int r = 0; r < 4; ++r) row[r] = {m[0][r], m[1][r], m[2][r], m[3][r]};
    Frustum frustum;
    frustum.planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                      row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (Vec4& plane : frustum.planes) plane /= glm::length(Vec3(plane));
    return frustum;
}

// A box is outside when its corner furthest along a plane's normal lies behind that plane.
bool Frustum::Intersects(const Bounds& bounds) const {
    if (bounds.empty()) return false;
    for (const Vec4& plane : planes) {
        Vec3 furthest{plane.x >= 0 ? bounds.max.x : bounds.min.x, plane.y >= 0 ? bounds.max.y : bounds.min.y,
                      plane.z >= 0 ? bounds.max.z : bounds.min.z};
        if (glm::dot(Vec3(plane), furthest) + plane.w < 0) return false;
    }
    return true;
}

}  // namespace engine
