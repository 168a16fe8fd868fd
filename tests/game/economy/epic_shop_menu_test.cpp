/*
 * Tests the store's pages, the badges that call the player to a page and the counter of watched
 * videos. Time is virtual, and the moments when cards were last taken are written as preferences
 * in a temporary device folder, so each test sets how long a card has rested. Activating the shop
 * begins an opening, which looks at those moments once; showing a page then clears its badge. The
 * badges are static and shared by all tests, while the video counter belongs to the shop.
 */
#include "game/economy/epic_shop_menu.h"

#include "engine/base/clock.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/widget.h"
#include "game/economy/video_reward_menu.h"
#include "game/ui/framework/hot_marker.h"
#include "tests/game/platform/data_folder_scope.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

// 2027-01-14 00:00:00 UTC.
constexpr double kNow = 1'799'884'800;
constexpr double kHour = 3600;

constexpr std::string_view kGoldBadge = "epicshop/goldAd", kSilverBadge = "epicshop/silverAd";

class EpicShopMenuTest : public SceneTest {
protected:
    EpicShopMenuTest() {
        // The clock is fixed before anything else, since TakenHoursAgo counts back from the same
        // moment.
        engine::Clock::MakeVirtual(kNow);
        engine::Ref<engine::Object> root = engine::Object::Create("Shop_menu_QD2");
        root->SetActive(false);
        shop = root->Add<EpicShopMenu>();
        for (int page = 0; page < EpicShopMenu::kPages; ++page) {
            engine::Ref<engine::Object> object = engine::Object::Create("page" + std::to_string(page), root);
            object->Add<engine::Widget>();
            // Pages are added in the order of their numbers, because the shop finds a page's
            // object by that number.
            shop->_pagesObjects.push_back(object);
        }
        // The list needs the loop above to be done, as Page asks the shop for the gold page's
        // object.
        engine::Ref<engine::Object> list = engine::Object::Create("list", Page(EpicShopMenu::Page::Gold));
        list->Add<engine::Widget>();
        goldList = list->Add<engine::ScrollView>();
    }
    // Badges outlive the shop, so a lit one would carry over into the next test.
    ~EpicShopMenuTest() override {
        for (std::string_view badge : {kGoldBadge, kSilverBadge}) HotMarker::ToggleMark(std::string(badge), false);
    }

    engine::Ref<engine::Object> Page(EpicShopMenu::Page page) const { return shop->GetTabByPage(page); }
    static bool Lit(std::string_view badge) { return HotMarker::IsMarked(badge); }
    /// The first card of that page was last taken so many hours ago; the player's id is empty without a platform.
    static void TakenHoursAgo(std::string_view page, double hours) {
        // The text is a Unix time in seconds with two decimals, under a key such as
        // "_daykey_goldAd_0".
        engine::Preferences::SetText(fmt::format("_daykey_{}_0", page), fmt::format("{:.2f}", kNow - hours * kHour));
    }

    DataFolderScope device;
    engine::Ref<EpicShopMenu> shop;
    engine::Ref<engine::ScrollView> goldList;
};

TEST_F(EpicShopMenuTest, ShowingThePageOfAnotherCurrencySwapsThePagesClearsItsBadgeAndScrollsItToTheTop) {
    shop->object()->SetActive(true);
    shop->ShowGold();
    RunFrames(1);
    engine::Vec3 top = goldList->object()->localPosition();
    goldList->Scroll({0, -300});
    // Without a real shift here, the comparison with the top at the end would pass even if nothing
    // had scrolled back.
    ASSERT_NE(goldList->object()->localPosition(), top);
    shop->ShowSilver();
    // The badge is lit by hand while the silver page shows, so that its going out can only come
    // from showing the gold page.
    HotMarker::ToggleMark(std::string(kGoldBadge), true);

    shop->ShowGold();
    RunFrames(1);
    EXPECT_FALSE(Page(EpicShopMenu::Page::Silver)->activeSelf());
    EXPECT_TRUE(Page(EpicShopMenu::Page::Gold)->activeSelf());
    EXPECT_EQ(shop->currentPage(), EpicShopMenu::Page::Gold);
    EXPECT_FALSE(Lit(kGoldBadge));
    EXPECT_EQ(goldList->object()->localPosition(), top);
}

