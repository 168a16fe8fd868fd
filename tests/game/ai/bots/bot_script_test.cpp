/*
 * Runs battles frame by frame in a test scene and checks the bots in them: spawning and removal,
 * damage, choice of target, shooting, reloading, walking and the royale drop and looting. The
 * fixtures build the floor, inventory and battle first, and then bots are brought in through the
 * battle, which keeps their records in _bots. From a record the tests reach the pawn, and from the
 * pawn its brain. They then set fields of the brain, weapon or zone by hand, call one step
 * directly or let time run, and look at what changed. Frames must run after a spawn before the
 * pawn is used.
 */
#include <memory>

#include "engine/assets/templates.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/ai/bots/bot_config.h"
#include "game/ai/bots/bot_kinds.h"
#include "game/ai/bots/bot_script.h"
#include "game/ai/bots/nav_agent_move_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/royale/battle_royale_bot_script.h"
#include "game/battle/modes/royale/battle_royale_controller.h"
#include "game/battle/modes/royale/loot_pickup.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Vec3;

/// A practice battle on a floor, with the own pawn, into which the test brings bots hosted by this client.
class BotTest : public SceneTest {
protected:
    // The floor, the spawn points and the inventory are there before the battle starts in the
    // first frames. The floor box is 1 thick and centred at -0.5, so its top lies at height 0.
    BotTest() {
        auto floor = engine::Object::Create("floor");
        floor->Add<engine::BoxCollider>()->SetSize({60, 1, 60});
        floor->SetPosition({0, -0.5f, 0});
        for (auto [tag, z] : {std::pair{"Respawn", 0.f}, {"RespawnRed", -10.f}, {"RespawnBlue", 10.f}}) {
            auto spawn = engine::Object::Create("spawn");
            spawn->SetTag(tag);
            spawn->SetPosition({0, 0.1f, z});
        }
        engine::Instantiate(engine::LoadTemplate("services/inventory"));
        battle = engine::Object::Create("battle")->Add<BattleControllerScript>();
        RunFrames(2);
    }

    // The index is the bot's place in the battle's list, so it shifts when an earlier bot leaves.
    // An index past the end, or a record without a pawn, gives null, which is why the tests assert
    // the result before using it.
    engine::Ref<PlayerScript> Bot(std::size_t index) const {
        return index < battle->_bots.size() ? battle->_bots[index].second->TagObject.As<PlayerScript>() : nullptr;
    }

    engine::Ref<BattleControllerScript> battle;
};

