/*
 * Covers a weapon's progress from the experience curve up to what the player may do with the
 * weapon. WeaponExp turns experience into levels and back, ItemUnlock fills it from the backend's
 * keys, and WeaponRang decides from the player's level, ownership and unlocks whether a weapon is
 * locked. Spending cards or money follows one pattern: the backend's answer is applied to the
 * profile, and a refusal leaves the profile as it was.
 */
#include "game/progression/weapon_exp.h"

#include <functional>

#include "engine/base/json.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/progression/weapon_progress.h"
#include "game/weapons/weapon_params_obj.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

TEST(WeaponExpTest, TheCurveAndItsLevels) {
    WeaponExp store;
    // Levels below zero cost nothing. The first five take 500 each, and later steps grow, the
    // sixth taking 550. Level 51 lies above the highest level but still has a value, which gives
    // the fraction at level 50 something to be measured against.
    for (auto [level, exp] : {std::pair{-3, 0},
                              {1, 500},
                              {5, 2500},
                              {6, 3050},
                              {15, 12500},
                              {16, 14250},
                              {25, 52500},
                              {26, 59550},
                              {50, 558750},
                              {51, 593300}}) {
        EXPECT_EQ(store.GetExp(level), exp) << level;
    }
    // A level is reached at exactly its threshold, one point less is the level below, and
    // experience beyond the curve stays at 50.
    for (auto [exp, level] : {std::pair{-10, 0}, {2499, 4}, {2500, 5}, {558749, 49}, {558750, 50}, {9'000'000, 50}}) {
        EXPECT_EQ(store.GetLevel(exp), level) << exp;
    }
    // Past the top the fraction keeps growing.
    EXPECT_GT(store.GetExpToLevelUpAlpha(50, 600000), 1.f);
    // The step from level 5 to 6 is 3050 - 2500 = 550, so 275 is half of it.
    EXPECT_FLOAT_EQ(store.GetExpToLevelUpAlpha(5, 2500 + 275), 0.5f);
    // The level count caps the result: 5000 would pass level 6, but with no levels it gives 0.
    store.weaponLevelCount = 0;
    EXPECT_EQ(store.GetLevel(5000), 0);
}

TEST(WeaponExpTest, UnlockKeysSetEachWeaponsExperience) {
    WeaponExp store;
    store.Init(20);
    std::optional<engine::Value> unl =
        engine::ParseJson(R"({"Lw12": 40, "Lw12_3": "150.7", "lw5": 9, "Xw5": 9, "Lw7": "many", "Lw3": 8})");
    ASSERT_TRUE(unl);
    // Weapon 12 ends at 150: the key with the suffix counts for it as well, and the fraction of
    // "150.7" is dropped. Keys with another prefix or a lower-case l are ignored, and a value that
    // is no number leaves 0.
    data::ItemUnlock::Parse(*unl, store);
    EXPECT_EQ(store.GetWeaponExp(12), 150);
    EXPECT_EQ(store.GetWeaponExp(5), 0);
    EXPECT_EQ(store.GetWeaponExp(7), 0);
    EXPECT_EQ(store.GetWeaponExp(3), 8);
    // An index below zero must be harmless, and a negative amount subtracts: 8 - 2 = 6.
    store.AddExp(-1, 100);
    store.AddExp(3, -2);
    EXPECT_EQ(store.GetWeaponExp(3), 6);
}

class WeaponProgressTest : public SceneTest {
protected:
    WeaponProgressTest() {
        app = engine::Object::Create("app");
        catalogue = app->Add<InventoryScript>();
        catalogue->weaponParams.resize(3);
        // Resizing leaves null pointers, so the rows must be created before a level is written
        // into them.
        for (auto& row : catalogue->weaponParams) row = std::make_shared<WeaponParamsObj>();
        catalogue->weaponParams[1]->needLevel = 10;
        catalogue->weaponParams[2]->needLevel = 11;
        profile = app->Add<GameParamsScript>();
        profile->Init();
        // The index counts from zero, so 9 is level 10: enough for weapon 1, one short for weapon
        // 2.
        profile->playerLevelIndex = 9;
    }

    engine::Ref<engine::Object> app;
    engine::Ref<InventoryScript> catalogue;
    engine::Ref<GameParamsScript> profile;
};

TEST_F(WeaponProgressTest, LevelLocksAWeaponUntilOwned) {
    EXPECT_FALSE(data::WeaponRang::needUnlock(1));
    EXPECT_TRUE(data::WeaponRang::needUnlock(2));
    // An entry in the expiry table makes the weapon owned and lifts the lock, but the level is
    // still too low, so needParamsUpgrade stays true.
    profile->inventarWeaponsExpireTime[2] = 1;
    EXPECT_FALSE(data::WeaponRang::needUnlock(2));
    EXPECT_TRUE(data::WeaponRang::needParamsUpgrade(2));
}

