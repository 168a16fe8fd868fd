#pragma once

#include <set>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class BoxCollider;
}

/// Who stands in a placed thing's box. A bot's body is moved by its brain and carries no controller, so a trigger
/// that stands still is never told of it; the placed traps and zones therefore look into their box themselves, on
/// every physics step, and so see every kind of body alike.
namespace velk {

class Pawn;

/// The pawns with a collider in the box now, each once, in the order of their colliders' creation.
std::vector<engine::Ref<Pawn>> PawnsInBox(const engine::BoxCollider& box);

/// Tells which pawns have come into a box since the last look.
class PawnsEntering {
public:
    std::vector<engine::Ref<Pawn>> Look(const engine::BoxCollider& box);

private:
    std::set<engine::Ref<Pawn>> inside;
};

}  // namespace velk