TEST_F(EpicShopMenuTest, APagesBadgeLightsOnceItsFirstCardRestedADayExceptWhileThePageShows) {
    // Both times must be stored before the shop is activated, since an opening checks them only at
    // its start. 25 hours are past the day of rest, 23 are not.
    TakenHoursAgo("goldAd", 25);
    TakenHoursAgo("silverAd", 23);  // still resting
    shop->object()->SetActive(true);
    shop->ShowSilver();
    RunFrames(1);
    EXPECT_TRUE(Lit(kGoldBadge));
    EXPECT_FALSE(Lit(kSilverBadge));

    // Shown, the gold page clears its badge, and nothing lights it again during this opening of the store.
    shop->ShowGold();
    RunFrames(2);
    EXPECT_FALSE(Lit(kGoldBadge));
    // Leaving the page must not light the badge again, although its card has still rested for 25
    // hours.
    shop->ShowSilver();
    RunFrames(2);
    EXPECT_FALSE(Lit(kGoldBadge));

    // The next opening looks afresh.
    shop->object()->SetActive(false);
    // Switching the object off and on counts as a new opening, so the gold card is checked again
    // and found rested.
    shop->object()->SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(Lit(kGoldBadge));
    EXPECT_FALSE(Lit(kSilverBadge)) << "the silver card still rests";
}

TEST_F(EpicShopMenuTest, NeverTakenCountsAsRestedAndADayIsWholeSeconds) {
    // Nothing is stored under this key in the fresh folder, which counts as rested.
    EXPECT_TRUE(EpicShopMenu::IsNeedToggleCurrencyMarker("_daykey_goldAd_0"));
    const struct {
        double hours;
        bool rested;
    } cases[] = {{23.99, false}, {24, false}, {24.01, true}, {-5, false}};
    for (const auto& [hours, rested] : cases) {
        TakenHoursAgo("goldAd", hours);
        EXPECT_EQ(EpicShopMenu::IsNeedToggleCurrencyMarker("_daykey_goldAd_0"), rested) << hours;
    }
}

TEST_F(EpicShopMenuTest, TheCountingCardTakesTheStoresVideosAndARestingOneDropsThem) {
    shop->object()->SetActive(true);
    engine::Ref<NoClickAdVideoReward> card = engine::Object::Create("every")->Add<NoClickAdVideoReward>();
    // The goal lies far above the two videos counted here, so the step stays a plain count and the
    // card is not completed.
    card->viewsNumber = 20;
    card->Bind("step_every", "day_every", {}, nullptr, "");
    EpicShopMenu::IncreaseAdCounter();
    EpicShopMenu::IncreaseAdCounter();
    // Moves the shop's count onto the card: the step goes from 0 to 2 and is saved under the
    // card's key, and the shop's counter returns to zero so that no video counts twice.
    card->CheckAdCounter();
    EXPECT_EQ(card->step(), 2);
    EXPECT_EQ(shop->adCounter(), 0);
    EXPECT_EQ(engine::Preferences::GetInt("step_every", 0), 2);

    // Taken a moment ago: the videos watched during its rest count nothing, now or later.
    engine::Ref<NoClickAdVideoReward> resting = engine::Object::Create("resting")->Add<NoClickAdVideoReward>();
    resting->viewsNumber = 20;
    engine::Preferences::SetText("day_resting", "0.00");
    resting->Bind("step_resting", "day_resting", {}, nullptr, "");
    EpicShopMenu::IncreaseAdCounter();
    resting->CheckAdCounter();
    EXPECT_EQ(resting->step(), 0);
    // The counter is emptied even though the card took nothing, so the video cannot be credited
    // once the rest is over.
    EXPECT_EQ(shop->adCounter(), 0);
}

}  // namespace
}  // namespace velk
