/*
 * Checks how the answer to an opened case is parsed into gifts and then booked to the player's
 * holdings. Apply runs both steps on JSON text against a small catalogue, whose sizes set which
 * numbers are valid. Weapon skins are counted in the catalogue's registry, the other kinds in the
 * profile's vectors.
 */
#include "game/economy/case_answer.h"

#include "engine/base/json.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// Thirteen weapon skins of no weapon, eight weapons, ten items, four character skins and two pieces of clothes.
class CaseAnswerTest : public SceneTest {
protected:
    CaseAnswerTest() {
        app = engine::Object::Create("app");
        profile = app->Add<GameParamsScript>();
        profile->Init();
        engine::Ref<engine::Object> holder = engine::Object::Create("Inventory", app);
        // The catalogue is filled while its holder is inactive, so that activation finds every
        // description in place.
        holder->SetActive(false);
        catalogue = holder->Add<InventoryScript>();
        for (int i = 0; i < 13; ++i) catalogue->weaponSkins.push_back(std::make_shared<WSkinDescObj>());
        for (int i = 0; i < 8; ++i) catalogue->weaponParams.push_back(std::make_shared<WeaponParamsObj>());
        for (int i = 0; i < 4; ++i) catalogue->skins.push_back(std::make_shared<SkinDescObj>());
        for (int i = 0; i < 2; ++i) catalogue->dressItems.push_back(std::make_shared<DressDescObj>());
        holder->SetActive(true);
        // These vectors match the catalogue's sizes, as a gift's number is used as the index into
        // them.
        profile->inventarItems.assign(10, 0);
        profile->inventarWeaponsExpireTime.assign(8, 0);
        profile->playerHasSkins.assign(4, 0);
        profile->playerHasClothes.assign(2, 0);
        profile->playerMoney3 = 40;
    }

    // Parses and books in one go and returns the parsed gifts; an answer that cannot be parsed
    // fails the test and books nothing.
    data::CaseAnswer Apply(std::string_view json) {
        std::optional<engine::Value> value = engine::ParseJson(json);
        std::optional<data::CaseAnswer> answer = value ? data::ParseCaseAnswer(*value) : std::nullopt;
        EXPECT_TRUE(answer) << json;
        if (!answer) return {};
        data::ApplyCaseAnswer(*answer, "test");
        return *answer;
    }

    data::WeaponSkins& registry() { return *catalogue->allWeaponSkins(); }

    engine::Ref<engine::Object> app;
    engine::Ref<GameParamsScript> profile;
    engine::Ref<InventoryScript> catalogue;
};

// "arr" is a flat list of pairs, a code and then an amount, where a plus sign marks days: "q12;1"
// is one skin 12, "w7;+3" weapon 7 for three days from now. The thing named in "box" is granted
// once on top and is not among the gifts.
TEST_F(CaseAnswerTest, EachEntryAddsToTheHoldingsOfItsKind) {
    data::CaseAnswer answer = Apply(R"({"arr": "q12;1;w7;+3", "money3": 120.5, "box": "i6"})");
    ASSERT_EQ(answer.gifts.size(), 2u);
    EXPECT_EQ(answer.gifts[0].fi, FastInventar(InventarType::WeaponSkin, 12));
    EXPECT_EQ(registry().Owned(12), 1);
    auto now = static_cast<std::int64_t>(engine::Time::unscaledNow());
    EXPECT_EQ(profile->inventarWeaponsExpireTime[7], now + 3 * data::kDaySeconds);
    EXPECT_FLOAT_EQ(profile->playerMoney3, 120.5f);
    EXPECT_EQ(profile->inventarItems[6], 1);

    // A second copy of a skin is one more, not one.
    Apply(R"({"arr": "q12;1"})");
    EXPECT_EQ(registry().Owned(12), 2);
    EXPECT_FLOAT_EQ(profile->playerMoney3, 120.5f);  // no "money3": the balance stays

    // An odd last text is left out; days count as seconds for every kind.
    answer = Apply(R"({"arr": "i5;2;k3;+2;c1;1;$0"})");
    EXPECT_EQ(answer.gifts.size(), 3u);
    EXPECT_EQ(profile->inventarItems[5], 2);
    // The skin gets the bare span of two days, whereas the weapon above got the current time plus
    // its span.
    EXPECT_EQ(profile->playerHasSkins[3], 2 * data::kDaySeconds);
    EXPECT_EQ(profile->playerHasClothes[1], 1);

    // A box's silver and gold are credited; gold that the answer's balance holds already is not counted twice.
    profile->playerMoney = 100;
    Apply(R"({"arr": "$0;500;*0;20"})");
    EXPECT_EQ(profile->playerMoney, 600);
    EXPECT_FLOAT_EQ(profile->playerMoney3, 140.5f);
    // 600 + 50 gives 650 silver, but the gold is the stated 160.5 and not 140.5 + 20 + 20 = 180.5.
    Apply(R"({"arr": "$0;50;*0;20", "money3": 160.5})");
    EXPECT_EQ(profile->playerMoney, 650);
    EXPECT_FLOAT_EQ(profile->playerMoney3, 160.5f);
}

TEST_F(CaseAnswerTest, ASkinForOneWeaponKeepsItsNumberAndNumbersOutsideTheCataloguesAreSkipped) {
    data::CaseAnswer answer = Apply(R"({"arr": "q2:4;1"})");
    ASSERT_EQ(answer.gifts.size(), 1u);
    // The weapon sits above the skin's number, raised by one: weapon 4 is kept as 5, so that zero
    // there means a skin for no particular weapon, even beside weapon 0.
    EXPECT_EQ(answer.gifts[0].fi.num, 2 | (5 << data::kGiftWeaponShift));
    EXPECT_EQ(answer.gifts[0].fi.num & data::kGiftNumberMask, 2);
    EXPECT_EQ(registry().OwnedFor(2, 4), 1);
    // A copy bound to weapon 4 is counted apart from the unbound ones.
    EXPECT_EQ(registry().Owned(2), 0);

    // Most entries lie one past the end, such as i10 with ten items. Parsing still returns all six
    // gifts; it is the booking that skips them, so no vector may change.
    answer = Apply(R"({"arr": "q999;1;i10;1;w8;1;k4;1;c2;1;i-1;1", "box": "i99"})");
    EXPECT_EQ(answer.gifts.size(), 6u);
    EXPECT_EQ(profile->inventarItems, std::vector<int>(10, 0));
    EXPECT_EQ(profile->inventarWeaponsExpireTime, std::vector<std::int64_t>(8, 0));

    // A bare text is no answer at all, while an object with an empty "arr" is a valid one without
    // gifts.
    EXPECT_FALSE(data::ParseCaseAnswer(engine::Value("q1;1")));
    EXPECT_TRUE(Apply(R"({"arr": ""})").gifts.empty());
}

}  // namespace
}  // namespace velk
