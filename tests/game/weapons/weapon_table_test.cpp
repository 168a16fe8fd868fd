/*
 * Tests the weapon content together with the code that reads it. Some tests load the shared weapon
 * table, prepare it and hold its rows to rules the game depends on, while others build rows by
 * hand to reach broken or rare cases. Loaded assets are shared between callers, so a row is cloned
 * before it is changed. TakeErrors empties the log, so each count covers only what was logged
 * since the last call.
 */
#include "game/weapons/weapon_table.h"

#include <cmath>

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/assets/content_check.h"
#include "engine/base/files.h"
#include "game/battle/modes/mode_rules.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/weapon_variants.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using WeaponTableTest = SceneTest;

// Gives null when the asset does not load, so callers assert on it first. Prepare fills current
// values such as DeltaShot from the first level of their arrays and has to run before those are
// read.
std::shared_ptr<WeaponTable> GameTable() {
    std::shared_ptr<WeaponTable> table = engine::LoadAsset<WeaponTable>("weapons/table");
    if (table) table->Prepare();
    return table;
}

TEST_F(WeaponTableTest, EveryRowLoadsFromContentAtItsFixedNumber) {
    std::shared_ptr<WeaponTable> table = GameTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows.size(), 62u);
    for (int id = 0; id < 61; ++id) {
        SCOPED_TRACE(id);
        std::shared_ptr<WeaponParamsObj> row = table->Find(id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->id, id);
        // Rows 21 to 59 are hidden placeholders that keep row 60 at its number. The comparison
        // below works both ways, so a real row may not be Special either.
        bool filler = id >= 21 && id < 60;
        EXPECT_EQ(filler, row->weaponGroup == WeaponGroup::Special);
        if (filler) EXPECT_TRUE(row->hidden);
        if (!filler) EXPECT_FALSE(row->desc.empty());
    }
    EXPECT_EQ(table->Find(0)->weaponGroup, WeaponGroup::Pistol);
    EXPECT_EQ(table->Find(5)->weaponGroup, WeaponGroup::Assault);
    EXPECT_EQ(table->Find(16)->weaponGroup, WeaponGroup::Melee);
    EXPECT_TRUE(table->Find(13)->sniper);
    EXPECT_TRUE(table->Find(4)->PhasedReload);
    // The first levels are taken when the table is prepared.
    EXPECT_FLOAT_EQ(table->Find(5)->DeltaShot, 0.1f);
    EXPECT_FLOAT_EQ(table->Find(5)->Accuracy, 1.5f);
    EXPECT_EQ(table->Find(5)->initialAmount, 90);

    auto burst = std::dynamic_pointer_cast<BurstWeaponParamsObj>(table->Find(2));
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->numBurstShots, 3);
    EXPECT_FLOAT_EQ(burst->DeltaShotArrayMod(4), burst->deltaBurstShot);
    EXPECT_FLOAT_EQ(table->Find(5)->DeltaShotArrayMod(0), 0.1f);
}

