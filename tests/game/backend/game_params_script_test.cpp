#include "game/backend/game_params_script.h"

#include "engine/scene/object.h"
#include "game/core/velk.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using GameParamsScriptTest = SceneTest;

TEST_F(GameParamsScriptTest, InitSizesTheHoldingsOnceUntilResetInit) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("App")->Add<GameParamsScript>();
    EXPECT_EQ(Velk::GPS.get(), profile.get());
    profile->Init();
    ASSERT_EQ(profile->inventarItems.size(), 160u);
    EXPECT_EQ(profile->inventarWeaponsExpireTime.size(), 100u);
    EXPECT_EQ(profile->inventarSpecItems.size(), 20u);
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
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("Request 8 was not sent: there is no backend client"));
}

}  // namespace
}  // namespace velk
