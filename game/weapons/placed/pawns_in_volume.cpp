/*
 * Turns a physics overlap of a box collider into a list of distinct pawns, and finds newcomers by
 * comparing that list with the previous one.
 */
#include "game/weapons/placed/pawns_in_volume.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/player/pawn.h"

namespace velk {

std::vector<engine::Ref<Pawn>> PawnsInBox(const engine::BoxCollider& box) {
    const engine::Object& holder = *box.object();
    // A mirrored object has a negative scale: size 2 at scale -3 gives a half of -3, which abs
    // below turns into 3.
    engine::Vec3 half = box.size() * holder.scale() * 0.5f;
    std::vector<engine::Ref<Pawn>> found;
    for (const auto& collider :
         engine::Physics::OverlapBox(holder.ToWorld(box.center()), glm::abs(half), holder.rotation())) {
        if (collider.get() == &box) continue;
        engine::Ref<Pawn> pawn = collider->object()->GetInParents<Pawn>();
        if (pawn && std::ranges::find(found, pawn) == found.end()) found.push_back(pawn);
    }
    return found;
}

std::vector<engine::Ref<Pawn>> PawnsEntering::Look(const engine::BoxCollider& box) {
    std::vector<engine::Ref<Pawn>> now = PawnsInBox(box);
    std::vector<engine::Ref<Pawn>> entered;
    for (const auto& pawn : now) {
        if (!inside.contains(pawn)) entered.push_back(pawn);
    }
    // The set is replaced, not added to, so a pawn that left counts as entering when it returns.
    inside = {now.begin(), now.end()};
    return entered;
}

}  // namespace velk