TEST_F(WeaponTableTest, NumbersOutsideTheTableAreLoggedAndFindNothing) {
    std::shared_ptr<WeaponTable> table = GameTable();
    ASSERT_TRUE(table);
    for (int id : {-1, 62, 255, 300}) {
        EXPECT_FALSE(table->Find(id));
        EXPECT_EQ(TakeErrors().size(), 1u);
    }
    // An index past the array gives 0 and one error instead of a read out of range.
    EXPECT_FLOAT_EQ(table->Find(5)->DeltaShotArrayMod(3), 0);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(WeaponTableTest, ARowOutOfPlaceIsReported) {
    WeaponTable table;
    table.rows = {std::make_shared<WeaponParamsObj>(), std::make_shared<WeaponParamsObj>(), nullptr};
    table.rows[0]->AccuracyArray = {0.7f};
    table.rows[0]->DeltaShotArray = {0.3f};
    table.rows[0]->initialAmountArray = {12};
    table.rows[0]->currentDamageIndex = 2;
    table.rows[1]->id = 4;
    // The two errors are row 1 carrying id 4 and row 2 being null. Prepare returns false but still
    // handles row 0, copying its first levels and setting currentDamageIndex from 2 back to 0.
    EXPECT_FALSE(table.Prepare());
    EXPECT_EQ(TakeErrors().size(), 2u);
    EXPECT_FLOAT_EQ(table.rows[0]->Accuracy, 0.7f);
    EXPECT_FLOAT_EQ(table.rows[0]->DeltaShot, 0.3f);
    EXPECT_EQ(table.rows[0]->initialAmount, 12);
    EXPECT_EQ(table.rows[0]->currentDamageIndex, 0);
    EXPECT_FALSE(table.Find(2));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(WeaponTableTest, AClonedRowChangesWithoutTouchingTheSharedOne) {
    std::shared_ptr<WeaponParamsObj> shared = engine::LoadAsset<WeaponParamsObj>("weapons/burst_rifle");
    ASSERT_TRUE(shared && !shared->Damage.empty());
    float damage = shared->Damage[0];
    std::shared_ptr<WeaponParamsObj> copy = engine::CloneAsset(*shared);
    auto burst = std::dynamic_pointer_cast<BurstWeaponParamsObj>(copy);
    ASSERT_TRUE(burst);
    burst->Damage[0] = 1;
    burst->numBurstShots = 5;
    burst->recoil.x = 9;
    auto again =
        std::dynamic_pointer_cast<BurstWeaponParamsObj>(engine::LoadAsset<WeaponParamsObj>("weapons/burst_rifle"));
    // The second load gives the same object, so the checks below look at the shared row itself.
    // Had the clone shared its Damage vector, the 1 written above would show here.
    ASSERT_EQ(again, std::dynamic_pointer_cast<BurstWeaponParamsObj>(shared));
    EXPECT_FLOAT_EQ(again->Damage[0], damage);
    EXPECT_EQ(again->numBurstShots, 3);
    EXPECT_FLOAT_EQ(again->recoil.x, 0.3f);
}

// The pawn that the balance is made for has 100 health and no armour.
constexpr int kHealth = 100;

TEST_F(WeaponTableTest, ContentKeepsTheRulesPlayable) {
    std::shared_ptr<WeaponTable> table = GameTable();
    ASSERT_TRUE(table);
    int rifles = 0;
    for (const auto& row : table->rows) {
        SCOPED_TRACE(row->id);
        // The spread offset never shrinks, so any growth ends at its cap.
        EXPECT_EQ(row->AccuracyOffset, 0);
        if (row->weaponGroup == WeaponGroup::Melee) {
            EXPECT_LE(row->UsingBullets, 0);
            EXPECT_EQ(row->clipSize, std::vector<int>{1});
            EXPECT_EQ(row->bulletGroup, BulletGroup::None);
        }
        if (row->hidden) continue;
        ASSERT_FALSE(row->Damage.empty());
        int damage = static_cast<std::int16_t>(row->Damage[0]);
        ASSERT_GT(damage, 0);
        if (row->weaponGroup == WeaponGroup::Assault) {
            // This is a division rounded up: damage 24 gives 123 / 24 = 5 hits and damage 25 gives
            // 124 / 25 = 4. Whole damages from 20 to 33 pass, while 19 takes 6 hits and 34 only 3.
            int hits = (kHealth + damage - 1) / damage;
            EXPECT_TRUE(hits == 4 || hits == 5) << hits << " body hits";
            ++rifles;
        }
        if (row->UsingBullets > 0) EXPECT_FALSE(row->clipSize.empty());
        // A held automatic climbs by its kick with every round and gives nothing back until the button is let go.
        constexpr float kAutomatic = 0.2f, kMostAutomaticKick = 1;  // seconds between shots, degrees of pitch
        if (row->UsingBullets > 0 && !row->DeltaShotArray.empty() && row->DeltaShotArray[0] < kAutomatic) {
            EXPECT_LT(row->recoil.y, kMostAutomaticKick) << row->title;
        }
        if (row->weaponGroup == WeaponGroup::Melee) EXPECT_EQ(row->recoil, engine::Vec3(0)) << row->title;
    }
    // Keeps the hit rule from passing merely because no visible rifle was left to check.
    EXPECT_GE(rifles, 3);
}

TEST_F(WeaponTableTest, TheContentCheckRefusesAMeleeRowWithoutReach) {
    engine::TemporaryFolder folder;
    const std::string head = "type: WeaponParamsObj\nid: 0\ntitle: test\n";
    engine::WriteFile(folder.path() / "weapons/test_unset.yaml", head + "weaponGroup: melee\nDistance: 2\n");
    engine::WriteFile(folder.path() / "weapons/test_zero.yaml", head + "weaponGroup: melee\nfatalDistance: 0\n");
    engine::WriteFile(folder.path() / "weapons/test_reach.yaml", head + "weaponGroup: melee\nfatalDistance: 1.5\n");
    engine::WriteFile(folder.path() / "weapons/test_pistol.yaml", head + "weaponGroup: pistol\n");
    engine::Subscription including = engine::IncludeContentFolder(folder.path());

    engine::CheckAllContent();
    // Exactly two errors may appear. Distance does not stand in for a missing fatalDistance, and 0
    // counts as no reach, while a reach of 1.5 and a pistol without any both pass.
    EXPECT_THAT(TakeErrors(), testing::UnorderedElementsAre(testing::HasSubstr("weapons/test_unset.yaml:4: a melee"),
                                                            testing::HasSubstr("weapons/test_zero.yaml:4: a melee")));
}

TEST_F(WeaponTableTest, TheBotsLadderLeavesOutTheGuidedMissileAlone) {
    std::shared_ptr<WeaponTable> table = GameTable();
    ASSERT_TRUE(table);
    constexpr int kGuidedRocket = 7;
    for (const auto& row : table->rows) EXPECT_EQ(FiredByBots(*row), row->id != kGuidedRocket) << row->id;
    // The two assault places come first, so index 2 is the tactical place, where the guided rocket
    // can turn up.
    std::vector<modes::LadderStage> stages{{WeaponGroup::Assault, 2}, {WeaponGroup::Tactical, 1}};
    bool drawn = false;
    for (std::uint32_t code = 0; code < 32; ++code) {
        SCOPED_TRACE(code);
        std::vector<FastInventar> players = modes::BuildGunGameLadder(stages, table->rows, code, 16);
        std::vector<FastInventar> bots = modes::BuildGunGameLadder(stages, modes::BotWeapons(table->rows), code, 16);
        ASSERT_EQ(bots.size(), players.size());
        // Both ladders are built from the same code, so leaving the rocket out may not change the
        // first assault draw.
        EXPECT_EQ(bots[0], players[0]);
        EXPECT_NE(bots[2].num, kGuidedRocket);
        drawn = drawn || players[2].num == kGuidedRocket;
    }
    // Unless some player ladder holds the rocket, its absence from the bots' ladders would prove
    // nothing.
    EXPECT_TRUE(drawn) << "no room's ladder draws the guided rocket";
}

TEST_F(WeaponTableTest, LastModsTakeTheFirstOfTheHighestLevel) {
    WeaponParamsObj row;
    EXPECT_FALSE(row.HasMods());
    // The second value is the price and the last one the level needed. Level 5 occurs twice, and
    // the first of the two, at price 30, wins.
    row.upgrades = {
        {nullptr, 10, 0, 0}, {nullptr, 20, 0, 3}, {nullptr, 30, 0, 5}, {nullptr, 40, 0, 5}, {nullptr, 50, 0, 2}};
    EXPECT_TRUE(row.HasMods());
    EXPECT_EQ(row.LastMod().price, 30);
    // The argument is one below the highest level allowed: 3 admits levels up to 4, of which 3 is
    // the highest present, and 4 admits the entries at level 5.
    EXPECT_EQ(row.LastUnlockedMod(3).price, 20);  // up to level 4
    EXPECT_EQ(row.LastUnlockedMod(4).price, 30);
    // Only the entry at level 0 lies within level 1, and it does not count as a mod, so a blank
    // entry comes back instead of the price 10.
    EXPECT_EQ(row.LastUnlockedMod(0).price, 0);
    EXPECT_EQ(row.LastUnlockedMod(0).needLvl, 0);
    row.upgrades = {{nullptr, 10, 0, 0}};
    EXPECT_FALSE(row.HasMods());
    EXPECT_EQ(row.LastMod().price, 0);
    row.needLevel = 7;
    EXPECT_EQ(row.NeedLevel(false), 7);
    EXPECT_EQ(row.NeedLevel(true), 0);
}

TEST_F(WeaponTableTest, ADamageRecordClonesWithoutItsHitPoint) {
    engine::Ref<engine::Object> shooter = engine::Object::Create("shooter");
    engine::Ref<engine::Object> bone = engine::Object::Create("head");
    DamageMessage record;
    EXPECT_EQ(record.team, -1);
    record.attacker = shooter;
    record.damage = 40;
    record.id_killer = 1001;
    record.SetWeaponType(WeaponType::Grenade);
    record.team = 2;
    record.damagePos = {1, 2, 3};
    record.damageDir = {0, 0, 1};
    record.tr = bone;
    record.dist = 7;
    // The clone keeps who did the damage, how much, with what and for which team, but its
    // position, direction, bone and distance start out blank. Code that needs a hit point on the
    // copy has to set it again.
    std::shared_ptr<DamageMessage> copy = record.Clone();
    EXPECT_EQ(copy->attacker, shooter);
    EXPECT_EQ(copy->damage, 40);
    EXPECT_EQ(copy->id_killer, 1001);
    EXPECT_EQ(copy->weaponType, -3);
    EXPECT_EQ(copy->team, 2);
    EXPECT_EQ(copy->damagePos, engine::Vec3(0));
    EXPECT_EQ(copy->damageDir, engine::Vec3(0));
    EXPECT_FALSE(copy->tr);
    EXPECT_EQ(copy->dist, 0);
}

}  // namespace
}  // namespace velk