TEST_F(BotTest, ASpawnedBotIsAPawnWithABrainAndARecordThatTheTableLists) {
    battle->SpawnBot(1);
    battle->SpawnBot(0);
    RunFrames(2);
    ASSERT_EQ(battle->_bots.size(), 2u);
    // The pair is copied, not referenced, because record is still asked for its user id at the end
    // of the test, when its entry has left the list.
    auto [key, record] = battle->_bots[0];
    EXPECT_EQ(key, "bot@" + record->UserId());
    EXPECT_LT(std::stoi(record->UserId()), 0) << "the user id is the negated view id";
    EXPECT_EQ(record->realOwner, OrdaneNetwork::player());
    EXPECT_NE(record->NickName(), battle->_bots[1].second->NickName());
    EXPECT_FALSE(record->NickName().empty());

    engine::Ref<PlayerScript> pawn = Bot(0);
    ASSERT_TRUE(pawn);
    EXPECT_TRUE(pawn->bot);
    EXPECT_EQ(pawn->viewType, 0);
    EXPECT_EQ(pawn->owner(), record);
    // The two ids mirror each other: a pawn with view id 1001 belongs to a record with user id
    // "-1001".
    EXPECT_EQ(pawn->kelvorView()->viewID(), -std::stoi(record->UserId()));
    EXPECT_TRUE(pawn->brain());
    EXPECT_EQ(pawn->health, pawn->maxHealth());
    EXPECT_GE(pawn->currentWeapon, 0) << "the brain armed it";
    EXPECT_EQ(battle->FindBot(record->UserId()), record);

    battle->RebuildPlayersTable(true);
    // Exactly one row is wanted: a rebuild that forgot the bot would give 0, and one that added it
    // again would give 2.
    int rows = 0;
    for (const auto& row : battle->playersInfo) rows += row->ps == pawn ? 1 : 0;
    EXPECT_EQ(rows, 1) << "the players table keeps the bot's row through a rebuild";

    auto other = std::make_shared<KelvorPlayer>(false, 9, "other");
    // View ids come in blocks of MAX_VIEW_IDS for each player id. This one lies in the block of
    // the own player, while the message claims to come from player 9, so the battle must refuse
    // it.
    int ownBlock = OrdaneNetwork::player()->ID() * OrdaneNetwork::MAX_VIEW_IDS + 500;
    battle->_SpawnBotName(-ownBlock, "Impostor", engine::Table{{"t", 0}}, ownBlock, KelvorMessageInfo{0, other, {}});
    EXPECT_EQ(battle->_bots.size(), 2u) << "nobody makes a bot with a view id of another's block";
    battle->_RemoveBot(record->UserId(), KelvorMessageInfo{0, other, {}});
    EXPECT_EQ(battle->_bots.size(), 2u) << "only the bot's host removes it";
    battle->RemoveBot(record);
    // The pawn's reference turns false once its object is destroyed, so after this frame the old
    // reference is enough to see that the body went with the record.
    RunFrames(1);
    EXPECT_EQ(battle->_bots.size(), 1u);
    EXPECT_FALSE(pawn);
    EXPECT_FALSE(battle->FindBot(record->UserId()));
}

TEST_F(BotTest, AHitMakesItsAttackerTheTargetAndALethalOneWithoutAttackerCreditsNobody) {
    battle->SpawnBot(1);
    RunFrames(2);
    engine::Ref<PlayerScript> pawn = Bot(0);
    ASSERT_TRUE(pawn && battle->ps);
    BotScript& brain = *pawn->brain();
    KelvorMessageInfo info{0, OrdaneNetwork::player(), {}};
    float now = engine::Time::now();
    // The message info names the own player, who hosts this bot. The damage goes straight to the
    // brain, so no shot has to be fired and the amount is exact.
    brain.RealApplyDamage(engine::Ref<Pawn>(battle->ps.get()), 0, 30, {}, pawn->object()->position(), info);
    EXPECT_EQ(pawn->health, pawn->maxHealth() - 30);
    EXPECT_EQ(brain.target().get(), battle->ps.get());
    EXPECT_GE(brain.nextShootTime, now + 0.1f);
    EXPECT_LT(brain.nextShootTime, now + 0.3f);
    // Five seconds lies far outside the 0.1 to 0.3 that a new target gives, so the check would
    // notice if the second hit set the timer again.
    brain.nextShootTime = now + 5;
    brain.RealApplyDamage(engine::Ref<Pawn>(battle->ps.get()), 0, 10, {}, pawn->object()->position(), info);
    EXPECT_EQ(brain.nextShootTime, now + 5) << "a hit from the current target leaves the shot timer alone";

    // The bot has lost 40 health by now, and 1000 is more than the rest. The null attacker must be
    // accepted: the death counts, but no killer is kept.
    brain.RealApplyDamage(nullptr, -1, 1000, {}, pawn->object()->position(), info);
    EXPECT_TRUE(pawn->dead);
    EXPECT_EQ(brain._deaths, 1);
    EXPECT_EQ(pawn->deathInfo.LastKiller.get(), nullptr);
    EXPECT_GT(brain.nextRespawnTime, engine::Time::now());
    RunSeconds(brain.nextRespawnTime - engine::Time::now() + 0.1);
    EXPECT_FALSE(pawn->dead) << "it respawns once its time has come";
    EXPECT_EQ(pawn->health, pawn->maxHealth());
}

