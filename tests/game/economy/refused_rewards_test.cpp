/*
 * Puts reward claims to a scripted backend and checks what the player sees, what the profile holds
 * and which errors are logged. The fixture builds an inventory, a reward configuration and a UI
 * root with a message box, and Message() reads that box. The first test keeps its claims in a
 * table and runs them one after another through one loop, each with its own refusing answer. All
 * of them share one profile and one box, so the loop has to restore the starting state between
 * claims. The second test grants two claims and checks that the failure text stays away.
 */
#include <functional>

#include "engine/assets/templates.h"
#include "engine/host/preferences.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_root.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/economy/bonus_day_dialog.h"
#include "game/economy/currency_pages.h"
#include "game/economy/main_video_dialog.h"
#include "game/economy/revarded_or_free_staff.h"
#include "game/economy/starterpack_dialog.h"
#include "game/economy/video_reward_menu.h"
#include "game/hud/menus/item_tiles.h"
#include "game/platform/pub_sdk.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "services/publisher/simulated_sdk.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

/// The claims that follow a watched video or a gift's time, each under a UI root with the message box, against a
/// backend that refuses them all.
class RefusedRewardsTest : public BackendClientTest {
protected:
    RefusedRewardsTest() {
        // The holder stays inactive while the lists are filled, so the catalogue is not activated
        // before its items and its weapon are in place.
        engine::Ref<engine::Object> holder = engine::Object::Create("Inventory", app);
        holder->SetActive(false);
        catalogue = holder->Add<InventoryScript>();
        // Ten descriptions cover the indices 0 to 9, so item 7, which the configured box refers
        // to, has one.
        for (int i = 0; i < 10; ++i) catalogue->itemDesc.push_back(std::make_shared<ItemDescObj>());
        auto locked = std::make_shared<WeaponParamsObj>();
        locked->weaponGroup = WeaponGroup::Assault;
        locked->needLevel = 90;
        catalogue->weaponParams.push_back(locked);
        holder->SetActive(true);
        profile->Init();
        profile->playerId = 42;
        // These two balances are the values the loop compares after each claim. Nothing sets them
        // again between claims, so an amount wrongly paid by one flow also fails the flows after
        // it.
        profile->playerMoney = 300;
        profile->playerMoney3 = 5;
        const FastInventarCnt gold{{InventarType::Coin, 0}, 700};
        const FastInventarCnt box{{InventarType::Items, 7}, 1};
        // Each list holds a real reward. Item 7 starts at zero, so a box handed out from the
        // configuration in spite of the refusal shows up in the item count.
        profile->rewardConfig->starterPack = {box, gold};
        profile->rewardConfig->allWeaponPack = {{{InventarType::Spec, 0}, 1}};
        profile->rewardConfig->videoGoldRewards = {gold, gold};
        profile->rewardConfig->free = {box};
        profile->rewardConfig->fis = {box, box};
        PointAt(backend.address());

        engine::UiRoot::SetWindowSize({1280, 720});
        ui = engine::Object::Create("ui");
        ui->Add<engine::UiRoot>();
        ui->Add<Lox2UI>();
        dialogs = engine::Object::Create("dialogs", ui);
        dialogs->Add<ModalPanel>();
        // The box starts hidden, so Message() is empty until a claim opens it.
        box_ = engine::Instantiate(engine::LoadTemplate("ui/message_box"), dialogs);
        box_->SetName("dialog_message");
        box_->SetActive(false);
        RunFrames(1);
    }

    // The component goes on an object that already hangs under the dialogs root, so it has the
    // modal panel and the UI root above it from the moment it is added.
    template <typename T>
    engine::Ref<T> Make(std::string name) {
        engine::Ref<engine::Object> object = engine::Object::Create(std::move(name), dialogs);
        return object->Add<T>();
    }

    // A hidden box reads as empty, so the text left in its label by an earlier claim cannot pass
    // for a new message.
    std::string Message() { return box_->activeSelf() ? box_->Get<MessageBox>()->label->text() : std::string(); }

    ScriptedBackend backend;
    engine::Ref<InventoryScript> catalogue;
    engine::Ref<engine::Object> ui, dialogs, box_;
};

