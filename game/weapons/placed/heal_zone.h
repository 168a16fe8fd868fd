#pragma once

#include <map>

#include "engine/scene/component.h"
#include "game/net/kelvor_view.h"
#include "game/world/map_item.h"

namespace engine {
class Collider;
}

/// A placed medical zone: it settles on the ground below it, gives every player who stands in it some health at a
/// steady pace, and goes after its lifetime. Each client heals its own copies of the players.
namespace velk {

class PlayerScript;

class HealZone : public GameMapItem {
public:
    static void Describe(engine::Type<HealZone>& type);

    void Start() override;
    void PhysicsStep() override;
    void SetOwner(engine::Ref<engine::Object> pawn);
    void DestroyToTimer();

    engine::Ref<PlayerScript> owner() const { return _owner; }

    float dilayHill = 1;  // seconds between two heals of one player
    int hillCount = 10;   // health per heal
    int timeLive = 30;    // seconds

private:
    engine::Routine FindOwner();

    std::map<engine::Ref<KelvorView>, float> nextDamage;  // per player's view, the time of his next heal
    engine::Ref<KelvorView> pv;
    engine::Ref<PlayerScript> _owner;
};

}  // namespace velk