TEST_F(BotTest, ABotThatKillsAsOftenAsItDiesPlaysWeakAndOneThatDiesMorePlaysAtItsBest) {
    battle->SpawnBot(1);
    RunFrames(2);
    engine::Ref<PlayerScript> pawn = Bot(0);
    ASSERT_TRUE(pawn);
    BotScript& brain = *pawn->brain();
    const BotConfig& tuning = BotConfig::botConfig();
    // If both accuracies were equal, the accuracy check in expectWeak would pass whichever one the
    // brain had taken.
    ASSERT_NE(tuning.accuracy, tuning.accuracyStupid);
    auto expectWeak = [&](bool weak, const char* when) {
        EXPECT_EQ(brain.stupidBot, weak) << when;
        EXPECT_EQ(brain.accuracy, weak ? tuning.accuracyStupid : tuning.accuracy) << when;
        EXPECT_EQ(brain.autoAimForce, weak ? tuning.autoAimForceStupid : tuning.autoAimForce) << when;
    };
    // The rule compares kills with deaths, and a tie counts as weak. The steps go through 0 kills
    // to 0 deaths (weak), 0 to 1 (best), 1 to 1 (weak) and 2 to 1 (weak). The brain must adjust
    // inside each call, as no frame runs between them.
    expectWeak(true, "fresh");
    brain.Die();
    expectWeak(false, "after a death");
    brain.YouKilledPlayerFull(nullptr, 0, 0, false);
    expectWeak(true, "even again");
    brain.YouKilledPlayerFull(nullptr, 0, 0, false);
    expectWeak(true, "ahead");
}

TEST_F(BotTest, AClipThatCannotPayForAShotIsReloaded) {
    battle->SpawnBot(1);
    RunFrames(2);
    engine::Ref<PlayerScript> pawn = Bot(0);
    ASSERT_TRUE(pawn && battle->ps);
    engine::Ref<WeaponScript> weapon = pawn->weaponGO();
    ASSERT_TRUE(weapon && weapon->thirdPersonGO);
    auto& row = *Velk::IS->weaponParams[static_cast<std::size_t>(pawn->currentWeapon)];
    int usingBullets = row.UsingBullets;
    // A shot now costs 3 rounds and the clip gets 2, so it is not empty and yet cannot pay. A
    // check for an empty clip alone would miss this case.
    row.UsingBullets = 3;
    weapon->clips = 2;
    int reserve = weapon->bullets;
    BotScript& brain = *pawn->brain();
    brain.nextShootTime = 0;
    brain.FireToTarget(engine::Ref<Pawn>(battle->ps.get()));
    // The row belongs to the shared inventory, not to this bot, so the old cost is put back before
    // any check.
    row.UsingBullets = usingBullets;
    // Rounds only move from the reserve to the clip. With a clip size of 30 and a reserve of 90,
    // the clip ends at 30 and the reserve at 62; with a reserve of 5, the clip ends at 7 and the
    // reserve at 0.
    EXPECT_EQ(weapon->clips, std::min(weapon->clipSize, 2 + reserve));
    EXPECT_EQ(weapon->bullets, reserve - (weapon->clips - 2));
    EXPECT_NEAR(brain.nextShootTime, engine::Time::now() + row.reloadTime[0], 1e-3);
}