// Every claim that the backend refuses says so with the one failure text, grants nothing and leaves its screen in a
// state that can be believed.
TEST_F(RefusedRewardsTest, EveryRefusedClaimSaysSoAndGrantsNothing) {
    // One row for each claim: the loop scripts the refusal, runs the claim and then asks
    // trueState. The callables hold the screens by reference, so the rows must not outlive the
    // test body.
    struct Flow {
        std::string name;
        std::string refusal;                     // the backend's answer
        std::function<void()> claim;             // the flow's own step, after the video or when the gift is due
        std::function<std::string()> trueState;  // empty when the screen is right, else what is wrong
        std::size_t errors = 0;                  // an answer that cannot be read is also logged
    };
    auto none = [] { return std::string(); };

    engine::Ref<StarterpackDialog> starter = Make<StarterpackDialog>("dialog_starterpack");

    engine::Ref<WeaponPackVideo> pack = Make<WeaponPackVideo>("weapon_pack");
    pack->_watchLabel = pack->object()->Add<engine::Label>();
    pack->_rewardBtn = engine::Object::Create("reward", pack->object());
    pack->_alreadyOpenField = engine::Object::Create("open", pack->object());

    engine::Ref<GoldCurrencyPage> goldPage = Make<GoldCurrencyPage>("gold_page");

    engine::Ref<RevardedOrFreeStaff> gifts = Make<RevardedOrFreeStaff>("gifts");

    engine::Ref<EverydayVideoReward> card = Make<EverydayVideoReward>("card");
    card->cs = static_cast<int>(GameParamsScript::GiveGoldEnum::everyday1VideoGold);
    card->rewardButton = engine::Object::Create("take", card->object());

    engine::Ref<BonusDayDialog> bonus = Make<BonusDayDialog>("dialog_bonusday");

    // The dialog is kept inactive until its single tile exists, so it is never activated with an
    // empty list.
    engine::Ref<engine::Object> tiles = engine::Object::Create("dialog_video", dialogs);
    tiles->SetActive(false);
    engine::Ref<MainVideoDialog> videos = tiles->Add<MainVideoDialog>();
    videos->items = {engine::Object::Create("tile0", tiles)->Add<BonusItem>()};
    tiles->SetActive(true);
    services::publisher::SimulatedSdk& sdk = PubSDKApi::client()->sdk();
    RunFrames(1);

    // The answers take several shapes: an empty object, an empty body, an object with nogift and a
    // bare number. The loop sends them all with status 200, so a claim has to judge the body and
    // not the status.
    const std::vector<Flow> flows = {
        {"starter pack", "{}", [&] { starter->GiveReward(); }, none},
        {"weapon pack card", "{}",
         [&] {
             // The label is emptied first, so the expected count can only be there if the refused
             // claim wrote it.
             pack->_watchLabel->SetText("");
             pack->onRewardClick();
         },
         [&] {
             // The card counts its videos again from none, rather than showing nothing.
             std::string want = Localize::Format("ui_watchvideocount", 0, pack->viewsNumber);
             return pack->_watchLabel->text() == want ? "" : "the count reads " + pack->_watchLabel->text();
         }},
        {"gold page's free gold", "{}", [&] { goldPage->OnFreeGoldBtnClick(); },
         [&] { return goldPage->nextOpenTime() > server->getUTC() ? "the countdown started" : ""; }},
        {"home tab's video dialog", "{}",
         [&] {
             videos->onTileClick(0);
             RunFrames(2);
             // ASSERT returns from this lambda alone. If no video plays, the loop still goes on to
             // its own checks for this flow.
             ASSERT_TRUE(sdk.playingVideo());
             sdk.FinishVideo();
         },
         none},
        {"day's gift", "{}", [&] { gifts->onFreeClick(); }, none},
        {"video reward card", "{}",
         [&] {
             // The stored step equals viewsNumber before the card is bound, so the card counts all
             // its videos as watched and the click takes the reward.
             engine::Preferences::SetInt("card.step", card->viewsNumber);
             card->Bind("card.step", "card.day", profile->rewardConfig->videoGoldRewards[0], nullptr, "card");
             card->OnClick();
         },
         [&] {
             // A refused take keeps the videos watched and starts no rest: the reward is offered again.
             if (engine::Preferences::GetInt("card.step", 0) != card->viewsNumber) return "the videos watched went";
             return card->rewardButton->activeSelf() ? "" : "the reward is not offered again";
         }},
        {"battle cards after the video", "",
         [&] {
             // The argument tells the two battle claims apart: -1 here, after the video, and 1 in
             // the next flow, where a card was chosen.
             profile->extraCardsStr = "91";
             profile->SendExtraCards(-1);
         },
         none},
        {"battle card chosen", "{\"nogift\": 1}",
         [&] {
             profile->extraCardsStr = "91";
             profile->SendExtraCards(1);
         },
         none, 1},
        {"daily bonus", "1",
         [&] {
             // The dialog is opened first, so that trueState can tell that the refused take closed
             // it.
             bonus->object()->SetActive(true);
             bonus->onTakeClick();
         },
         [&] { return bonus->object()->activeSelf() ? "the dialog stays open" : ""; }},
    };

    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.name);
        // The answer is scripted just before the claim, so each claim meets its own refusal.
        backend.Script({{200, flow.refusal}});
        flow.claim();
        RunSeconds(1);
        EXPECT_EQ(Message(), Localize::T("ui_unknownerror"));
        EXPECT_EQ(flow.trueState(), "");
        EXPECT_EQ(profile->playerMoney, 300);
        EXPECT_FLOAT_EQ(profile->playerMoney3, 5);
        EXPECT_EQ(profile->inventarItems[7], 0);
        // Taking the errors also empties the list. The chosen battle card leaves one error, and
        // the daily bonus after it expects none.
        EXPECT_EQ(TakeErrors().size(), flow.errors);
        // Hiding the box makes the next claim open it again: a claim that said nothing would then
        // read as empty text.
        box_->SetActive(false);
        RunFrames(1);
    }
}

// The same claims granted say nothing.
TEST_F(RefusedRewardsTest, AGrantedClaimSaysNothing) {
    engine::Ref<StarterpackDialog> starter = Make<StarterpackDialog>("dialog_starterpack");
    RunFrames(1);
    // The answers are used in order. The first grants one of item 7 to the starter pack, the
    // second answers the battle card.
    backend.Script({{200, R"({"cx": "i7;1"})"}, {200, R"({"gift": "$;100"})"}});
    starter->GiveReward();
    RunSeconds(1);
    EXPECT_EQ(profile->inventarItems[7], 1);
    profile->extraCardsStr = "91";
    profile->SendExtraCards(0);
    RunSeconds(1);
    // Only the failure text is ruled out; a box with another message, or no box, passes.
    EXPECT_NE(Message(), Localize::T("ui_unknownerror"));
}

}  // namespace
}  // namespace velk
