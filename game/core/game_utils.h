#pragma once

#include <optional>
#include <string_view>

#include "engine/base/math.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"

/// Walks over object trees and the ray and blast geometry that gameplay and menus share.
namespace velk::game::GameUtils {

/// A segment whose ends coincide gives that point.
engine::Vec3 GetClosestPointOnLineSegment(engine::Vec3 a, engine::Vec3 b, engine::Vec3 point);
/// The first hit, nearest first, on a collider whose topmost ancestor is not `self`'s.
std::optional<engine::RaycastHit> RaycastOther(const engine::Object& self, const engine::Ray& ray, float maxDistance,
                                               engine::LayerMask mask);
/// The distance from the ray's line, for a direction of unit length.
float DistanceToLine(const engine::Ray& ray, engine::Vec3 point);

/// The object and all below it. A layer name that config/layers.yaml lacks is logged and changes nothing.
void SetLayersRecursively(engine::Object& root, std::string_view layer);
void SetLayersRecursively(engine::Object& root, int layer);
/// All below the object, but not the object itself.
void SetChildLayersRecursively(engine::Object& root, std::string_view layer);
/// Only the objects of the tree that are on layer `from`.
void ChangeLayersRecursively(engine::Object& root, std::string_view from, std::string_view to);

/// Depth first, the object itself first, then each child's tree in order.
engine::Ref<engine::Object> FindChildRecursively(engine::Object& root, std::string_view name);
/// The object when it is on the layer; else the first child whose tree holds an object on it (that child, not the
/// deeper one).
engine::Ref<engine::Object> FindLayerRecursively(engine::Object& root, int layer);
engine::Ref<engine::Object> FindLayersRecursively(engine::Object& root, std::string_view layer);

/// The blast damage that reaches `target` from an explosion at `origin` through the blocks between them: a wall met
/// head-on stops it, an oblique one halves it, and a grazed one leaves it.
float ExplosionRaycast(engine::Vec3 origin, engine::Vec3 target, float normalDamage);

/// Switches off, or on again, every renderer of the object and of its active descendants.
void HideRenderer(engine::Object& root, bool hide);

/// "RRGGBB" in upper case, without alpha.
std::string HexColor(engine::Color color);

}  // namespace velk::game::GameUtils