TEST_F(BotTest, AnotherHostsBotLeavesWithItsHost) {
    auto host = std::make_shared<KelvorPlayer>(false, 9, "host");
    // The id lies in the block of player 9, who is also the sender, so this spawn is accepted,
    // unlike the impostor's in the first test.
    int viewId = 9 * OrdaneNetwork::MAX_VIEW_IDS + 1;
    battle->_SpawnBotName(-viewId, "Guest", engine::Table{{"t", 1}}, viewId, KelvorMessageInfo{0, host, {}});
    RunFrames(2);
    ASSERT_EQ(battle->_bots.size(), 1u);
    engine::Ref<PlayerScript> pawn = Bot(0);
    ASSERT_TRUE(pawn);
    EXPECT_TRUE(pawn->bot);
    EXPECT_EQ(battle->_bots[0].second->realOwner, host);
    // A second bot, hosted by this client, shows that the leaving host takes only its own along.
    battle->SpawnBot(0);
    RunFrames(2);
    battle->BotHostLeft(host);
    RunFrames(1);
    ASSERT_EQ(battle->_bots.size(), 1u) << "a bot of the client policy goes with its host, and only that one";
    EXPECT_EQ(battle->_bots[0].second->realOwner, OrdaneNetwork::player());
    EXPECT_FALSE(pawn);
}

TEST_F(BotTest, TheBrainFollowsTheGameType) {
    const std::pair<GameType, const std::type_info*> kinds[] = {{GameType::random, &typeid(RandomBotScript)},
                                                                {GameType::gungame, &typeid(GunGameBotScript)},
                                                                {GameType::teams, &typeid(BotScript)}};
    // Bots of earlier rounds stay in the battle, so the bot of round i is at index i. The game
    // type has to be set before the spawn, since it decides which brain the bot gets.
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        battle->gameType = kinds[i].first;
        battle->SpawnBot(0);
        RunFrames(2);
        engine::Ref<PlayerScript> pawn = Bot(i);
        ASSERT_TRUE(pawn && pawn->brain());
        // Applied to a reference, typeid gives the class of the object itself. The comparison is
        // exact, so a derived brain would not pass for a plain BotScript.
        const BotScript& brain = *pawn->brain();
        EXPECT_EQ(typeid(brain), *kinds[i].second) << static_cast<int>(kinds[i].first);
    }
}

TEST_F(BotTest, ABotTargetsWhatItSeesWithinItsReachAndKeepsItAWhile) {
    battle->SpawnBot(1);
    RunFrames(2);
    engine::Ref<PlayerScript> pawn = Bot(0);
    PlayerScript& player = *battle->ps;
    ASSERT_TRUE(pawn);
    BotScript& brain = *pawn->brain();
    Vec3 at = player.object()->position();
    pawn->object()->SetPosition(at + Vec3{0, 0, 10});
    RunFrames(1);
    EXPECT_EQ(brain.FindTarget().get(), static_cast<Pawn*>(&player)) << "in sight, 10 m away";

    // The wall stands halfway between the two and reaches from the floor to height 4, so it cuts
    // the line of sight while the distance stays the same.
    auto wall = engine::Object::Create("wall");
    wall->Add<engine::BoxCollider>()->SetSize({8, 4, 0.5f});
    wall->SetPosition(at + Vec3{0, 2, 5});
    RunFrames(1);
    EXPECT_EQ(brain.FindTarget().get(), static_cast<Pawn*>(&player)) << "a found target is kept for a second or more";
    // A found target is held for a while without a new look, so the test waits until that hold
    // must have run out.
    RunSeconds(3.1);
    EXPECT_FALSE(brain.FindTarget()) << "behind a wall it is lost";

    // The wall goes first, so that distance alone can explain the lost target.
    engine::Destroy(wall);
    pawn->object()->SetPosition(at + Vec3{0, 0, 40});
    RunSeconds(3.1);
    EXPECT_FALSE(brain.FindTarget()) << "beyond the search radius";
}

