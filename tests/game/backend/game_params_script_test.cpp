/*
 * Checks the profile's own state on a bare object, without a backend client or an item catalogue:
 * how its holdings are sized, how it takes a language, and what it derives from single fields.
 * Each test creates a new profile, so none relies on values left by another.
 */
#include "game/backend/game_params_script.h"

#include "engine/scene/object.h"
#include "game/core/velk.h"
#include "game/platform/i_platform.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using GameParamsScriptTest = SceneTest;

TEST_F(GameParamsScriptTest, InitSizesTheHoldingsOnceUntilResetInit) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("App")->Add<GameParamsScript>();
    // Adding the component is enough to make it the profile that the game reaches through
    // Velk::GPS.
    EXPECT_EQ(Velk::GPS.get(), profile.get());
    profile->Init();
    ASSERT_EQ(profile->inventarItems.size(), 160u);
    EXPECT_EQ(profile->inventarWeaponsExpireTime.size(), 100u);
    EXPECT_EQ(profile->inventarSpecItems.size(), 20u);
    // The 3 serves as a mark. A repeated Init leaves it alone, and after ResetInit the next Init
    // clears it, so a caller may run Init freely without losing holdings.
    profile->inventarItems[12] = 3;
    profile->Init();
    EXPECT_EQ(profile->inventarItems[12], 3);
    profile->ResetInit();
    profile->Init();
    EXPECT_EQ(profile->inventarItems[12], 0);
}

TEST_F(GameParamsScriptTest, ARequestWithoutABackendClientIsLoggedNotLost) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("App")->Add<GameParamsScript>();
    profile->Request(ServerRequestCode::PlayerMoney, {}, {}, false);
    // PlayerMoney appears in the message by its number, 8.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("Request 8 was not sent: there is no backend client"));
}

TEST_F(GameParamsScriptTest, ALanguageWithBuiltInTextsSwitchesAtOnceAndSetsTheCopyLevel) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("App")->Add<GameParamsScript>();
    EXPECT_EQ(profile->localeName(), "Unknown");
    EXPECT_EQ(profile->locale(), LocaleEnum::BAD);
    // The level is 7 as long as no language is chosen and falls to 0 with English.
    EXPECT_EQ(profile->minCopyright, 7);
    EXPECT_TRUE(profile->SetLocale(LocaleEnum::en_US));
    EXPECT_EQ(profile->locale(), LocaleEnum::en_US);
    EXPECT_EQ(profile->minCopyright, 0);
    EXPECT_EQ(profile->localeNames().size(), 7u);
    EXPECT_EQ(profile->localeNames()[4], "Spanish");
    // Without a locale file the texts and the language stay.
    EXPECT_FALSE(profile->SetLocale(LocaleEnum::ru_RU));
    EXPECT_EQ(profile->locale(), LocaleEnum::en_US);
    // The value 9 names no language and is refused like a language without a file. The two
    // refusals leave one error between them.
    EXPECT_FALSE(profile->SetLocale(static_cast<LocaleEnum>(9)));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST_F(GameParamsScriptTest, DerivedStatesReadTheHoldings) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("App")->Add<GameParamsScript>();
    profile->Init();
    EXPECT_FALSE(profile->AllGunsUnlocked());
    // A single count in the first special slot is enough to unlock all the guns.
    profile->inventarSpecItems[0] = 1;
    EXPECT_TRUE(profile->AllGunsUnlocked());
    EXPECT_FALSE(profile->isVIP());
    // Any test of VIP here rests on vipEnd alone: 100 turns it on without a date being compared by
    // the test.
    profile->vipEnd = 100;
    EXPECT_TRUE(profile->isVIP());
    EXPECT_EQ(profile->keysFI(), FastInventar::NONE);  // no catalogue, no key item
    EXPECT_EQ(profile->clanId(), 0);
    profile->playerId = 7;
    EXPECT_EQ(profile->ABPlayer(), 1);
}

}  // namespace
}  // namespace velk
