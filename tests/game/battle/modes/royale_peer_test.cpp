#include <memory>

#include "engine/assets/templates.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/royale/battle_royale_controller.h"
#include "game/battle/network_object.h"
#include "game/battle/player_info.h"
#include "game/core/items/item_descriptors.h"
#include "game/net/kelvor_view.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"
#include "tests/game/net/realtime_peer_fixture.h"

namespace velk {
namespace {

// Another program in the room sends "pickupLoot" with whatever index it likes: only an index that names a loot of
// the battle, at which his pawn stands, hides anything, and nothing else breaks.
TEST_F(RealtimePeerTest, APeersPickupOfLootThatDoesNotExistOrLiesAwayFromHisPawnIsIgnored) {
    ConnectAndJoin();
    for (int i = 0; i < 6; ++i) {
        Ref<Object> place = Object::Create("place");
        place->SetTag("Loot");
        place->SetPosition({static_cast<float>(i) * 40, 0, 0});
    }
    auto config = std::make_shared<BattleRoyaleConfigObj>();
    auto aid = std::make_shared<ItemDescObj>();
    config->resps = {{aid, WeaponGroup::Melee, 1}};
    Ref<BattleControllerScript> battle = Object::Create("battle")->Add<BattleControllerScript>();
    battle->SetEnabled(false);  // it hears the room's events; no map is loaded
    battle->gameType = GameType::battleroyale;
    Ref<BattleroyaleController> mode = battle->object()->Add<BattleroyaleController>();
    battle->NO->Bind(mode.get());
    BattleroyaleController::cfg = config;
    mode->DoLoot(3);
    ASSERT_EQ(mode->lootAll().size(), 6u);
    Intruder& second = Intrude(8);
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    // His pawn stands at loot 2, as its stream showed it here.
    int actor = 0;
    for (const auto& player : OrdaneNetwork::playerList())
        if (!player->IsLocal()) actor = player->ID();
    Ref<Object> made = engine::Instantiate(engine::LoadTemplate("player/player"), mode->lootAll()[2]->position(), {});
    made->Get<KelvorView>()->SetViewID(actor * KelvorView::kMaxViewIds + 1);
    auto row = std::make_shared<PlayerInfo>();
    row->ps = made->Get<PlayerScript>();
    row->ps->onlineId = actor * KelvorView::kMaxViewIds + 1;
    battle->playersInfo.push_back(row);
    int call = battle->NO->IndexOf("pickupLoot");
    for (const Value& index : {Value(-1), Value(6), Value(1 << 30), Value(-(1 << 30)), Value(1), Value(5), Value(2)})
        second.Send(NetworkObject::RPCEVENT, Value(Array{call, Value(Array{index})}));
    ASSERT_TRUE(Until([&] { return !mode->lootAll()[2]->activeSelf(); }));
    for (std::size_t i = 0; i < mode->lootAll().size(); ++i)
        EXPECT_EQ(mode->lootAll()[i]->activeSelf(), i != 2) << "loot " << i;
    BattleroyaleController::cfg = nullptr;
}

}  // namespace
}  // namespace velk