TEST_F(BotTest, AShotFromArmsLengthHitsItsTarget) {
    battle->SpawnBot(1);
    RunSeconds(4);  // past both pawns' spawn protection
    engine::Ref<PlayerScript> pawn = Bot(0);
    PlayerScript& player = *battle->ps;
    ASSERT_TRUE(pawn);
    for (float reach : {6.f, 0.6f}) {
        player.health = player.maxHealth();
        Vec3 at = player.object()->position();
        pawn->object()->SetPosition(at + Vec3{0, 0, reach});
        // The bot stands on the +z side of the player, so it has to turn by 180 degrees to face
        // it.
        pawn->rotationYmouseX = 180;
        pawn->correctPlayerRot = engine::Euler(0, 180, 0);
        pawn->object()->SetRotation(engine::Euler(0, 180, 0));
        BotScript& brain = *pawn->brain();
        brain.accuracy = 0;
        brain.autoAimForce = 1000;
        // One hit is enough, and up to 20 shots are allowed for it. Before each shot the timer is
        // cleared and the clip filled, or the bot would wait or reload instead of firing.
        for (int shot = 0; shot < 20 && player.health == player.maxHealth(); ++shot) {
            brain.nextShootTime = 0;
            pawn->weaponGO()->clips = pawn->weaponGO()->clipSize;
            RunFrames(1);
            brain.FireToTarget(engine::Ref<Pawn>(&player));
            // The hit may land a little after the shot, so frames run before the loop looks at the
            // player's health again.
            RunFrames(2);
        }
        EXPECT_LT(player.health, player.maxHealth()) << "from " << reach << " m";
    }
}

/// A wide floor with its navigation mesh and two waypoints far from the own pawn, between which a lone bot wanders.
class WanderingBotTest : public BotTest {
protected:
    // The mesh is built once for all tests of the fixture. Its two triangles share the diagonal
    // from corner 0 to corner 2 and together cover a square of 200 by 200.
    static void SetUpTestSuite() {
        engine::NavGeometry floor;
        const Vec3 corners[] = {{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}};
        const int triangles[] = {0, 1, 2, 0, 2, 3};
        floor.Add(corners, triangles);
        mesh = engine::NavMesh::Build(floor, {.agentRadius = 0.3f});
    }
    static void TearDownTestSuite() { mesh.reset(); }

    WanderingBotTest() {
        // The mesh is made active before the bot is spawned, so that its agent finds ground to
        // stand on.
        engine::SetActiveNavMesh(mesh);
        // The base fixture's floor is 60 wide and ends 30 from the middle, while the waypoints lie
        // at x 60 and 90 and z 80. At 200 wide it reaches 100 each way, as the mesh does.
        engine::FindObject("floor")->Get<engine::BoxCollider>()->SetSize({200, 1, 200});
        for (float x : {60.f, 90.f}) {
            auto point = engine::Object::Create("waypoint");
            point->SetTag("Waypoint");
            point->SetPosition({x, 0, 80});
        }
        battle->SpawnBot(1);
        RunFrames(2);
        pawn = Bot(0);
        // x 75 is midway between the waypoints.
        pawn->brain()->SetPos({75, 0, 80});
        RunSeconds(4);  // past the brain's first pause
    }
    // This runs before the base fixture is torn down, so a frame without the mesh still passes
    // while the scene stands.
    ~WanderingBotTest() override {
        engine::SetActiveNavMesh(nullptr);
        RunFrames(1);
    }

    /// How far the bot walks in that time.
    float Walked(double seconds) {
        // This is the straight distance between start and end, not the length of the path, so a
        // bot that turns back within the time scores less than it walked.
        Vec3 from = pawn->object()->position();
        RunSeconds(seconds);
        return glm::distance(from, pawn->object()->position());
    }

    static inline std::shared_ptr<engine::NavMesh> mesh;
    engine::Ref<PlayerScript> pawn;
};

