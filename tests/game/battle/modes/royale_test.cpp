#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/templates.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/royale/battle_royale_controller.h"
#include "game/battle/modes/royale/loot_pickup.h"
#include "game/battle/network_object.h"
#include "game/battle/player_info.h"
#include "game/core/items/item_descriptors.h"
#include "game/net/kelvor_player.h"
#include "game/net/kelvor_view.h"
#include "game/net/networking_peer_base.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/world/world_holder.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Array;
using engine::Value;

std::shared_ptr<WeaponParamsObj> Weapon(int id, WeaponGroup group) {
    auto row = std::make_shared<WeaponParamsObj>();
    row->id = id;
    row->weaponGroup = group;
    return row;
}

/// An offline battle royale on ten loot places in a row, with a peer in the room.
class RoyaleTest : public SceneTest {
protected:
    RoyaleTest() {
        OrdaneNetwork::SetOfflineMode(true);
        EXPECT_TRUE(OrdaneNetwork::CreateRoom("practice"));
        OrdaneNetwork::networkingPeer()->AddNewPlayer(2, std::make_shared<KelvorPlayer>(false, 2, "peer"));
        for (int i = 0; i < 10; ++i) {
            engine::Ref<engine::Object> place = engine::Object::Create("place");
            place->SetTag("Loot");
            place->SetPosition({static_cast<float>(i) * 10, 0, 0});
        }
        battle = engine::Object::Create("battle")->Add<BattleControllerScript>();
        battle->SetEnabled(false);  // no map is loaded
        battle->gameType = GameType::battleroyale;
        mode = battle->object()->Add<BattleroyaleController>();
        battle->NO->Bind(mode.get());
        auto config = std::make_shared<BattleRoyaleConfigObj>();
        auto aid = std::make_shared<ItemDescObj>();
        aid->id = 0;
        // A weapon group that the battle's table lacks, then an item.
        config->resps = {{nullptr, WeaponGroup::Assault, 0.25f}, {aid, WeaponGroup::Melee, 0.5f}};
        BattleroyaleController::cfg = config;
    }
    ~RoyaleTest() override { BattleroyaleController::cfg = nullptr; }

    /// The peer's pickup, his pawn standing at that loot when it names one.
    void Receive(const Value& index) {
        if (index.isInteger() && engine::IsIndexOf(mode->lootAll(), index.AsInt()))
            PeerPawn()->object()->SetPosition(mode->lootAll()[static_cast<std::size_t>(index.AsInt())]->position());
        ReceiveWhereHeStands(index);
    }
    void ReceiveWhereHeStands(const Value& index) {
        NetworkObject& channel = *battle->NO;
        channel.ExecuteRpc(Array{channel.IndexOf("pickupLoot"), Value(Array{index})}, 2);
    }
    /// The pawn that the peer plays, made at the first need.
    engine::Ref<PlayerScript> PeerPawn() {
        if (peerPawn) return peerPawn;
        engine::Ref<engine::Object> made = engine::Instantiate(engine::LoadTemplate("player/player"));
        made->Get<KelvorView>()->SetViewID(2 * KelvorView::kMaxViewIds + 1);
        peerPawn = made->Get<PlayerScript>();
        peerPawn->onlineId = 2 * KelvorView::kMaxViewIds + 1;
        auto row = std::make_shared<PlayerInfo>();
        row->ps = peerPawn;
        battle->playersInfo.push_back(row);
        return peerPawn;
    }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const auto& loot : mode->lootAll()) shown.push_back(loot->activeSelf());
        return shown;
    }

    engine::Ref<BattleControllerScript> battle;
    engine::Ref<BattleroyaleController> mode;
    engine::Ref<PlayerScript> peerPawn;
};

TEST(RoyaleWeaponsTest, TheNextWeaponOfTheGroupFollowsTheCurrentAndWrapsRoundOnce) {
    std::vector<std::shared_ptr<WeaponParamsObj>> rows{Weapon(0, WeaponGroup::Pistol), Weapon(1, WeaponGroup::Assault),
                                                       nullptr, Weapon(3, WeaponGroup::Assault),
                                                       Weapon(4, WeaponGroup::Shotgun)};
    struct Case {
        int current;
        WeaponGroup group;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{0, WeaponGroup::Assault, 1},
                                           {1, WeaponGroup::Assault, 3},
                                           {3, WeaponGroup::Assault, 1},  // round again from the start
                                           {4, WeaponGroup::Pistol, 0},   // past the end
                                           {-1, WeaponGroup::Pistol, 0},
                                           {2, WeaponGroup::Machinegun, -1}}) {
        EXPECT_EQ(BattleroyaleController::PeekWeapon(rows, c.current, c.group), c.expected)
            << "after " << c.current << " in group " << static_cast<int>(c.group);
    }
}

