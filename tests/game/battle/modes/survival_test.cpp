/*
 * Checks the cooperative survival mode on two levels. The plain tests hand made-up configs,
 * touches and loot lists to the planning functions of the survival namespace and compare what
 * comes back with tables of expected results. The scene tests build on layered fixtures: one makes
 * a battle with the own pawn, a mate's pawn and the mode, and another derives from it to add the
 * supply car and a loot point. They move time on by frames or seconds before they look, since
 * countdowns, graces, restocking and destruction take effect over time. Logged errors gather until
 * TakeErrors empties them.
 */
#include <string>
#include <vector>

#include "engine/assets/templates.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/ai/monsters/monster_kinds.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/survival/resp_loot_point.h"
#include "game/battle/modes/survival/survival.h"
#include "game/battle/modes/survival/survival_respawn.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_view.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/placed/ammo_car.h"
#include "game/weapons/weapon_params_obj.h"
#include "tests/game/battle/battle_ground.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using survival::MonsterWave;

// The last number of a row limits how many monsters live at once: 3 and 7 hold as they stand, the
// 7 even above the general 5, while 0 falls back to maxConcurrentZombies. Tests below rely on the
// totals 4, 11 and 8 and on the single ghost as the boss, so a change here changes the numbers
// they expect.
SurvivalConfigObj ThreeWaves() {
    SurvivalConfigObj config;
    config.maxConcurrentZombies = 5;
    config.waves = {
        {{{"monsters/zombie", 4}}, 3},
        {{{"monsters/zombie", 10}, {"monsters/ghost", 1}}, 0},
        {{{"monsters/dog", 6}, {"monsters/shooter", 2}}, 7},
    };
    return config;
}

// Adds up the counts of a list, which is what one client would spawn in the wave.
int Planned(const std::vector<MonsterWave>& list) {
    int sum = 0;
    for (const MonsterWave& entry : list) sum += entry.cnt;
    return sum;
}

TEST(SurvivalWaveTest, AWavePastTheLastRowPlaysTheLastRowForItsListAndItsTotalAlike) {
    SurvivalConfigObj config = ThreeWaves();
    struct Case {
        int wave, total, atOnce;
        std::string first;
    };
    // Waves 3 and 9 have no row and play row 2: 6 dogs and 2 shooters make 8, at most 7 at once.
    // Wave 1 plans 10 + 1 = 11 and, its own limit being 0, takes the general 5.
    for (const Case& c :
         {Case{0, 4, 3, "monsters/zombie"}, Case{1, 11, 5, "monsters/zombie"}, Case{2, 8, 7, "monsters/dog"},
          Case{3, 8, 7, "monsters/dog"}, Case{9, 8, 7, "monsters/dog"}}) {
        EXPECT_EQ(survival::GetNumMonstersPerWave(config, c.wave), c.total) << c.wave;
        EXPECT_EQ(survival::GetMaxConcurrentMonsters(config, c.wave), c.atOnce) << c.wave;
        // A share of 1 on the master is the case of a player alone: no entry is split and the boss
        // is included.
        std::vector<MonsterWave> list = survival::SelectMonsters(config, c.wave, 1, true);
        ASSERT_FALSE(list.empty()) << c.wave;
        EXPECT_EQ(list[0].prefabName, c.first) << c.wave;
        // Alone, the list brings exactly the wave's total, so that the wave can end.
        EXPECT_EQ(Planned(list), c.total) << c.wave;
    }
    // A config without rows has no last row to fall back on, so the list must come back empty and
    // the total 0 instead of an index running past the end.
    EXPECT_TRUE(survival::SelectMonsters(SurvivalConfigObj{}, 0, 1, true).empty());
    EXPECT_EQ(survival::GetNumMonstersPerWave(SurvivalConfigObj{}, 0), 0);
}