TEST_F(WanderingBotTest, ABotWalksOnOnceItsBrainIsBackOrItsFreezeIsOver) {
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(pawn);
    BotScript& brain = *pawn->brain();
    EXPECT_GT(Walked(2), 2) << "it wanders";
    brain.SetEnabled(false);
    RunSeconds(1);  // it slows down
    EXPECT_LT(Walked(2), 0.1) << "a brain switched off holds its body still";
    brain.SetEnabled(true);
    EXPECT_GT(Walked(2), 2) << "switched on again, it walks on";
    // The first round only freezes the bot, the second also switches its brain off during the
    // freeze. The freeze lasts 1 second and the wait 1.5, so in both rounds it is over before the
    // walking is measured.
    for (bool switchedOff : {false, true}) {
        brain.GoToPointWithOffset({60, 0, 80}, 0);
        RunSeconds(0.5);
        pawn->nextMovement = engine::Time::now() + 1;
        if (switchedOff) brain.SetEnabled(false);
        RunSeconds(1.5);
        brain.SetEnabled(true);
        EXPECT_GT(Walked(2), 2) << (switchedOff ? "switched off while frozen" : "frozen") << ", it walks on after";
    }
}

TEST_F(WanderingBotTest, ARoyaleBotGivesUpLootThatItsAgentFoundNoWayTo) {
    battle->gameType = GameType::battleroyale;
    battle->SpawnBot(1);
    RunFrames(2);
    // Index 0 is the bot that the fixture spawned under the earlier game type; the royale one
    // comes second.
    engine::Ref<PlayerScript> looter = Bot(1);
    ASSERT_TRUE(looter);
    auto* brain = dynamic_cast<BattleroyaleBotScript*>(looter->brain());
    ASSERT_TRUE(brain);
    RunSeconds(6);  // it lands first
    ASSERT_FALSE(brain->dropping);
    brain->SetPos({75, 0, 70});
    brain->isOnNavMesh = true;
    auto loot = engine::Object::Create("loot");
    loot->SetPosition({60, 0, 70});
    // The loot is handed to the brain directly, so the test does not depend on how it would be
    // picked.
    brain->_loot = loot;
    brain->NonTargetMovement();
    EXPECT_EQ(brain->_loot, loot) << "a way leads there";
    // Marking the spot as bad stands in for a search that found no path. The loot itself is
    // unchanged, so only the mark can make the brain drop it.
    looter->object()->Get<NavAgentMoveScript>()->MarkBad(loot->position());
    brain->NonTargetMovement();
    EXPECT_FALSE(brain->_loot) << "no way leads there";
}

TEST_F(WanderingBotTest, ARoyaleBotDropsFromOnHighWithItsBrainIdleAndWalksOnceItHasLanded) {
    battle->gameType = GameType::battleroyale;
    // The spawn points are raised before the spawn, as the pawn starts at one of them.
    for (const engine::Ref<engine::Object>& spawn : engine::FindTagged("Respawn")) spawn->SetPosition({0, 40, 0});
    battle->SpawnBot(1);
    RunFrames(2);
    engine::Ref<PlayerScript> dropper = Bot(1);
    ASSERT_TRUE(dropper);
    auto* brain = dynamic_cast<BattleroyaleBotScript*>(dropper->brain());
    ASSERT_TRUE(brain);
    auto height = [&] { return dropper->object()->position().y; };
    float start = height();
    ASSERT_GT(start, 30) << "the drop starts high over the floor";
    EXPECT_TRUE(brain->dropping);
    RunSeconds(1);
    EXPECT_LT(height(), start - 4) << "it falls";
    // In one second a fall at saveFallVelocity covers just that many units, so the height may not
    // be lower than the start less that number; 0.1 is leeway.
    EXPECT_GE(height(), start - dropper->saveFallVelocity - 0.1f) << "no faster than a safe fall";
    // Shot at on the way down, it neither turns to the shooter nor walks off.
    KelvorMessageInfo info{0, OrdaneNetwork::player(), {}};
    brain->RealApplyDamage(engine::Ref<Pawn>(battle->ps.get()), 0, 10, {}, dropper->object()->position(), info);
    // The hit does set a target, even in the air. This is asserted first, so that its absence
    // after the next frame shows the drop clearing it.
    ASSERT_TRUE(brain->target());
    brain->GoToPointWithOffset({60, 0, 80}, 0);
    float before = height();
    RunFrames(1);
    EXPECT_FALSE(brain->target());
    EXPECT_FALSE(brain->driver()->agent()->isOnNavMesh()) << "the agent would hold the body in the air";
    EXPECT_LT(height(), before);
    // With the frames before, the fall has had about 6 seconds for its 40 units.
    RunSeconds(5);
    EXPECT_FALSE(brain->dropping);
    EXPECT_NEAR(height(), 0, 0.1) << "it stands on the floor";
    EXPECT_TRUE(brain->driver()->agent()->isOnNavMesh());
    engine::Vec3 landed = dropper->object()->position();
    RunSeconds(3);
    EXPECT_GT(glm::distance(landed, dropper->object()->position()), 1) << "landed, it walks";
}

