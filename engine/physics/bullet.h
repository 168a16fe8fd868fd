/*
 * Converts vectors, rotations and poses between the engine's math types and Bullet's, copying
 * components unchanged, with no swap of axes or units.
 */
#pragma once

// Bullet's headers, for the .cpp files of engine/physics alone.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/base/math.h"

namespace engine::detail {

inline btVector3 ToBullet(Vec3 vector) { return {vector.x, vector.y, vector.z}; }
inline Vec3 FromBullet(const btVector3& vector) { return {vector.x(), vector.y(), vector.z()}; }
inline btQuaternion ToBullet(Quat rotation) { return {rotation.x, rotation.y, rotation.z, rotation.w}; }
// Quat is built with w first, btQuaternion with w last: identity is 1, 0, 0, 0 here and 0, 0, 0, 1
// there.
inline Quat FromBullet(const btQuaternion& rotation) {
    return {rotation.w(), rotation.x(), rotation.y(), rotation.z()};
}
// Carries no scale, so a shape must be sized before it is placed.
inline btTransform ToBullet(Vec3 position, Quat rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace engine::detail