TEST(SurvivalWaveTest, EachClientSpawnsItsShareRoundedUpAndTheMasterAloneABoss) {
    SurvivalConfigObj config = ThreeWaves();
    // The factor is the part of each entry that one client spawns, here 1/4 for four players.
    float quarter = survival::ShareFactor(4);
    std::vector<MonsterWave> master = survival::SelectMonsters(config, 1, quarter, true);
    std::vector<MonsterWave> other = survival::SelectMonsters(config, 1, quarter, false);
    ASSERT_EQ(master.size(), 2u);
    EXPECT_EQ(master[0].cnt, 3);  // ceil(10 / 4)
    // The ghost is not split like the zombies: a quarter of 1 rounded up would give every client a
    // boss of its own. The master keeps the 1, and the others keep the entry with a count of 0, so
    // both lists have the same length and order.
    EXPECT_EQ(master[1].cnt, 1);
    EXPECT_EQ(other[0].cnt, 3);
    EXPECT_EQ(other[1].cnt, 0);
    // The share has a floor of a tenth: 25 players would otherwise get 1/25 = 0.04 each. With no
    // players counted the factor is 1, so nothing is divided by zero.
    EXPECT_FLOAT_EQ(survival::ShareFactor(25), 0.1f);
    EXPECT_FLOAT_EQ(survival::ShareFactor(0), 1);

    // Someone left with 7 of the wave to go among the 3 still here: the first entries take it over.
    survival::SpreadRemainder(other, 7, 3);
    // The remainder is added to what the client still had to spawn and does not replace it. It
    // also raises an entry that stood at 0, so a client that is not the master may now spawn the
    // boss's kind.
    EXPECT_EQ(other[0].cnt, 3 + 4);
    EXPECT_EQ(other[1].cnt, 0 + 4);
}

TEST(SurvivalWaveTest, OnlyAMonsterThatWasMadeCountsAgainstTheShare) {
    // The three entries are one that is used up, one that can spawn and one without a template
    // name, so a turn has to pass over the first and never ask for the last.
    std::vector<MonsterWave> list = {{"monsters/zombie", 0, 0}, {"monsters/dog", 2, 1}, {"", 5, 2}};
    std::vector<std::string> asked;
    bool works = false;
    // Stands in for the making of a monster: it notes the name asked for and reports success or
    // failure as the test has set it.
    auto create = [&](const std::string& name) {
        asked.push_back(name);
        return works;
    };
    EXPECT_FALSE(survival::SpawnOne(list, create));
    EXPECT_EQ(list[1].cnt, 2) << "a turn that made nothing took a monster of the wave";
    works = true;
    EXPECT_TRUE(survival::SpawnOne(list, create));
    EXPECT_TRUE(survival::SpawnOne(list, create));
    EXPECT_EQ(list[1].cnt, 0);
    // What is left has no template: nothing is asked for and nothing counted.
    EXPECT_FALSE(survival::SpawnOne(list, create));
    EXPECT_EQ(list[2].cnt, 5);
    // Three requests for two dogs: the failed first turn asked as well but left the count at 2,
    // and the two that worked brought it to 0.
    EXPECT_EQ(asked, (std::vector<std::string>{"monsters/dog", "monsters/dog", "monsters/dog"}));
}

using SurvivalTest = SceneTest;