/// A battle royale on an open floor with a mesh, before its zone has moved, with one bot of this client that has landed
/// at the middle holding a main weapon.
class RoyaleBotTest : public SceneTest {
protected:
    static void SetUpTestSuite() {
        engine::NavGeometry walkable;
        const Vec3 corners[] = {{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}};
        const int triangles[] = {0, 1, 2, 0, 2, 3};
        walkable.Add(corners, triangles);
        mesh = engine::NavMesh::Build(walkable, {.agentRadius = 0.3f});
    }
    static void TearDownTestSuite() { mesh.reset(); }

    RoyaleBotTest() {
        auto floor = engine::Object::Create("floor");
        floor->Add<engine::BoxCollider>()->SetSize({200, 1, 200});
        floor->SetPosition({0, -0.5f, 0});
        engine::SetActiveNavMesh(mesh);
        engine::Instantiate(engine::LoadTemplate("services/inventory"));
        auto battleObject = engine::Object::Create("battle");
        // The object stays switched off while it is put together, so that the mode and the game
        // type are in place before the battle starts.
        battleObject->SetActive(false);
        mode = battleObject->Add<BattleroyaleController>();
        battle = battleObject->Add<BattleControllerScript>();
        battle->gameType = GameType::battleroyale;
        battleObject->SetActive(true);
        RunFrames(2);
        battle->SpawnBot(-1);
        RunFrames(2);
        pawn = battle->_bots.empty() ? nullptr : battle->_bots[0].second->TagObject.As<PlayerScript>();
        brain = pawn ? dynamic_cast<BattleroyaleBotScript*>(pawn->brain()) : nullptr;
        // Leaving early keeps brain null. The constructor cannot stop the test by itself, so each
        // test of this fixture asserts brain first.
        if (!brain) return;
        brain->SetPos({0, 0, 0});
        RunSeconds(4);  // landed, and past the brain's first pause
        // The slots are copied, the first is replaced and the whole list is set again, so the
        // other slots keep what they held.
        std::vector<FastInventar> slots(pawn->fastInventar().begin(), pawn->fastInventar().end());
        slots[0] = FastInventar(InventarType::Weapons, 1);
        pawn->SetFastInventar(slots);
    }
    ~RoyaleBotTest() override {
        engine::SetActiveNavMesh(nullptr);
        RunFrames(1);
    }

    static engine::Ref<engine::Object> Loot(Vec3 at) {
        auto loot = engine::Object::Create("loot");
        loot->SetPosition(at);
        // The pickup is entered in the mode's loot list by hand, as no loot is spawned by the mode
        // here.
        loot->Add<FastWorldPickup>();
        BattleroyaleController::LootNode::add(loot);
        return loot;
    }
    float Walked(double seconds) {
        Vec3 from = pawn->object()->position();
        RunSeconds(seconds);
        return glm::distance(from, pawn->object()->position());
    }

    static inline std::shared_ptr<engine::NavMesh> mesh;
    engine::Ref<BattleControllerScript> battle;
    engine::Ref<BattleroyaleController> mode;
    engine::Ref<PlayerScript> pawn;
    BattleroyaleBotScript* brain = nullptr;
};

