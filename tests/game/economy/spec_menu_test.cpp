/*
 * Checks the dialog that rents out special items and the rule that says whether such an item is
 * held. Both work from the profile made in the fixture: one test fills its price table and then
 * opens the dialog, the other rewrites its inventory before each question.
 */
#include "engine/base/bytes.h"
#include "engine/base/clock.h"
#include "engine/scene/object.h"
#include "engine/widgets/label.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/economy/spec_menu.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class SpecMenuTest : public SceneTest {
protected:
    SpecMenuTest() {
        app = engine::Object::Create("app");
        // Neither the dialog nor SpecHeld is handed a profile, so it has to exist before they are
        // used.
        profile = app->Add<GameParamsScript>();
        profile->Init();
    }

    engine::Ref<engine::Object> app;
    engine::Ref<GameParamsScript> profile;
};

TEST_F(SpecMenuTest, TheRentDialogOffersEachPricedTermWithItsOwnPrice) {
    constexpr int kBoost = 4;
    profile->specItemsPrice1[kBoost][0] = PriceValue(20, false);
    profile->specItemsPrice1[kBoost][2] = PriceValue(300, false);  // no week
    engine::Ref<engine::Object> object = engine::Object::Create("dialog_rent_item");
    // The dialog stays inactive until its buttons, texts and item id are set. Activation fills the
    // buttons: the checks follow it with no frame run between.
    object->SetActive(false);
    engine::Ref<RentItemDialog> dialog = object->Add<RentItemDialog>();
    for (int term = 0; term < 3; ++term) {
        engine::Ref<engine::Object> button = engine::Object::Create("term" + std::to_string(term), object);
        engine::Object::Create("label", button)->Add<engine::Label>();
        dialog->buttons.push_back(button);
    }
    data::LocalizeUtils::Load(engine::AsBytes("header\nis_one_day;1 day\nis_one_week;1 week\nui_rent_month;30 days\n"));
    dialog->itemId = kBoost;
    object->SetActive(true);
    EXPECT_TRUE(dialog->buttons[0]->activeSelf());
    EXPECT_FALSE(dialog->buttons[1]->activeSelf());
    EXPECT_TRUE(dialog->buttons[2]->activeSelf());
    EXPECT_EQ(dialog->buttons[0]->GetInChildren<engine::Label>()->text(), "1 day - 20");
    EXPECT_EQ(dialog->buttons[2]->GetInChildren<engine::Label>()->text(), "30 days - 300");
}

TEST_F(SpecMenuTest, ASpecialItemIsHeldForGoodOrWhileItsRentRuns) {
    auto now = static_cast<int>(engine::Clock::Unix());
    // Zero means not held and 1 held for good; a larger value is the Unix time at which the rent
    // ends. The hour either way keeps the test's own running time from changing an answer.
    const struct {
        int value;
        bool held;
    } cases[] = {{0, false}, {1, true}, {now + 3600, true}, {now - 3600, false}};
    for (auto [value, held] : cases) {
        profile->inventarSpecItems.assign(5, 0);
        profile->inventarSpecItems[4] = value;
        EXPECT_EQ(SpecItem::SpecHeld(4), held) << value;
    }
}

}  // namespace
}  // namespace velk