TEST_F(SurvivalTest, TheCountdownWaitsForTheGameAndAMapWithoutACarGoesOnWithoutIt) {
    engine::Ref<Survival> mode = engine::Object::Create("battle")->Add<Survival>();
    mode->config = std::make_shared<SurvivalConfigObj>(ThreeWaves());
    RunSeconds(3);
    // Waking before the map is loaded starts nothing.
    EXPECT_EQ(mode->state(), Survival::State::begin);
    // The countdown starts here and not on waking, so a map that takes long to load costs the
    // players none of it.
    mode->BeginGame();
    // Taking the errors also empties the log, so the later check for no errors covers just the
    // countdown, the wave and the HUD update.
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"No AmmoCar"}));
    EXPECT_EQ(mode->state(), Survival::State::prewave);
    EXPECT_EQ(Survival::instance.get(), mode.get());
    // The countdown of the first wave is a second; then the wave runs, and the car's parts of it are left out. A map
    // without gates makes no monster, so the wave waits for its four.
    RunSeconds(3);
    EXPECT_EQ(mode->state(), Survival::State::wave);
    EXPECT_EQ(mode->survivalMonstersPerWave, 4);
    // The plan of 4 and the number spawned are kept apart: the plan is set as the wave starts,
    // while the other grows with monsters that were really made, here none.
    EXPECT_EQ(mode->survivalSpawnedMonsters, 0);
    mode->UpdateHUD();
    EXPECT_TRUE(TakeErrors().empty());
    // The mode leaves the static instance when its object is destroyed, which is complete after a
    // frame. A stale instance would reach into the next test.
    engine::Destroy(mode->object());
    RunFrames(1);
    EXPECT_FALSE(Survival::instance);
}

TEST(SurvivalReviveTest, ATokenIsTakenByALivingPlayerPlayedHereAfterItsGraceAndTheOwnPlayerAloneEarnsTheRescue) {
    using survival::ReviveTouch;
    struct Case {
        const char* what;
        ReviveTouch touch;
        bool taken, revive, save;
    };
    // The touch that succeeds in full. Its age of 3 lies exactly on the limit of the grace, which
    // therefore counts as over at 3, while 2.9 is still too early.
    ReviveTouch mate{
        .age = 3, .toucherSimulated = true, .toucherAlive = true, .toucherIsOwnPlayer = true, .fallenExists = true};
    // Each copy differs from the good touch in a single field, so a row that fails points at the
    // one condition behind it.
    ReviveTouch early = mate, dead = mate, elsewhere = mate, bot = mate, gone = mate, self = mate;
    early.age = 2.9f;
    dead.toucherAlive = false;
    elsewhere.toucherSimulated = false;
    bot.toucherIsOwnPlayer = false;
    gone.fallenExists = false;
    self.fallenIsOwnPlayer = true;
    for (const Case& c :
         {Case{"the own player revives a mate", mate, true, true, true},
          Case{"within the grace", early, false, false, false}, Case{"a dead toucher", dead, false, false, false},
          Case{"a toucher played on another client", elsewhere, false, false, false},
          Case{"a bot hosted here", bot, true, true, false}, Case{"the fallen player left", gone, true, false, false},
          Case{"the own player's own token", self, true, true, false}}) {
        // The three results are separate: a token is taken without a revival when the fallen has
        // left, and a revival earns no rescue when a bot made it or when the own player touched
        // his own token.
        survival::ReviveOutcome outcome = survival::Revive(c.touch);
        EXPECT_EQ(outcome.taken, c.taken) << c.what;
        EXPECT_EQ(outcome.revive, c.revive) << c.what;
        EXPECT_EQ(outcome.save, c.save) << c.what;
    }
}

/// A survival battle on a floor offline: the own pawn and another player's, each from the player template.
class SurvivalReviveScene : public SceneTest {
protected:
    SurvivalReviveScene() {
        MakeBattleGround();
        battle = engine::Object::Create("battle")->Add<BattleControllerScript>();
        battle->gameMode = GameMode::cooperative;
        // The battle needs these frames to bring in the own pawn; its ps is read after them.
        RunFrames(2);
        own = battle->ps;
        auto made = engine::Instantiate(engine::LoadTemplate("player/player"), engine::Vec3{3, 0.1f, 0}, {});
        // View ids are the player's number times 1000 plus a count, so 2001 belongs to player 2.
        // That makes this pawn one that is played elsewhere, which the token and damage checks
        // depend on.
        made->Get<KelvorView>()->SetViewID(2001);  // of a player who is not in this room
        RunFrames(1);
        mate = made->Get<PlayerScript>();
        mode = engine::Object::Create("mode")->Add<Survival>();
        // The config is empty, so there are no waves or loot until a test fills it in.
        mode->config = std::make_shared<SurvivalConfigObj>();
    }

