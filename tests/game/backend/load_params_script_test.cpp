/*
 * Checks what the start-up loader opens after login: the menu, held back until the store's prices
 * are ready or a time limit passes, or the tutorial. The first part drives a loader and a mobile
 * platform through frames. The second calls a static decision with plain values and needs no
 * scene.
 */
#include "game/backend/load_params_script.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/backend/game_params_script.h"
#include "game/platform/platform_mobile.h"
#include "game/platform/pub_sdk.h"
#include "tests/game/platform/data_folder_scope.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using testing::Contains;
using testing::HasSubstr;

/// The start-up loader past a login, with a platform whose store has not set up its prices.
class LoadFirstSceneTest : public SceneTest {
protected:
    LoadFirstSceneTest() {
        // The store's state is shared between tests, so it is restarted before the platform is
        // created and again in the destructor; otherwise prices made ready by one test would show
        // in the next.
        PubSDKApi::Restart();
        platform = engine::Object::Create("platform")->Add<PlatformMobile>();
        platform->afterLogin.Add(platform.get(), [] {});
        platform->OnAcceptClick();
        loader = engine::Object::Create("loader")->Add<LoadParamsScript>();
        RunFrames(1);
    }
    ~LoadFirstSceneTest() override { PubSDKApi::Restart(); }

    // Works with or without a menu scene in the content: if it exists it must be the current one,
    // otherwise the error about the missing scene shows that it was asked for.
    static bool MenuAskedFor(const std::vector<std::string>& errors) {
        if (engine::SceneExists("MainMenu")) return engine::SceneName() == "MainMenu";
        return std::ranges::any_of(errors, [](const std::string& line) {
            return line.find("There is no scene \"MainMenu\"") != std::string::npos;
        });
    }

    DataFolderScope device;
    engine::Ref<PlatformMobile> platform;
    engine::Ref<LoadParamsScript> loader;
};

TEST_F(LoadFirstSceneTest, PricesThatNeverBecomeReadyHoldTheMenuForSixtySeconds) {
    ASSERT_FALSE(platform->isPriceReady());
    loader->LoadFirstScene();
    // Stops a second before the limit and then goes a second past it, so the test does not hang on
    // the exact frame.
    RunSeconds(LoadParamsScript::kPriceWait - 1);
    EXPECT_FALSE(MenuAskedFor(TakeErrors()));
    RunSeconds(2);
    // Kept in a variable because two checks read the same errors.
    std::vector<std::string> errors = TakeErrors();
    EXPECT_THAT(errors, Contains(HasSubstr("Price timeout!")));
    EXPECT_TRUE(MenuAskedFor(errors));
    // Opening the menu may destroy the loader, so the reference is tested before the flag is read.
    EXPECT_FALSE(loader && loader->waitPrices);
}

TEST_F(LoadFirstSceneTest, ReadyPricesOpenTheMenuAtOnce) {
    platform->InitPayments();
    ASSERT_TRUE(platform->isPriceReady());
    loader->LoadFirstScene();
    RunFrames(2);
    EXPECT_TRUE(MenuAskedFor(TakeErrors()));
}

TEST(LoadParamsScriptTest, OnlyAFirstVisitWithoutExperienceAndWithoutAStoredFlagOpensTheTutorial) {
    // Three profiles that differ in one respect at a time: a first visit, no first visit, and a
    // first visit with 1 experience.
    GameParamsScript first, returning, seasoned;
    first.firstVisit = true;
    seasoned.firstVisit = true;
    seasoned.playerExp = 1;
    struct Case {
        int flag;
        const GameParamsScript* profile;
        bool tutorial;
    };
    constexpr int kAbsent = LoadParamsScript::kTutorialAbsent;
    // An absent flag leaves the decision to the profile, and 0, 1 and 99 rule the tutorial out
    // even on a first visit. With -1 it opens although the profile is not on its first visit.
    for (auto [flag, profile, tutorial] : {
             Case{kAbsent, &first, true},
             Case{kAbsent, &returning, false},
             Case{kAbsent, &seasoned, false},
             Case{kAbsent, nullptr, false},  // no profile says it is a first visit
             Case{0, &first, false},         // a tutorial started once is not offered again
             Case{1, &first, false},
             Case{99, &first, false},
             Case{-1, &returning, true},
         }) {
        EXPECT_EQ(LoadParamsScript::OpensTutorial(flag, profile), tutorial) << flag << " "
                                                                            << (profile == &first ? "first"
                                                                                : profile         ? "other"
                                                                                                  : "none");
    }
}

}  // namespace
}  // namespace velk
