/*
 * Searches and changes object trees by recursion, and answers geometric questions about segments,
 * rays and blasts. The functions keep no state between calls. Where a layer is given by name, it
 * is turned into a number before the tree is touched, so an unknown name leaves the tree as it
 * was.
 */
#include "game/core/game_utils.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/layers.h"

namespace velk::game::GameUtils {
namespace {

/// Only the block world stops a blast.
engine::LayerMask BlockWorldMask() {
    std::optional<int> layer = engine::LayerNamed("Cubes");
    // Without that layer the mask has no bits set, so it selects no layer at all.
    return layer ? engine::LayerMask{1} << *layer : 0;
}

constexpr float kGrazingAngle = 80;  // degrees between the wall's normal and the way back to the blast
constexpr float kObliqueAngle = 50;
constexpr float kNearWall = 1;  // a wall this close to the blast always stops it

// Visits a parent before its children and skips empty child references.
template <class Visit>
void EachInTree(engine::Object& root, Visit visit) {
    visit(root);
    for (const engine::Ref<engine::Object>& child : root.children()) {
        if (child) EachInTree(*child, visit);
    }
}

}  // namespace

// Projects the point onto the segment, with t as the fraction of the way from a to b. For a =
// (0,0,0), b = (10,0,0) and point (3,4,0), t is 30 / 100 = 0.3 and the result (3,0,0); a point at
// x = 12 gives t = 1.2 and so b.
engine::Vec3 GetClosestPointOnLineSegment(engine::Vec3 a, engine::Vec3 b, engine::Vec3 point) {
    engine::Vec3 along = b - a;
    float lengthSquared = engine::LengthSquared(along);
    // Guards the division below.
    if (lengthSquared == 0) return a;
    float t = glm::dot(point - a, along) / lengthSquared;
    if (t < 0) return a;
    if (t > 1) return b;
    return a + along * t;
}

std::optional<engine::RaycastHit> RaycastOther(const engine::Object& self, const engine::Ray& ray, float maxDistance,
                                               engine::LayerMask mask) {
    engine::Ref<engine::Object> ownRoot = const_cast<engine::Object&>(self).root();
    for (engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, maxDistance, mask)) {
        // Comparing roots leaves out the whole tree that `self` belongs to, not just its own
        // collider.
        if (hit.collider && hit.collider->object()->root() != ownRoot) return std::move(hit);
    }
    return std::nullopt;
}

float DistanceToLine(const engine::Ray& ray, engine::Vec3 point) {
    // The line runs both ways, so a point behind the origin counts too: from origin zero along
    // (0,0,1), the point (3,4,-7) is 5 away.
    return glm::length(glm::cross(ray.direction, point - ray.origin));
}

void SetLayersRecursively(engine::Object& root, std::string_view layer) {
    if (std::optional<int> number = engine::LayerNamed(layer)) root.SetLayerInTree(*number);
}

void SetLayersRecursively(engine::Object& root, int layer) { root.SetLayerInTree(layer); }

void SetChildLayersRecursively(engine::Object& root, std::string_view layer) {
    std::optional<int> number = engine::LayerNamed(layer);
    if (!number) return;
    for (const engine::Ref<engine::Object>& child : root.children()) {
        if (child) child->SetLayerInTree(*number);
    }
}

void ChangeLayersRecursively(engine::Object& root, std::string_view from, std::string_view to) {
    std::optional<int> source = engine::LayerNamed(from), target = engine::LayerNamed(to);
    if (!source || !target) return;
    // Each object is judged by its own layer, so one on `from` changes even below a parent that is
    // on another layer.
    EachInTree(root, [&](engine::Object& object) {
        if (object.layer() == *source) object.SetLayer(*target);
    });
}

engine::Ref<engine::Object> FindChildRecursively(engine::Object& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (const engine::Ref<engine::Object>& child : root.children()) {
        if (engine::Ref<engine::Object> found = child ? FindChildRecursively(*child, name) : nullptr) return found;
    }
    return {};
}

engine::Ref<engine::Object> FindLayerRecursively(engine::Object& root, int layer) {
    if (root.layer() == layer) return &root;
    for (const engine::Ref<engine::Object>& child : root.children()) {
        // The inner result serves only as a yes or no. With root over A over B and only B on the
        // layer, the call on root returns A.
        if (child && FindLayerRecursively(*child, layer)) return child;
    }
    return {};
}

engine::Ref<engine::Object> FindLayersRecursively(engine::Object& root, std::string_view layer) {
    std::optional<int> number = engine::LayerNamed(layer);
    return number ? FindLayerRecursively(root, *number) : nullptr;
}

// The ray ends at the target, so walls behind it do not count. Halving adds up: 100 damage through
// two walls at 60 degrees, both farther than 1 from the blast, arrives as 25, and a further wall
// at 30 degrees makes it 0. Exactly 80 degrees still passes whole, exactly 50 stops the blast.
float ExplosionRaycast(engine::Vec3 origin, engine::Vec3 target, float normalDamage) {
    engine::Vec3 way = target - origin;
    float length = glm::length(way);
    // A target at the origin takes full damage, and the division by length below stays defined.
    if (length == 0) return normalDamage;
    float damage = normalDamage;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll({origin, way / length}, length, BlockWorldMask())) {
        float angle = engine::Angle(hit.normal, -way);
        if (angle >= kGrazingAngle) continue;
        if (angle > kObliqueAngle && glm::distance(hit.point, origin) > kNearWall) {
            damage *= 0.5f;
        } else {
            return 0;
        }
    }
    return damage;
}

void HideRenderer(engine::Object& root, bool hide) {
    for (const engine::Ref<engine::Renderer>& renderer : root.GetAllInChildren<engine::Renderer>()) {
        renderer->SetEnabled(!hide);
    }
}

std::string HexColor(engine::Color color) {
    // Clamping keeps each channel within two hex digits: 1.7 becomes FF, and 0.5 becomes 127.5,
    // rounded to 128, which is 80.
    auto channel = [](float value) { return static_cast<int>(std::nearbyint(engine::Clamp01(value) * 255)); };
    return fmt::format("{:02X}{:02X}{:02X}", channel(color.r), channel(color.g), channel(color.b));
}

}  // namespace velk::game::GameUtils