    /// The mate falls at `at`: the mode lays out his token.
    engine::Ref<SurvivalRespawnScript> Fall(engine::Vec3 at) {
        // The pawn is moved before the mode hears of the death, so that the token lies where he
        // fell. The death is reported to the mode directly, without any damage.
        mate->object()->SetPosition(at);
        mate->dead = true;
        mode->PlayerBecomeDead(*mate);
        std::vector<engine::Ref<engine::Object>> tokens = engine::FindTagged(GameTag::PlayerRIP);
        // Exactly one token may lie in the scene, so a test that lets the mate fall again must
        // first see the earlier token gone.
        EXPECT_EQ(tokens.size(), 1u);
        return tokens.empty() ? engine::Ref<SurvivalRespawnScript>() : tokens.front()->Get<SurvivalRespawnScript>();
    }

    engine::Ref<BattleControllerScript> battle;
    engine::Ref<PlayerScript> own, mate;
    engine::Ref<Survival> mode;
};

TEST_F(SurvivalReviveScene, AFallenMateComesBackAtHisTokenWhenTheOwnPlayerWalksIntoItAfterItsGrace) {
    RunSeconds(3.1);
    engine::Ref<SurvivalRespawnScript> token = Fall({5, 0.1f, 2});
    ASSERT_TRUE(token);
    EXPECT_TRUE(token->initialized);
    // The object is held apart from its script because the reference turns false once the object
    // is destroyed, which is how the test sees that the token went.
    engine::Ref<engine::Object> tokenObject = token->object();
    RunFrames(1);
    // Too early, and then by the fallen himself, played on another client: nothing happens.
    token->OnTriggerEnter(own->controller);
    token->OnTriggerEnter(mate->controller);
    RunFrames(1);
    ASSERT_TRUE(tokenObject);
    EXPECT_TRUE(mate->dead);
    // Together with the frames before, this takes the token past its grace of 3 seconds, so the
    // same touch that failed above now counts.
    RunSeconds(3.1);
    token->OnTriggerEnter(own->controller);
    RunFrames(2);
    EXPECT_FALSE(tokenObject);
    EXPECT_FALSE(mate->dead);
    EXPECT_NEAR(glm::length(mate->object()->position() - engine::Vec3{5, 0.1f, 2}), 0, 0.2f);
    // The rescue is counted once, and the count must still be 1 at the end, when the second token
    // goes without anyone having touched it.
    EXPECT_EQ(static_cast<int>(battle->bonusCounters.saves), 1);

    // A token whose player came back another way, or left, goes by itself.
    engine::Ref<engine::Object> second = Fall({-4, 0.1f, 0})->object();
    RunFrames(1);
    ASSERT_TRUE(second);
    mate->dead = false;
    RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(static_cast<int>(battle->bonusCounters.saves), 1);
}

