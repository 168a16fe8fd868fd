/*
 * Checks who sets off a mine or trap, how damage fades with distance and what cuts wire, all as
 * plain functions of their arguments, without a scene or a clock. The touch cases put the same
 * facts to the mine's rule and the trap's rule side by side, so their differences show in one row.
 */
#include "game/weapons/placed/trap_rules.h"

#include <gtest/gtest.h>

#include "game/battle/battle_controller_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {
namespace {

constexpr TrapOwner kOwner{.onlineId = 1, .team = 0};

struct TouchCase {
    const char* what;
    GameMode mode;
    // Empty while the owner is unknown; then neither item may go off, whoever touches it.
    std::optional<TrapOwner> owner;
    TrapToucher toucher;
    bool mine;  // a land mine goes off
    bool trap;  // a bear trap springs
};

TEST(TrapRulesTest, WhoSetsOffAMineOrATrap) {
    const TouchCase cases[] = {
        {"deathmatch, the owner", GameMode::shooter, kOwner, {.onlineId = 1, .team = 0}, false, true},
        {"deathmatch, another player", GameMode::shooter, kOwner, {.onlineId = 2, .team = 0}, true, true},
        {"teams, a team mate", GameMode::teams, kOwner, {.onlineId = 2, .team = 0}, false, false},
        {"teams, the owner", GameMode::teams, kOwner, {.onlineId = 1, .team = 0}, false, false},
        {"teams, an enemy", GameMode::teams, kOwner, {.onlineId = 3, .team = 1}, true, true},
        {"cooperative, a player", GameMode::cooperative, kOwner, {.onlineId = 2, .team = 0}, false, false},
        {"cooperative, a monster", GameMode::cooperative, kOwner, {.player = false, .onlineId = -7}, true, true},
        {"teams, an enemy ghost", GameMode::teams, kOwner, {.onlineId = 3, .team = 1, .ghost = true}, false, true},
        {"teams, owner not found yet", GameMode::teams, std::nullopt, {.onlineId = 3, .team = 1}, false, false},
        {"deathmatch, owner not found yet", GameMode::shooter, std::nullopt, {.onlineId = 2}, false, false},
    };
    // The rules part in two rows: a trap takes its owner in a deathmatch and a ghost enemy in
    // teams, while a mine lets both pass.
    for (const TouchCase& c : cases) {
        EXPECT_EQ(MineSetsOff(c.mode, c.owner, c.toucher), c.mine) << c.what;
        EXPECT_EQ(TrapSprings(c.mode, c.owner, c.toucher), c.trap) << c.what;
    }
}

TEST(TrapRulesTest, AMineHitsInFullToFourFifthsOfItsRadiusAndATrapFadesFromItsMiddle) {
    struct {
        float d, mine, trap;
    } const cases[] = {
        {0, 1, 1}, {1, 1, 0.5f}, {2, 1, 0}, {3.2f, 1, 0}, {3.3f, 0.175f, 0}, {4, 0, 0}, {9, 0, 0},
    };
    // With radius 4 the mine's share is whole up to 3.2, then falls at once to the straight fade:
    // 1 - 3.3 / 4 = 0.175. The trap with radius 2 fades from the start, so 1 unit gives 1 - 1 / 2
    // = 0.5.
    for (const auto& c : cases) {
        EXPECT_NEAR(MineBlastShare(c.d, 4), c.mine, 1e-5) << c.d;
        EXPECT_NEAR(TrapBlastShare(c.d, 2), c.trap, 1e-5) << c.d;
    }
}

TEST(TrapRulesTest, OnlyGrenadesMinesAndMeleeCutWire) {
    auto type = [](WeaponType kind) { return static_cast<int>(kind); };
    EXPECT_TRUE(WireTakesDamage(type(WeaponType::Grenade), std::nullopt));
    EXPECT_TRUE(WireTakesDamage(type(WeaponType::LandMine), std::nullopt));
    // Melee is recognised by its group, not by its number; an absent group leaves the number alone
    // to decide.
    EXPECT_TRUE(WireTakesDamage(16, WeaponGroup::Melee));
    EXPECT_FALSE(WireTakesDamage(5, WeaponGroup::Assault));
    EXPECT_FALSE(WireTakesDamage(type(WeaponType::Molotov), std::nullopt));
    EXPECT_FALSE(WireTakesDamage(type(WeaponType::AutoCanon), std::nullopt));
    EXPECT_FALSE(WireTakesDamage(70, std::nullopt));  // no such row
}

}  // namespace
}  // namespace velk