TEST_F(RoyaleBotTest, ArmedItTakesTheLootAroundItsLandingThenHoldsItsGround) {
    ASSERT_TRUE(brain);
    ASSERT_FALSE(brain->dropping);
    Vec3 landing = pawn->object()->position();
    // One piece lies 12 from the landing and the other 70, so the brain has to tell its own
    // surroundings from the rest of the map.
    engine::Ref<engine::Object> near = Loot(landing + Vec3{12, 0, 0});
    Loot(landing + Vec3{-70, 0, 0});  // far from its landing: somebody else's
    // Zero makes the next search for loot due at once, so the FindTarget call below already
    // chooses.
    brain->_nextLoot = 0;
    brain->FindTarget();
    EXPECT_EQ(brain->_loot, near) << "armed, it still takes the loot around its landing";
    EXPECT_FALSE(brain->lootedHome);
    EXPECT_GT(Walked(1), 1) << "it walks to the loot";
    near->SetActive(false);  // somebody took it
    RunSeconds(3);
    EXPECT_TRUE(brain->lootedHome) << "the loot left lies far from its landing";
    EXPECT_FALSE(brain->_loot);
    EXPECT_LT(Walked(3), 0.3) << "done, it holds its ground";
}

TEST_F(RoyaleBotTest, OutsideTheZoneItRunsWellInsideAndStopsThere) {
    ASSERT_TRUE(brain);
    // The looting around the landing is marked as done, so that only the zone can send the bot
    // anywhere.
    brain->lootedHome = true;
    // The bot is put at 60 from the centre of a zone with radius 20, so it is 40 outside.
    mode->zoneRadiusX = 20;
    brain->SetPos({60, 0, 0});
    RunFrames(2);
    engine::Ref<engine::Object> middle = Loot({0, 0, 0});
    brain->_nextLoot = 0;
    brain->FindTarget();
    EXPECT_EQ(brain->_loot, middle) << "outside, it makes for the loot at the zone's centre";
    EXPECT_GT(Walked(1), 1);
    // The bot has walked inwards from 60, so a radius of 62 puts it inside by little more than 2
    // plus what it walked. Were it to stop at the edge, the next shrinking would catch it again.
    mode->zoneRadiusX = 62;  // the zone holds it now, though barely
    brain->FindTarget();
    EXPECT_EQ(brain->_loot, middle) << "just inside the edge, it goes on in";
    EXPECT_GT(Walked(1), 1);
    // Now the edge is more than 40 away from the bot, which is enough for it to give up the loot
    // in the middle.
    mode->zoneRadiusX = 100;
    brain->FindTarget();
    EXPECT_FALSE(brain->_loot) << "well inside, it does not crowd the middle";
    RunSeconds(1);  // it slows down
    EXPECT_LT(Walked(3), 0.3);
}

TEST_F(RoyaleBotTest, WhenTheCentresLootLiesOutsideTheZoneItMakesForTheGroundAtTheCentre) {
    ASSERT_TRUE(brain);
    brain->lootedHome = true;
    mode->zoneRadiusX = 20;
    brain->SetPos({60, 0, 0});
    RunFrames(2);
    // Its distance from the centre is the root of 30² + 30², about 42, and so more than the radius
    // of 20.
    Loot({-30, 0, 30});  // the only loot left, outside the zone on the other side
    brain->_nextLoot = 0;
    brain->FindTarget();
    EXPECT_FALSE(brain->_loot) << "it would leave the zone on the other side";
    // The height is left out, so that only movement over the ground counts.
    auto fromCentre = [&] { return glm::length(Vec3(pawn->object()->position().x, 0, pawn->object()->position().z)); };
    float before = fromCentre();
    RunSeconds(2);
    EXPECT_LT(fromCentre(), before - 3) << "it heads for the zone's centre";
}

}  // namespace
}  // namespace velk