TEST(SurvivalLootTest, TheEmptyPointsTakeWhatTheFullOnesLackWeaponsFirstThenHealthThenAmmunition) {
    using survival::kLootAmmo;
    using survival::kLootHealth;
    // The second value is empty by its kind 255 although it still carries the number 4: the kind
    // alone decides whether a point is empty.
    const FastInventar empty(InventarType::None, 0), streamedEmpty(255, 4), health(InventarType::Items, kLootHealth),
        ammo(InventarType::Items, kLootAmmo), rifle(InventarType::Weapons, 5);
    struct Case {
        const char* what;
        std::vector<FastInventar> held;
        int weapons, health, ammo;
        std::vector<std::pair<std::size_t, FastInventar>> drops;
    };
    const FastInventar weapon(InventarType::Weapons, 7);  // what the draw gives
    // The wanted numbers are totals for the map, and what already lies there is taken off first.
    // With 2 health and 1 ammunition wanted and one health pack lying there, the only empty point
    // gets the second pack and the ammunition finds no room.
    for (const Case& c : {
             Case{"a wave starts on bare points", {empty, empty, empty}, 2, 0, 0, {{0, weapon}, {1, weapon}}},
             Case{"a weapon still lies there", {rifle, empty, empty}, 2, 0, 0, {{1, weapon}}},
             Case{"a point that a new master learnt from the stream is empty",
                  {streamedEmpty, health},
                  0,
                  2,
                  1,
                  {{0, health}}},
             Case{"health before ammunition", {empty, empty, ammo}, 0, 1, 2, {{0, health}, {1, ammo}}},
             Case{"more wanted than points", {empty}, 3, 2, 2, {{0, weapon}}},
             Case{"all there already", {health, ammo, rifle}, 1, 1, 1, {}},
         }) {
        // The shuffle does nothing and the draw gives a fixed weapon, so the plan depends on the
        // table row alone and can be compared exactly.
        std::vector<survival::LootDrop> drops = survival::PlanLoot(
            c.held, c.weapons, c.health, c.ammo, [](std::vector<std::size_t>&) {}, [&] { return weapon.num; });
        std::vector<std::pair<std::size_t, FastInventar>> got;
        for (const survival::LootDrop& drop : drops) got.emplace_back(drop.point, drop.fi);
        EXPECT_EQ(got, c.drops) << c.what;
    }
    // The points are filled in the order the shuffle leaves them.
    std::vector<survival::LootDrop> shuffled = survival::PlanLoot(
        std::vector<FastInventar>{empty, empty, empty}, 1, 0, 0,
        [](std::vector<std::size_t>& points) { std::ranges::reverse(points); }, [] { return 2; });
    ASSERT_EQ(shuffled.size(), 1u);
    // Reversed, the empty points run 2, 1, 0, so the one weapon wanted goes to point 2.
    EXPECT_EQ(shuffled[0].point, 2u);
}

TEST(SurvivalLootTest, ALootWeaponIsOneThatAPlayerCarriesNeverAFillerTheBombOrAKnife) {
    auto row = [](int id, WeaponGroup group, bool hidden, bool made) {
        auto params = std::make_shared<WeaponParamsObj>();
        params->id = id;
        params->weaponGroup = group;
        params->hidden = hidden;
        if (made) params->go = engine::Object::Create("weapon");
        return params;
    };
    // Each row that must not be drawn fails for its own reason: hidden without a model, a melee
    // weapon, a missing row, and hidden although it has a model. The ids equal the places in the
    // table, as elsewhere in the game where a weapon's number is used as an index.
    std::vector<std::shared_ptr<WeaponParamsObj>> rows{
        row(0, WeaponGroup::Pistol, false, true),  row(1, WeaponGroup::Special, true, false),
        row(2, WeaponGroup::Melee, false, true),   nullptr,
        row(4, WeaponGroup::Assault, false, true), row(5, WeaponGroup::Special, true, true)};
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i) {
        // The draw is asked for a place among the rows that qualify, not in the whole table. Here
        // those are ids 0 and 4, so the draws 0, 1, 0, 1 give 0, 4, 0, 4.
        drawn.push_back(survival::RandomWeaponId(rows, [i](int count) {
            EXPECT_EQ(count, 2) << "only the pistol and the rifle are loot";
            return i % count;
        }));
    }
    EXPECT_EQ(drawn, (std::vector<int>{0, 4, 0, 4}));
    EXPECT_EQ(survival::RandomWeaponId({}, [](int) { return 0; }), 0);
}

