/*
 * Covers the smaller parts of the battle pass screens: the countdown text, the price and answer of
 * buying levels, the content chosen for a reward, the inspect animation, and the season's data.
 * The tests call static functions directly and never build the menu itself. Those functions find
 * texts and profile in shared places, the localization table and Velk::GPS, so tests load the rows
 * they compare and the fixture creates the profile.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/animation/clip_player.h"
#include "engine/assets/assets.h"
#include "engine/assets/templates.h"
#include "engine/base/bytes.h"
#include "engine/scene/object.h"
#include "engine/widgets/label.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/battle_pass.h"
#include "game/economy/battle_pass_dialogs.h"
#include "game/economy/battle_pass_menu.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class BattlePassMenuTest : public SceneTest {
protected:
    BattlePassMenuTest() {
        app = engine::Object::Create("app");
        profile = app->Add<GameParamsScript>();
        profile->Init();
    }

    engine::Ref<engine::Object> app;
    engine::Ref<GameParamsScript> profile;
};

TEST_F(BattlePassMenuTest, TheCountdownShowsDaysOrTheClockAndNothingOnceOver) {
    Localize::table().Load(
        engine::AsBytes("key;en_US\nui_timer;{0}:{1:00}:{2:00}\nui_timerformatdays;{0}d {1:00}h {2:00}m\n"));
    // 26 hours are 93600 seconds, one day and two hours, which takes the day format; below a day
    // the clock format is used, so 59 seconds read 0:00:59.
    EXPECT_EQ(SeasonTimer::Text(26 * 3600), "1d 02h 00m");
    EXPECT_EQ(SeasonTimer::Text(59), "0:00:59");
    EXPECT_EQ(SeasonTimer::Text(0), std::nullopt);
    EXPECT_EQ(SeasonTimer::Text(-3), std::nullopt);
}

TEST_F(BattlePassMenuTest, LevelsCostTheirExperienceTimesTheMultiplierRoundedUp) {
    // Three levels for 300 make 100 a level; at 0.333 that is 33.3, which becomes 34.
    EXPECT_EQ(BattlepassLvlUpDialog::LevelsPrice(3, 1), 300);
    EXPECT_EQ(BattlepassLvlUpDialog::LevelsPrice(1, 0.333f), 34);
}

TEST_F(BattlePassMenuTest, ALevelAnswerSetsTheExperienceAndKeepsAGoldBalanceThatDoesNotRead) {
    // ApplyAnswer takes no profile, so the checks below rely on the shared one being the
    // fixture's.
    ASSERT_EQ(Velk::GPS.get(), profile.get());
    profile->battlepassExp = 10;
    profile->playerMoney3 = 500;
    EXPECT_TRUE(BattlepassLvlUpDialog::ApplyAnswer("310;200.5"));
    EXPECT_EQ(profile->battlepassExp, 310);
    EXPECT_FLOAT_EQ(profile->playerMoney3, 200.5f);

    // The two fields are read separately: the experience of 410 is applied and the call succeeds,
    // although the balance is empty.
    EXPECT_TRUE(BattlepassLvlUpDialog::ApplyAnswer("410;"));
    EXPECT_EQ(profile->battlepassExp, 410);
    EXPECT_FLOAT_EQ(profile->playerMoney3, 200.5f) << "an unreadable balance is kept, not set to 0";
    TakeErrors();

    // An answer that is no number is refused, and the experience stays at 410.
    EXPECT_FALSE(BattlepassLvlUpDialog::ApplyAnswer("error"));
    EXPECT_EQ(profile->battlepassExp, 410);
    TakeErrors();
}

TEST_F(BattlePassMenuTest, EachRewardKindHasItsContent) {
    BPCardStruct line;
    auto kind = [&](InventarType type) -> BPCardContentTemplate& {
        // Static so that the content outlives the call and the returned reference stays valid, but
        // only until the next call replaces it.
        static std::shared_ptr<BPCardContentTemplate> made;
        made = BPCardContentTemplate::Create(line, {{type, 1}, 1});
        return *made;
    };
    EXPECT_TRUE(dynamic_cast<WeaponSkinBPCard*>(&kind(InventarType::WeaponSkin)));
    EXPECT_TRUE(dynamic_cast<SpecItemBPCard*>(&kind(InventarType::Spec)));
    EXPECT_TRUE(dynamic_cast<CharacterBPCard*>(&kind(InventarType::Skin)));
    EXPECT_TRUE(dynamic_cast<MoneyBPCard*>(&kind(InventarType::Money)));
    EXPECT_TRUE(dynamic_cast<CoinBPCard*>(&kind(InventarType::Coin)));
    EXPECT_TRUE(dynamic_cast<AvatarBPCard*>(&kind(InventarType::Avatar))) << "without a catalogue, an avatar";
    // These kinds have no content class of their own and share ItemBPCard.
    for (InventarType other :
         {InventarType::Items, InventarType::Weapons, InventarType::Dress, InventarType::Experience}) {
        EXPECT_TRUE(dynamic_cast<ItemBPCard*>(&kind(other))) << static_cast<int>(other);
    }
    EXPECT_EQ(BPCardContentTemplate::GetItemProductTypeById(9999), ProductPreviewType::Cases);
}

// A weapon, clothes or pass experience on a line is named from its own kind's list, not as the game item of its
// number; several of one show their count.
TEST_F(BattlePassMenuTest, ARewardWithoutAContentOfItsOwnIsNamedAfterItsKind) {
    Localize::table().Load(
        engine::AsBytes("key;en_US\ngameItemsNames[0];First Aid Kit\nweaponNames[0];Pistol\n"
                        "clothesName[0];Desert Gloves\nui_endbattlepass;Battle pass\n"));
    BPCardStruct line;
    line.descriptionLabel = engine::Object::Create("description")->Add<engine::Label>();
    struct Case {
        InventarType type;
        int count;
        std::string text;
    };
    for (const Case& row : std::vector<Case>{{InventarType::Items, 1, "First Aid Kit"},
                                             {InventarType::Weapons, 1, "Pistol"},
                                             {InventarType::Dress, 1, "Desert Gloves"},
                                             {InventarType::Experience, 1, "Battle pass"},
                                             {InventarType::Experience, 50, "x50"}}) {
        // Id 0 exists in three of the loaded lists, so reading the wrong one would show a wrong
        // name. Pass experience has a single text for a count of 1, which a count of 50 replaces
        // with x50.
        std::shared_ptr<BPCardContentTemplate> content =
            BPCardContentTemplate::Create(line, {{row.type, 0}, row.count});
        content->ShowContent();
        EXPECT_EQ(line.descriptionLabel->text(), row.text) << static_cast<int>(row.type);
    }
}

// A skin's extra part in the preview flares once with its inspect clip and then rests in its idle one.
TEST_F(BattlePassMenuTest, AnAnimatedPartOfASkinIsInspectedAndThenIdles) {
    engine::Ref<engine::Object> weapon = engine::Object::Create("weapon");
    engine::Ref<engine::Object> part = engine::Instantiate(engine::LoadTemplate("weapons/skins/plasma_edge"), weapon);
    engine::Ref<engine::ClipPlayer> player = part->Get<engine::ClipPlayer>();
    ASSERT_TRUE(player);
    // Frames run first so that a clip starting by itself would show up before the inspect call.
    RunFrames(2);
    EXPECT_FALSE(player->isPlaying()) << "the part plays of its own";
    // Gets the parent weapon, so the clip player has to be found on a child part.
    BattlePassMenu::PlayInspectClips(*weapon);
    RunFrames(1);
    EXPECT_TRUE(player->IsPlaying("inspect_weapon@sniper_02"));
    RunSeconds(2);
    EXPECT_TRUE(player->IsPlaying("idle@sniper_02"));
    EXPECT_FALSE(player->IsPlaying("inspect_weapon@sniper_02"));
}

// The season of the game: at least 30 cards from one that needs nothing and pays nothing, thresholds rising, and
// both lines paying every kind of reward at least once.
TEST_F(BattlePassMenuTest, TheSeasonPaysEveryKindOnBothLines) {
    std::shared_ptr<SeasonConfigObj> season = engine::LoadAsset<SeasonConfigObj>("catalogues/season0");
    ASSERT_TRUE(season);
    ASSERT_GE(season->cards.size(), 30u);
    ASSERT_TRUE(season->cards[0]);
    EXPECT_EQ(season->cards[0]->experience, 0);
    EXPECT_EQ(season->cards[0]->item.typeItem, InventarType::None);
    EXPECT_EQ(season->cards[0]->itemVIP.typeItem, InventarType::None);
    // Ten kinds; comparing whole sets below also fails on a kind that is not listed here.
    const std::set<InventarType> every = {InventarType::Avatar,     InventarType::Items, InventarType::Weapons,
                                          InventarType::WeaponSkin, InventarType::Spec,  InventarType::Skin,
                                          InventarType::Dress,      InventarType::Money, InventarType::Coin,
                                          InventarType::Experience};
    std::set<InventarType> free, vip;
    // Starts at 1 because card 0 pays nothing and has no predecessor to compare with. The
    // comparison is strict, so two cards with equal experience fail.
    for (std::size_t i = 1; i < season->cards.size(); ++i) {
        const BPCardParamsObj& card = *season->cards[i];
        EXPECT_GT(card.experience, season->cards[i - 1]->experience) << "card " << i;
        for (const ItemStruct* reward : {&card.item, &card.itemVIP}) {
            EXPECT_NE(reward->typeItem, InventarType::None) << "card " << i << " leaves a line empty";
            EXPECT_GE(reward->count, 1) << "card " << i;
        }
        free.insert(card.item.typeItem);
        vip.insert(card.itemVIP.typeItem);
    }
    EXPECT_EQ(free, every);
    EXPECT_EQ(vip, every);
}

}  // namespace
}  // namespace velk