// Each row fills its share of the places rounded up, rows in order; a weapon row whose group the table lacks leaves
// its places empty, and the loot after it keeps the index of its place.
TEST_F(RoyaleTest, RowsFillTheirSharesAndAPlaceWithoutAWeaponStaysEmptyWithItsIndex) {
    mode->DoLoot(7);
    ASSERT_EQ(mode->lootAll().size(), 8u);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true, true, true, true, true}));
    for (std::size_t i = 0; i < mode->lootAll().size(); ++i) {
        const auto& loot = mode->lootAll()[i];
        EXPECT_EQ(loot->name(), "loot" + std::to_string(i));
        EXPECT_EQ(loot->Get<FastWorldPickup>()->index, static_cast<int>(i));
    }
    EXPECT_EQ(mode->lootAll()[3]->Get<FastWorldPickup>()->itemId, 0);
    // The same code places the same things on the same places.
    std::vector<engine::Vec3> first;
    for (const auto& loot : mode->lootAll()) first.push_back(loot->position());
    mode->DoLoot(7);
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(mode->lootAll()[i]->position(), first[i]);
}

TEST_F(RoyaleTest, APickupHidesItsLootEverywhereAndAnIndexThatNamesNoLootIsIgnored) {
    mode->DoLoot(7);
    for (const Value& index : {Value(4), Value(-1), Value(8), Value(1 << 30), Value("4")}) Receive(index);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true, false, true, true, true}));
    // Only the taker's client hides loot, and only that at which his pawn stands, give or take his stream's lag: the
    // loot 4 m from him goes, that which his last state puts 8 m away stays, and so does one farther still.
    const auto& loot = mode->lootAll();
    PeerPawn()->object()->SetPosition(loot[5]->position() + engine::Vec3(0, 0, 4));
    ReceiveWhereHeStands(Value(5));
    PeerPawn()->correctPlayerPos = loot[6]->position() + engine::Vec3(0, 0, 8);
    ReceiveWhereHeStands(Value(6));
    ReceiveWhereHeStands(Value(7));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true, false, false, true, true}));
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(RoyaleTest, FindLootSkipsAndForgetsWhatWasPickedUp) {
    mode->DoLoot(7);
    for (int index : {3, 4, 5, 6}) Receive(index);
    const engine::Ref<engine::Object>& last = mode->lootAll()[7];
    // A node left with picked loot only gives nothing, once, and forgets it; then the next node answers.
    engine::Ref<engine::Object> found;
    for (int tries = 0; tries < 8 && !found; ++tries) found = BattleroyaleController::FindLoot(last->position());
    EXPECT_EQ(found, last);
}

// The living come first by their frags, then the dead, the last to die first; a place counts twice a frag.
TEST_F(RoyaleTest, TheTableRanksTheLivingByFragsAndTheDeadByTheirPlaces) {
    auto row = [](std::string name, int frags, int place) {
        auto info = std::make_shared<PlayerInfo>();
        info->Name = std::move(name), info->Frags = frags, info->Score = place;
        return info;
    };
    std::vector<std::shared_ptr<PlayerInfo>> rows{row("first out", 1, 5), row("alive", 0, 0), row("second out", 0, 4),
                                                  row("leader", 3, 0), row("third out", 1, 3)};
    mode->SortPlayers(rows);
    std::vector<std::string> order;
    for (const auto& info : rows) order.push_back(info->Name);
    EXPECT_EQ(order, (std::vector<std::string>{"leader", "alive", "third out", "second out", "first out"}));
    EXPECT_EQ(mode->initialAliveCount, 5);
}

// Each stage waits, then within its move time shrinks the zone to its scale and shifts it by at most a tenth of its
// radius towards the stage's centre; the damage grows by one with every finished stage, and after the last the zone
// stays.
TEST_F(RoyaleTest, TheZoneWaitsShrinksAndShiftsStageByStage) {
    engine::Ref<engine::Object> helper = engine::Object::Create("helper");
    auto brh = helper->Add<BattleRoyaleHelper>();
    brh->zone = engine::Object::Create("zone");
    brh->zone->SetLocalScale({40, 1, 40});  // without a shape of its own, 20 across its radius
    for (float x : {0.f, 100.f}) {
        brh->zoneCenter.push_back(engine::Object::Create("centre"));
        brh->zoneCenter.back()->SetPosition({x, 0, 0});
    }
    BattleroyaleController::cfg->zoneDamage = 3;
    BattleroyaleController::cfg->zoneMovement = {{10, 10, 20}, {5, 4, 0}};
    battle->gameStartTime = static_cast<float>(engine::Time::unscaledNow());
    mode->StartZone(1);  // starts at the second centre; stage 0 heads for the first
    auto run = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            RunFrames(1);
            mode->ZoneStep();
        }
    };
    run(9.5);
    EXPECT_FALSE(brh->zone->activeSelf());
    EXPECT_EQ(mode->zoneRadius(), std::numeric_limits<float>::max()) << "nobody is outside a zone that waits";
    run(1);
    EXPECT_TRUE(brh->zone->activeSelf());
    EXPECT_NEAR(mode->centerStep().x, 98, 0.01) << "the shift is a tenth of the radius";
    run(10);
    EXPECT_EQ(mode->zoneStage(), 1);
    EXPECT_NEAR(mode->zoneRadius(), 10, 0.3);
    EXPECT_NEAR(brh->zone->position().x, 98, 0.1);
    EXPECT_EQ(mode->zoneDamage(), 4);
    run(10);
    EXPECT_EQ(mode->zoneStage(), 2);
    EXPECT_EQ(mode->zoneRadius(), 0);
    EXPECT_EQ(mode->zoneDamage(), 5);
    run(5);
    EXPECT_EQ(mode->zoneStage(), 2);
    EXPECT_EQ(mode->zoneRadius(), 0);
}