/// The supplies of a survival battle beside the own pawn: the supply car and a loot point, with the profile that
/// names the car's items and the outline, and the battle's assets that hold the loot's models.
class SurvivalSuppliesScene : public SurvivalReviveScene {
protected:
    SurvivalSuppliesScene() {
        // Profile and assets are made before the car and the point, so that they are already there
        // when those two wake.
        engine::Instantiate(engine::LoadTemplate("services/profile"));
        engine::Instantiate(engine::LoadTemplate("world/battle_assets"));
        car = engine::Instantiate(engine::LoadTemplate("battle/ammo_car"), engine::Vec3{0, 0, 10}, {})->Get<AmmoCar>();
        point = engine::Instantiate(engine::LoadTemplate("battle/loot_point"), engine::Vec3{-6, 0.5f, 0}, {})
                    ->Get<RespLootPoint>();
        RunFrames(1);
    }

    // A slot is visible while it has something to give; using it hides its object. The number must
    // be 0 to 3, since a negative one would turn into a huge index.
    bool Shown(int slot) const { return car->respItems[static_cast<std::size_t>(slot)]->object()->activeSelf(); }

    engine::Ref<AmmoCar> car;
    engine::Ref<RespLootPoint> point;
};

TEST_F(SurvivalSuppliesScene, TheCarsSlotsHandOutTheirSuppliesAndComeBackTheMinesOnlyWithTheNextWave) {
    ASSERT_EQ(car->respItems.size(), 4u);
    using Kind = ItemProxy::RespItemType;
    // A slot's place in the list doubles as its type, and calls between clients name slots by that
    // number, so the template must keep them in this order.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(car->respItems[static_cast<std::size_t>(i)]->type, static_cast<Kind>(i));
        EXPECT_EQ(car->respItems[static_cast<std::size_t>(i)]->car.get(), car.get());
    }
    own->health = 10;
    car->respItems[0]->Activate(engine::Ref<engine::Component>(own.get()));
    EXPECT_EQ(own->health, own->maxHealth());
    EXPECT_FALSE(Shown(0));
    // A used slot gives nothing more until it is back.
    own->health = 10;
    car->ActivateSlot(*car->respItems[0], *own);
    EXPECT_EQ(own->health, 10);

    // The counts are compared with those from before, as the pawn may carry some of these items
    // from the start.
    int grenades = own->itemCnt(6), mines = own->itemCnt(110), landMines = own->itemCnt(109);
    car->ActivateSlot(*car->respItems[2], *own);
    car->ActivateSlot(*car->respItems[3], *own);
    RunFrames(1);
    EXPECT_GT(own->itemCnt(6), grenades);
    EXPECT_GT(own->itemCnt(110), mines);
    EXPECT_GT(own->itemCnt(109), landMines);

    // Numbers from a peer that name no slot change nothing.
    for (int index : {-1, 4, 1000}) car->_ActivateSlot(index, {});
    // Slot 1 is the one slot not used so far, so it would show if a stray number had hidden
    // anything.
    EXPECT_TRUE(Shown(1));

    // A used slot returns after about 30 seconds: at 29 it is still away, at 31 it is back.
    RunSeconds(29);
    EXPECT_FALSE(Shown(0));
    RunSeconds(2);
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(3)) << "a mine slot waits for the next wave";
    car->RestoreMine();
    EXPECT_TRUE(Shown(3));
}

