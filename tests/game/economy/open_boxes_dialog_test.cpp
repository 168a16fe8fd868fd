/*
 * Opens the box dialogs and checks when the cards turn, what a gift is called and how the wait for
 * the next free box is shown. Gifts are a kind with a number, written into the dialog's fields
 * before Open. The card test samples the dialog between frames against engine time, while the free
 * box test advances the clock itself and goes through a stored preference, which it has to clean
 * up.
 */
#include "game/economy/open_boxes_dialog.h"

#include "engine/base/clock.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/text/localize.h"
#include "game/economy/card_prize.h"
#include "game/ui/widgets/item_desc_icon.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// A box's result on five cards, and the received-thing dialog, over a catalogue of six weapon skins.
class OpenBoxesDialogTest : public SceneTest {
protected:
    OpenBoxesDialogTest() {
        app = engine::Object::Create("app");
        profile = app->Add<GameParamsScript>();
        profile->Init();
        engine::Ref<engine::Object> holder = engine::Object::Create("Inventory", app);
        holder->SetActive(false);
        catalogue = holder->Add<InventoryScript>();
        // Six skins make 0 to 5 the valid numbers, so 2 | (4 << 16), which is 262146, is no index
        // here until it is taken apart.
        for (int i = 0; i < 6; ++i) catalogue->weaponSkins.push_back(std::make_shared<WSkinDescObj>());
        holder->SetActive(true);
    }

    engine::Ref<CardPrize> Card(engine::Ref<engine::Object> parent, int i) {
        engine::Ref<engine::Object> object = engine::Object::Create("card" + std::to_string(i), parent);
        engine::Ref<CardPrize> card = object->Add<CardPrize>();
        card->_back = engine::Object::Create("back", object);
        card->_forward = engine::Object::Create("front", object);
        card->lockSprite = engine::Object::Create("lock", object)->Add<engine::Sprite>();
        card->_namePrize = engine::Object::Create("name", object)->Add<engine::Label>();
        return card;
    }

    engine::Ref<engine::Object> app;
    engine::Ref<GameParamsScript> profile;
    engine::Ref<InventoryScript> catalogue;
};

