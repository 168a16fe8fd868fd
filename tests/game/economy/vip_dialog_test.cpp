/*
 * Checks how the remaining VIP time is worded and how the VIP dialog moves from its offer to its
 * running state. VIP ends are absolute times on the engine's unscaled clock, which In() makes from
 * the seconds left. The dialog takes price and end from the profile, and EventBuyVIPDone brings
 * its widgets up to date after a purchase.
 */
#include "game/economy/vip_dialog.h"

#include "engine/base/bytes.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/ui/widgets/price_widgets.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class VipDialogTest : public SceneTest {
protected:
    VipDialogTest() {
        Localize::table().Load(
            engine::AsBytes("en_US\nis_unlimit;Forever\nis_time_left;\"\"\nis_days_left;Days left: {0}.\n"
                            "is_hours_left;{0} h {1} min left\n"));
        profile = engine::Object::Create("app")->Add<GameParamsScript>();
    }

    // The sum is made in double and narrowed once, since the profile and ExpriteTime take the end
    // as a float.
    static float In(double seconds) { return static_cast<float>(engine::Time::unscaledNow() + seconds); }

    engine::Ref<GameParamsScript> profile;
};

TEST_F(VipDialogTest, TheTimeLeftReadsInDaysOrInHoursAndMinutes) {
    // Days are rounded up: 25 hours are a little over one day and read as 2. When the rounded
    // count is one, as with 20 hours, hours and minutes are written instead. Forty days already
    // count as forever, ten do not.
    const struct {
        double left;  // seconds
        std::string_view shown;
    } cases[] = {
        {40 * 86400.0, "Forever"},
        {10 * 86400.0, "Days left: 10."},
        {20 * 3600.0, "20 h 0 min left"},  // one day by its ceiling: hours and minutes
        {2 * 3600.0 + 30 * 60, "2 h 30 min left"},
        {86400.0 + 3600, "Days left: 2."},
    };
    for (const auto& [left, shown] : cases) EXPECT_EQ(VIPDialog30::ExpriteTime(In(left)), shown) << left;
    // The 1 is the raw end value, not a number of seconds passed through In().
    EXPECT_EQ(VIPDialog30::ExpriteTime(1), "");  // without end
}

TEST_F(VipDialogTest, TheDialogShowsWhetherVipRunsAndNeverOffersTheStoresButton) {
    // The key button shows the first number of this entry, 25.
    profile->vipPrice[2] = {25, 30};
    engine::Ref<engine::Object> dialog = engine::Object::Create("dialog_vip");
    dialog->SetActive(false);
    engine::Ref<VIPDialog30> vip = dialog->Add<VIPDialog30>();
    vip->activate = engine::Object::Create("activate", dialog);
    vip->vipactive = engine::Object::Create("active", dialog);
    vip->buttonBuy = engine::Object::Create("store", dialog);
    vip->buttonKey = engine::Object::Create("keys", dialog);
    engine::Ref<KeyButton> keys = vip->buttonKey->Add<KeyButton>();
    keys->costKeysLabel = engine::Object::Create("price", vip->buttonKey)->Add<engine::Label>();
    vip->expireLabel = engine::Object::Create("left", vip->vipactive)->Add<engine::Label>();

    dialog->SetActive(true);
    EXPECT_TRUE(vip->activate->activeSelf());
    EXPECT_FALSE(vip->vipactive->activeSelf());
    EXPECT_FALSE(vip->buttonBuy->activeSelf());
    EXPECT_TRUE(vip->buttonKey->activeSelf());
    EXPECT_EQ(keys->costKeysLabel->text(), "25");

    // The dialog is already open when the end moves. EventBuyVIPDone must switch the panels and
    // write the time left at once, as no frame runs before the checks.
    profile->vipEnd = In(10 * 86400.0);
    vip->EventBuyVIPDone();
    EXPECT_FALSE(vip->activate->activeSelf());
    EXPECT_TRUE(vip->vipactive->activeSelf());
    EXPECT_EQ(vip->expireLabel->text(), "Days left: 10.");
}

}  // namespace
}  // namespace velk