TEST_F(SurvivalSuppliesScene, AsAWaveStartsTheMasterPutsWeaponsOutAndTheMineSlotsComeBackAndHealthFollowsLater) {
    mode->config->respWeaponsCount = 1;
    mode->config->respHealthCount = 1;
    mode->config->waves = {{{{"monsters/zombie", 1}}, 0}};
    // The mine slot is used up before the game begins, so its being visible later can come only
    // from the start of the wave.
    car->_ActivateSlot(3, {});
    mode->BeginGame();
    TakeErrors();  // the own pawn of the fixture is there already
    // This covers the countdown of one second and leaves half a second of the wave.
    RunSeconds(1.5);
    ASSERT_EQ(mode->state(), Survival::State::wave);
    EXPECT_TRUE(Shown(3));
    // There is one point for one weapon and one health pack, so the weapon takes it and the pack
    // has to wait.
    ASSERT_EQ(point->fi().type, InventarType::Weapons);
    std::shared_ptr<WeaponParamsObj> row = Velk::IS->weaponParams[static_cast<std::size_t>(point->fi().num)];
    EXPECT_FALSE(row->hidden);
    EXPECT_NE(row->weaponGroup, WeaponGroup::Melee);
    // Once it is taken, the wave's health pack comes with the next restocking, half a minute after the first.
    point->Pickup(*own);
    // Some 21.5 seconds after the beginning the point is still bare; the next 11 bring the time to
    // 32.5, past the restocking due at about 31.
    RunSeconds(20);
    EXPECT_TRUE(survival::IsEmptyLoot(point->fi()));
    RunSeconds(11);
    EXPECT_EQ(point->fi(), FastInventar(InventarType::Items, survival::kLootHealth));
}

TEST_F(SurvivalSuppliesScene, ALootPointShowsWhatItHoldsOutlinedAndThePlayerWhoPicksItUpGetsIt) {
    ASSERT_TRUE(point);
    // Points enter themselves in a static list, and one must be found there for the mode to fill
    // it.
    EXPECT_TRUE(std::ranges::find(RespLootPoint::loots(), point) != RespLootPoint::loots().end());
    EXPECT_FALSE(point->canPickup(*own));

    constexpr int kCarbine = 18;
    point->DropFI(FastInventar(InventarType::Weapons, kCarbine));
    ASSERT_TRUE(point->lootGO());
    // The model gets a body of its own so that it can fall from the point, which hangs half a
    // metre above the floor.
    EXPECT_TRUE(point->lootGO()->Get<engine::RigidBody>());
    // It falls onto the floor below the point and rests there, outlined in every part.
    RunSeconds(2);
    std::vector<engine::Ref<engine::MeshRenderer>> parts =
        point->lootGO()->GetAllInChildren<engine::MeshRenderer>(engine::Search::All);
    ASSERT_FALSE(parts.empty());
    for (const auto& part : parts) {
        // The outline's material is told by its paint property, and every material of every part
        // must have it, inactive parts included.
        for (const auto& material : part->sharedMaterials())
            EXPECT_TRUE(material->Has("paint")) << part->object()->name();
    }
    EXPECT_NEAR(point->lootGO()->position().y, 0, 0.5f);
    EXPECT_TRUE(point->canPickup(*own));
    point->Pickup(*own);
    RunFrames(1);
    EXPECT_EQ(own->currentWeapon, kCarbine);
    EXPECT_FALSE(point->lootGO());
    EXPECT_FALSE(point->canPickup(*own));

    point->DropFI(FastInventar(InventarType::Items, survival::kLootHealth));
    ASSERT_TRUE(point->lootGO());
    own->health = 5;
    point->Pickup(*own);
    // The pack adds 100 to the 5 that were left, but never lifts the pawn above his maximum.
    EXPECT_EQ(own->health, std::min(105, own->maxHealth()));
}

