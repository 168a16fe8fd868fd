#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/net/net_types.h"
#include "game/player/pawn.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/placed/tnt_script.h"
#include "tests/game/net/realtime_peer_fixture.h"

namespace velk {
namespace {

/// Writes down the damage records that reach the body.
struct Blasted : engine::Component {
    static void Describe(engine::Type<Blasted>& type) {
        type.Base<engine::Component>().Message("ApplyDamage", &Blasted::ApplyDamage);
    }
    void ApplyDamage(std::shared_ptr<DamageMessage> record) { hits.push_back(*record); }
    std::vector<DamageMessage> hits;
};

template <class T>
Ref<T> Placed(const std::string& name, int viewId) {
    Ref<Object> object = Object::Create(name);
    auto view = object->Add<KelvorView>();
    view->SetViewID(viewId);
    view->instantiationId = 1;
    return object->Add<T>();
}

using PlacedCallsTest = RealtimePeerTest;

// The calls that set off a charge or a trap come only from its owner: another player's call for this player's TNT
// or trap does nothing, while his call for his own is taken.
TEST_F(PlacedCallsTest, OnlyTheOwnerSetsOffHisTNTOrHisTrap) {
    ConnectAndJoin();
    Intruder& other = Intrude(8);
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    Ref<TNTScript> tnt = Placed<TNTScript>("tnt", 1001);
    tnt->explosionTime = 1000;
    Ref<TrapScript> trap = Placed<TrapScript>("trap", 1002);
    Ref<TNTScript> his = Placed<TNTScript>("his tnt", 2001);
    Ref<Object> body = Object::Create("body");
    body->SetPosition({1, 0, 0});
    body->Add<engine::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
    body->Add<engine::RigidBody>()->SetKinematic(true);
    Ref<Blasted> victim = body->Add<Blasted>();
    RunFrames(2);

    other.Send(OrdEvent::RPC, Value(Table{{Key(0), 1001}, {Key(3), "_DoExplosion"}}));
    for (const char* call : {"_StartExplosion", "_DoExplosion"}) {
        other.Send(OrdEvent::RPC, Value(Table{{Key(0), 1002}, {Key(3), call}}));
    }
    other.Send(OrdEvent::RPC, Value(Table{{Key(0), 2001}, {Key(3), "_DoExplosion"}}));
    ASSERT_TRUE(Until([&] { return !his->object()->activeSelf(); })) << "the owner's own call was not taken";
    RunSeconds(2);
    EXPECT_TRUE(tnt && tnt->object()->activeSelf()) << "another player set off this player's TNT";
    EXPECT_TRUE(trap && !trap->startExp) << "another player sprang this player's trap";
    EXPECT_TRUE(victim->hits.empty());
}

}  // namespace
}  // namespace velk