TEST_F(RoyaleTest, ABotDropsFromOnHighOntoGroundWithAWayToTheZone) {
    // A map 100 m square on one floor, whose walkable ground is a yard in the west with the zone's centre and a roof
    // in the east that no way joins to it.
    engine::Ref<engine::Object> floor = engine::Object::Create("floor");
    floor->Add<engine::BoxCollider>()->SetSize({100, 1, 100});
    floor->SetPosition({50, -0.5f, 50});
    engine::NavGeometry walkable;
    const engine::Vec3 corners[] = {{0, 0, 0},  {0, 0, 100},  {45, 0, 100},  {45, 0, 0},
                                    {55, 0, 0}, {55, 0, 100}, {100, 0, 100}, {100, 0, 0}};
    const int triangles[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    walkable.Add(corners, triangles);
    std::shared_ptr<engine::NavMesh> mesh = engine::NavMesh::Build(walkable, {.agentRadius = 0.3f});
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->FindPath({70, 0, 50}, {20, 0, 50}).status, engine::NavPathStatus::Partial);
    engine::SetActiveNavMesh(mesh);
    auto world = engine::Object::Create("world")->Add<WorldHolderScript>();
    world->sizeX = world->sizeZ = 100;
    world->battleCameraPos = engine::Object::Create("battle camera");
    world->battleCameraPos->SetPosition({50, 60, 50});
    auto brh = engine::Object::Create("helper")->Add<BattleRoyaleHelper>();
    brh->zone = engine::Object::Create("zone");
    brh->zoneCenter.push_back(engine::Object::Create("centre"));
    brh->zoneCenter.back()->SetPosition({20, 0, 50});
    mode->StartZone(0);
    int east = 0;
    for (int draw = 0; draw < 20; ++draw) {
        std::optional<RespawnPlace> place = mode->respawnPlaceForTeamBot(-1);
        ASSERT_TRUE(place);
        EXPECT_EQ(place->position.y, 60) << "a bot drops from the camera's height";
        EXPECT_LT(place->position.x, 45) << "a bot would be stuck on the roof";
        if (mode->respawnPlace()->position.x > 55) ++east;
    }
    EXPECT_GT(east, 0) << "the player's drop is not drawn again";
    engine::SetActiveNavMesh(nullptr);
}

TEST_F(RoyaleTest, TheRoomDropsSpreadOverTheMapApartFromEachOther) {
    // The player and then four bots, on an open map 100 m square: every drop keeps its distance from the others,
    // the first fights wait until each has taken the loot where it landed.
    auto world = engine::Object::Create("world")->Add<WorldHolderScript>();
    world->sizeX = world->sizeZ = 100;
    world->battleCameraPos = engine::Object::Create("battle camera");
    world->battleCameraPos->SetPosition({50, 60, 50});
    std::vector<engine::Vec3> drops{mode->respawnPlace()->position};
    for (int bot = 0; bot < 4; ++bot) drops.push_back(mode->respawnPlaceForTeamBot(-1)->position);
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t a = 0; a < drops.size(); ++a) {
        for (std::size_t b = a + 1; b < drops.size(); ++b) {
            nearest = std::min(
                nearest, glm::distance(engine::Vec2(drops[a].x, drops[a].z), engine::Vec2(drops[b].x, drops[b].z)));
        }
    }
    EXPECT_GT(nearest, 25) << "two of the five land close together";
}

TEST_F(RoyaleTest, ThePlayerDropsOverThePointHeChoseInTheLobby) {
    auto world = engine::Object::Create("world")->Add<WorldHolderScript>();
    world->sizeX = 100;
    world->sizeZ = 200;
    world->battleCameraPos = engine::Object::Create("battle camera");
    world->battleCameraPos->SetPosition({50, 60, 100});
    BattleroyaleController::dropPos = {0.25f, 0, -0.4f};
    engine::Vec3 at = mode->respawnPlace()->position;
    EXPECT_EQ(BattleroyaleController::dropPos, engine::Vec3{0}) << "the next battle would drop there again";
    EXPECT_FLOAT_EQ(at.x, 75);
    EXPECT_FLOAT_EQ(at.y, 60) << "the player drops from the camera's height";
    EXPECT_FLOAT_EQ(at.z, 20);
}

}  // namespace
}  // namespace velk