TEST_F(SurvivalSuppliesScene, ALootPointFollowsItsStreamAndShowsNothingForANumberThatNamesNothing) {
    // Plays a message from the client that simulates the point: first the kind, then the number.
    auto read = [&](engine::Value kind, engine::Value number) {
        KelvorStream stream(false, engine::Array{std::move(kind), std::move(number)});
        point->OnKelvorSerializeView(stream, {});
    };
    KelvorStream written(true);
    point->OnKelvorSerializeView(written, {});
    // An empty point still writes both values, kind 255 and number 0, in exactly these integer
    // widths, so that the reader finds two values each time.
    EXPECT_EQ(written.ToArray(), (engine::Array{engine::Value(std::uint8_t{255}), engine::Value(std::int16_t{0})}));

    read(std::uint8_t{3}, std::int16_t{survival::kLootAmmo});
    EXPECT_TRUE(point->lootGO());
    EXPECT_TRUE(point->canPickup(*own));
    // The number still names ammunition, but the kind 255 empties the point and its model goes.
    read(std::uint8_t{255}, std::int16_t{survival::kLootAmmo});
    EXPECT_FALSE(point->lootGO()) << "the point was emptied where it is simulated";
    EXPECT_FALSE(point->canPickup(*own));
    // These lie below and beyond the weapon table, up to the largest number that 16 bits with a
    // sign can hold. The point must show no model, and picking it up must leave the weapon in
    // hand.
    for (int number : {-3, 9999, 32767}) {
        read(std::uint8_t{4}, static_cast<std::int16_t>(number));
        EXPECT_FALSE(point->lootGO()) << number;
        int before = own->currentWeapon;
        point->Pickup(*own);
        EXPECT_EQ(own->currentWeapon, before) << number;
    }
    // A valid number after the bad ones shows a model again, so they leave the point in working
    // order.
    read(std::uint8_t{4}, std::int16_t{5});
    EXPECT_TRUE(point->lootGO());
}

TEST_F(SurvivalReviveScene, AMonsterShownHereStrikesOnlyWithinItsReachWhileItsSpitAndBlastHitFromAfar) {
    engine::Ref<ZombieScript> zombie = engine::Object::Create("zombie")->Add<ZombieScript>();
    RunFrames(1);
    zombie->distToHit = 1.5f;
    zombie->runSpeed = 4;  // a reach of 2.5 with its run
    auto melee = static_cast<std::int16_t>(WeaponType::Melee), blast = static_cast<std::int16_t>(WeaponType::Grenade);
    struct Case {
        int type;
        float away;
        std::int16_t weaponType;
        bool counts;
    };
    // Against a reach of 2.5, a blow from 2.4 counts and one from 2.6 does not. At 12 the blast
    // counts by its weapon type, and the monster of type 0 counts even with a melee hit, because
    // its kind strikes from afar.
    for (const Case& c : {Case{1, 2.4f, melee, true}, Case{1, 2.6f, melee, false}, Case{1, 12, blast, true},
                          Case{0, 12, melee, true}}) {
        zombie->type = c.type;
        zombie->object()->SetPosition(own->object()->position() + engine::Vec3{c.away, 0, 0});
        EXPECT_EQ(own->ValidatePVEDamage(zombie.get(), c.weaponType), c.counts)
            << "a monster of type " << c.type << " " << c.away << " away";
    }
    // The reach applies to monsters: an attacker that is a player, or none at all, passes this
    // check.
    EXPECT_TRUE(own->ValidatePVEDamage(own.get(), melee));
    EXPECT_TRUE(own->ValidatePVEDamage(nullptr, melee));
}

TEST_F(SurvivalReviveScene, APlayersAutoCannonNeverHurtsAPlayerInACooperativeBattle) {
    RunSeconds(5);  // past the spawn protection
    // Sends one hit of 10 and returns the health it cost, read a frame later.
    auto hit = [&](WeaponType kind) {
        auto dm = std::make_shared<DamageMessage>();
        dm->damage = 10;
        dm->team = 99;
        dm->SetWeaponType(kind);
        int before = own->health;
        own->ApplyDamage(dm);
        RunFrames(1);
        return before - own->health;
    };
    EXPECT_EQ(hit(WeaponType::AutoCanon), 0);
    // The same message with another weapon type does hurt, which shows that the 0 above comes from
    // the cannon's type and not from protection that still holds.
    EXPECT_GT(hit(WeaponType::Generic), 0) << "the world's own damage still counts";
}

}  // namespace
}  // namespace velk