TEST_F(OpenBoxesDialogTest, ThreePrizesTurnAtHalfSecondStepsAndTheLockedCardsStayDown) {
    engine::Ref<engine::Object> object = engine::Object::Create("dialog_openbox");
    engine::Ref<OpenBoxesDialog> dialog = object->Add<OpenBoxesDialog>();
    for (int i = 0; i < 5; ++i) dialog->_cards.push_back(Card(object, i));
    dialog->doneButton = engine::Object::Create("done", object);
    dialog->_gifts = {
        {{InventarType::Money, 0}, 500}, {{InventarType::WeaponSkin, 2 | (4 << 16)}, 1}, {{InventarType::Coin, 0}, 20}};
    dialog->Open();
    double opened = engine::Time::now();
    // -1 means no turn seen yet, and cards 3 and 4 must keep it.
    std::vector<double> turned(5, -1);
    double allShown = -1;
    // Three seconds reach past the 2.0 at which everything is shown, so a fourth or fifth card
    // turning in the same rhythm would still be noticed.
    while (engine::Time::now() - opened < 3) {
        RunFrames();
        for (int i = 0; i < 5; ++i) {
            if (turned[i] < 0 && dialog->_cards[i]->turning()) turned[i] = engine::Time::now() - opened;
        }
        if (allShown < 0 && dialog->showAll()) allShown = engine::Time::now() - opened;
        // allShown is updated first, because a click once the cards are finished closes the
        // dialog.
        if (allShown < 0) {
            dialog->onDoneClick();  // does nothing while the cards turn
            ASSERT_TRUE(object->activeSelf());
        }
    }
    constexpr double kFrame = 1.0 / 60;
    // A turn is noticed only between frames, so the times get two frames of slack, about 0.033
    // seconds.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(turned[i], 0.5 * (i + 1), 2 * kFrame) << "card " << i;
    EXPECT_LT(turned[3], 0);
    EXPECT_LT(turned[4], 0);
    EXPECT_TRUE(dialog->_cards[3]->lockSprite->object()->activeSelf());
    EXPECT_FALSE(dialog->_cards[2]->lockSprite->object()->activeSelf());
    EXPECT_NEAR(allShown, 2.0, 2 * kFrame);
    EXPECT_TRUE(dialog->doneButton->activeSelf());
    EXPECT_EQ(dialog->_cards[2]->itemname(), Localize::T("ui_shoptitlecoins"));
    dialog->onDoneClick();
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(OpenBoxesDialogTest, TheGiftDialogNamesEachKindAndASkinForOneWeaponByItsOwnNumber) {
    engine::Ref<engine::Object> object = engine::Object::Create("dialog_casegift");
    object->SetActive(false);
    engine::Ref<CaseGiftDialog> dialog = object->Add<CaseGiftDialog>();
    dialog->title = engine::Object::Create("title", object)->Add<engine::Label>();
    dialog->count = engine::Object::Create("count", object)->Add<engine::Label>();
    // No field of the dialog is given the icon; it sits on the same object, and the dialog has to
    // find it there.
    engine::Ref<ItemDescIcon> icon = object->Add<ItemDescIcon>();
    const struct {
        FastInventar fi;
        int count;
        std::string_view title;
        std::string_view shown;
    } cases[] = {
        {{InventarType::WeaponSkin, 2 | (4 << 16)}, 1, "ui_giveskin", "1"},
        {{InventarType::Money, 0}, 500, "ui_givemoney", "500"},
        {{InventarType::Coin, 0}, 20, "ui_givegold", "20"},
        {{InventarType::Items, 3}, 0, "ui_haveitem", ""},
    };
    // Open sets giveCnt back to 0, so the count must be given again before every opening. A count
    // of 0 leaves the label empty and does not print "0".
    for (const auto& c : cases) {
        dialog->fi = c.fi;
        dialog->giveCnt = c.count;
        dialog->Open(true);
        EXPECT_TRUE(object->activeSelf());
        EXPECT_EQ(dialog->title->text(), Localize::T(c.title)) << c.title;
        EXPECT_EQ(dialog->count->text(), c.shown) << c.title;
        EXPECT_EQ(dialog->giveCnt, 0);
    }
    // The skin tied to weapon 3 is shown as skin 2, not as a number beyond the registry.
    dialog->fi = {InventarType::WeaponSkin, 2 | (4 << 16)};
    // The low 16 bits hold the skin and the part above them the weapon plus one, so 4 stands for
    // weapon 3.
    dialog->Open(true);
    EXPECT_EQ(icon->itemId(), 2);
    dialog->fi = {InventarType::Items, 3};
    // This is the same item 3 as in the last case of the table; only the argument turns its title
    // from ui_haveitem to ui_havecase.
    dialog->Open(false);
    EXPECT_EQ(dialog->title->text(), Localize::T("ui_havecase"));
}

TEST_F(OpenBoxesDialogTest, TheFreeBoxCountsDownToItsStoredTimeAndHidesItsButtonMeanwhile) {
    Localize::table().Load(engine::AsBytes("en_US\nqd_freekittimer;Next free box in {0}:{1:00}:{2:00}\n"));
    engine::Ref<engine::Object> object = engine::Object::Create("dialog_openbox");
    engine::Ref<OpenBoxesDialog> dialog = object->Add<OpenBoxesDialog>();
    dialog->_openButton = engine::Object::Create("video", object);
    dialog->_comeLaterLabel = engine::Object::Create("later", object);
    dialog->_watchTimerLabel = engine::Object::Create("timer", object)->Add<engine::Label>();

    // The time is kept in preferences, not in the dialog, so a value left from before would decide
    // the first check. No stored time counts as expired.
    engine::Preferences::Delete(OpenBoxesDialog::WATCH_TIME_KEY);
    EXPECT_TRUE(OpenBoxesDialog::WatchTimerExpired()) << "no box was ever taken";
    // Cutting off the fraction keeps the stored time from lying more than 600 seconds ahead, so
    // advancing the clock by 600 reaches it.
    auto now = std::chrono::sys_seconds{std::chrono::seconds(static_cast<std::int64_t>(engine::Clock::Unix()))};
    OpenBoxesDialog::nextWatchTime(now + std::chrono::minutes(10));
    EXPECT_FALSE(OpenBoxesDialog::WatchTimerExpired());
    // The button is switched on first, so that finding it off shows Update at work.
    dialog->_openButton->SetActive(true);
    dialog->Update();
    EXPECT_FALSE(dialog->_openButton->active());
    EXPECT_FALSE(dialog->_comeLaterLabel->active());
    EXPECT_EQ(dialog->_watchTimerLabel->text(), "Next free box in 0:10:00");
    engine::Clock::Advance(600);
    EXPECT_TRUE(OpenBoxesDialog::WatchTimerExpired()) << "the day's rest is over";
    engine::Preferences::Delete(OpenBoxesDialog::WATCH_TIME_KEY);
}

}  // namespace
}  // namespace velk