// The dialog offers to spend cards only where the backend takes them: on a weapon that the player owns or may carry,
// below its top level.
TEST_F(WeaponProgressTest, CardsGoOnlyOnAWeaponThePlayerMayCarryBelowItsTop) {
    for (auto& row : catalogue->weaponParams) row->weaponGroup = WeaponGroup::Assault;
    profile->weaponExp.Init(3);
    engine::Ref<WeaponLvlupDialog> dialog = engine::Object::Create("dialog_weaponlvlup")->Add<WeaponLvlupDialog>();
    const WeaponExp& store = profile->weaponExp;
    const struct {
        const char* what;
        int weapon;
        std::function<void()> setUp;
        bool takes;
    } cases[] = {
        {"a gun of the player's level", 1, [] {}, true},
        {"a gun above his level", 2, [] {}, false},
        {"the same gun owned", 2, [this] { profile->SetWeaponOwned(2); }, true},
        {"a gun one short of its top", 1, [&] { profile->weaponExp.SetWeaponExp(1, store.GetExp(50) - 1); }, true},
        {"a gun at its top", 1, [&] { profile->weaponExp.SetWeaponExp(1, store.GetExp(50)); }, false},
        {"no weapon", -1, [] {}, false},
    };
    // The cases share one profile and their changes add up, so their order matters: weapon 2 has
    // to be tried before the row that makes it owned. Each change is made before Bind shows the
    // weapon.
    for (const auto& c : cases) {
        c.setUp();
        dialog->Bind(c.weapon);
        EXPECT_EQ(dialog->WeaponTakesCards(), c.takes) << c.what;
    }
}

TEST_F(WeaponProgressTest, ExperienceCardsReplaceTheWeaponsExperienceUnlessRefused) {
    std::vector<data::ExpCardUse> cards{{3, 2, 100}, {4, 0, 500}, {7, 1, 1000}};
    // Each use holds the card, the number spent and its experience. Card 4 has a count of 0 and is
    // left out of the text.
    EXPECT_EQ(data::WeaponExpCards::UsedCardsText(cards), "i3;2;i7;1");
    // With no card actually spent there is nothing to send.
    EXPECT_FALSE(data::WeaponExpCards::Send(1, {{3, 0, 100}}));
    profile->inventarItems[3] = 5;
    profile->inventarItems[7] = 1;
    profile->weaponExp.SetWeaponExp(1, 20000);
    // A refusal changes nothing and logs no error, or the first round of the loop below would find
    // two.
    data::WeaponExpCards::Apply(1, cards, "0");
    EXPECT_EQ(profile->weaponExp.GetWeaponExp(1), 20000);
    EXPECT_EQ(profile->inventarItems[3], 5);
    // The whole answer has to be a number that is not negative: "12x" is refused despite its
    // leading digits, and so is "-40".
    for (const char* bad : {"error", "<html>", "12x", "-40", ""}) {
        data::WeaponExpCards::Apply(1, cards, bad);
        EXPECT_EQ(profile->weaponExp.GetWeaponExp(1), 20000) << bad;
        EXPECT_EQ(profile->inventarItems[3], 5) << bad;
        EXPECT_EQ(TakeErrors().size(), 1u) << bad;
    }
    // The answer is the new total, not an amount to add, so experience can even fall from 20000 to
    // 12500. The cards spent are taken off at the same time: 5 - 2 = 3 and 1 - 1 = 0.
    data::WeaponExpCards::Apply(1, cards, "12500");
    EXPECT_EQ(profile->weaponExp.GetWeaponExp(1), 12500);
    EXPECT_EQ(profile->inventarItems[3], 3);
    EXPECT_EQ(profile->inventarItems[7], 0);
}

TEST_F(WeaponProgressTest, ALevelUnlockPaysOnlyWhenTheBackendAgrees) {
    profile->playerMoney = 1500;
    EXPECT_FALSE(data::LevelUnlock::Apply("0", 1200));
    EXPECT_EQ(profile->playerMoney, 1500);
    EXPECT_TRUE(data::WeaponRang::needUnlock(2));
    // No code is passed here, so the answer itself has to name the weapon: Uw2 opens it, Lw2 sets
    // its experience, and Uw1 with 0 opens nothing. The price leaves 1500 - 1200 = 300.
    EXPECT_TRUE(data::LevelUnlock::Apply(R"({"Lw2": 700, "Uw2": 1, "Uw1": 0})", 1200));
    EXPECT_EQ(profile->playerMoney, 300);
    EXPECT_EQ(profile->weaponExp.GetWeaponExp(2), 700);
    // Weapon 2 is open now: sold, carried and shown as if the level were reached.
    EXPECT_FALSE(data::WeaponRang::needUnlock(2));
    EXPECT_FALSE(data::WeaponRang::needParamsUpgrade(2));
    EXPECT_TRUE(catalogue->IsWeaponAvailable(2));
    EXPECT_EQ(profile->weaponUnlock, std::set<int>{2});
    EXPECT_FALSE(data::LevelUnlock::Send("i12", 12, 1200));  // 300 silver does not cover it
}

}  // namespace
}  // namespace velk
