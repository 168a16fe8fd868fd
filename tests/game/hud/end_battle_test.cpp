/*
 * Checks the screens that follow a battle or a round, from plain text and bar calculations to the
 * whole walk through banner, pages, cards and summaries. Stats() builds the reports, and the
 * EndScreensTest fixture loads the screens' template beside a practice battle. A report enters
 * through ShowScore; the battle's own fields, such as prizes, team score and bonuses, are set
 * before that call. Widgets are found by their path in the template, so a renamed object there has
 * to be renamed here too. Animated steps need frames or seconds to run before their result can be
 * checked.
 */
#include <gtest/gtest.h>

#include "engine/assets/templates.h"
#include "engine/base/files.h"
#include "engine/physics/collider.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/backend/resource_manager.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/level_curve.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/card_prize.h"
#include "game/hud/end/end_battle_cards.h"
#include "game/hud/end/end_battle_chat.h"
#include "game/hud/end/end_battle_level.h"
#include "game/hud/end/end_battle_menu.h"
#include "game/hud/end/end_battle_pages.h"
#include "game/hud/end/end_mission_dialog.h"
#include "game/hud/end/end_round_menu.h"
#include "game/hud/hud_chat.h"
#include "game/net/ordane_network.h"
#include "game/platform/pub_sdk.h"
#include "game/player/player_script.h"
#include "game/progression/new_level_dialog.h"
#include "services/publisher/simulated_sdk.h"
#include "tests/game/battle/battle_ground.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using EndGameType = EndGameStats::EndGameType;

// The report that most tests start from. Its seven kills and two deaths give a ratio of 3.50. The
// win flag follows the type, so a test that wants the two to disagree changes the flag afterwards.
EndGameStats Stats(EndGameType type, GameType game) {
    EndGameStats stats(100, 250, 0, 7, 300, 120, 0, 0, {}, 0, 10);
    stats.endGameType = type;
    stats.gameType = static_cast<int>(game);
    stats.win = type == EndGameType::win ? 1 : 0;
    stats.deadTimes = 2;
    stats.newRating = 1540;
    return stats;
}

TEST(EndBattleTexts, TitlesRatiosAndRating) {
    EndGameStats draw = Stats(EndGameType::draw, GameType::teams);
    draw.win = 1;
    EXPECT_EQ(EndBattleTexts::Title(draw), Localize::T("ui_endbattledraw")) << "a draw whatever win says";
    EXPECT_EQ(EndBattleTexts::Title(Stats(EndGameType::win, GameType::teams)), Localize::T("ui_endbattlewin"));
    EXPECT_EQ(EndBattleTexts::TitleColor(Stats(EndGameType::win, GameType::teams)), "success");
    EXPECT_EQ(EndBattleTexts::TitleColor(Stats(EndGameType::lose, GameType::teams)), "red");
    EXPECT_EQ(EndBattleTexts::TitleColor(draw), "accent");
    // The statistics page agrees with the title: a draw is never shown as a defeat.
    draw.win = 0;
    EXPECT_EQ(EndBattleTexts::Outcome(draw), Localize::T("ui_endbattledraw"));
    EndGameStats won = Stats(EndGameType::win, GameType::teams);
    won.win = 1;
    EXPECT_EQ(EndBattleTexts::Outcome(won), Localize::T("ui_endbattlewin"));
    EXPECT_EQ(EndBattleTexts::Outcome(Stats(EndGameType::lose, GameType::teams)), Localize::T("ui_endbattlelose"));
    EndGameStats wave = Stats(EndGameType::lose, GameType::survival);
    // In survival the first custom property is the wave reached. Wave 7 goes into the title, while
    // 0 falls back to the ordinary title of a defeat.
    wave.customProps = engine::Array{7};
    EXPECT_EQ(EndBattleTexts::Title(wave), Localize::T("tab_wave") + " 7");
    wave.customProps = engine::Array{0};
    EXPECT_EQ(EndBattleTexts::Title(wave), Localize::T("ui_endbattlelose"));

    EndGameStats kills = Stats(EndGameType::win, GameType::teams);
    EXPECT_EQ(EndBattleTexts::KillDeathRatio(kills), "3.50");
    // With no deaths there is nothing to divide by, and the ratio is written as 0.00 instead of
    // the number of kills.
    kills.deadTimes = 0;
    EXPECT_EQ(EndBattleTexts::KillDeathRatio(kills), "0.00");
    // In survival the count comes from deltaKills, here 40, and the seven player kills of the
    // report are left aside.
    kills.gameType = static_cast<int>(GameType::survival);
    kills.deltaKills = 40;
    EXPECT_EQ(EndBattleTexts::Kills(kills), 40) << "survival counts monsters";

    EndGameStats rating = Stats(EndGameType::win, GameType::teams);
    // newRating already includes the change, so the text is 1540(+25) and not 1565. A gain gets a
    // plus sign; a loss brings its own minus.
    rating.deltaRating = 25;
    EXPECT_EQ(EndBattleTexts::Rating(rating), "1540(+25)");
    rating.newRating = 1490;
    rating.deltaRating = -10;
    EXPECT_EQ(EndBattleTexts::Rating(rating), "1490(-10)");
}

TEST(EndMissionTexts, AWinAlwaysCompletesTheMissionAndTheDialogShowsWhatTheFirstWinPays) {
    EndGameStats stats;
    struct Case {
        int exp, score;
    };
    // A won mission scores its experience but at least 1: 0 and -5 become 1, while 340 stays as it
    // is.
    for (const Case& c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{340, 340}}) {
        stats.deltaExp = c.exp;
        EXPECT_EQ(EndMissionDialog::WonScore(stats), c.score) << c.exp;
    }
    data::MissionDesc mission;
    mission.listMoney = 500;
    // The mission's own score has moved with the report, so the best before this battle decides.
    mission.score = 200;
    // A best of 0 before the battle means that the mission had not been won, so the full 500 is
    // shown. Any earlier win, here a best of 1, leaves a tenth of it, 50.
    EXPECT_EQ(EndMissionDialog::ShownMoney(mission, 0), 500);
    EXPECT_EQ(EndMissionDialog::ShownMoney(mission, 1), 50);
}

TEST(EndBattleBars, AnimationAndBattlePass) {
    // The share is the time passed over the duration, held at 1: 1.5 of 3 seconds is a half, and 9
    // of 3 does not run past the end.
    EXPECT_FLOAT_EQ(EndBattleAlpha(1.5, 3), 0.5f);
    EXPECT_FLOAT_EQ(EndBattleAlpha(9, 3), 1);
    EXPECT_EQ(BattlepassGain(130, 5), 20) << "26, capped";
    // The second argument divides the first, so 30 / 5 gives 6, which is under the cap of 20.
    EXPECT_EQ(BattlepassGain(30, 5), 6);
    // The fill is the share of the way between two thresholds: (150 - 100) / (200 - 100) = 0.5.
    // Equal thresholds would divide by zero, so that case is answered with a full bar.
    EXPECT_FLOAT_EQ(BattlepassFill(150, 100, 200), 0.5f);
    EXPECT_FLOAT_EQ(BattlepassFill(900, 800, 800), 1) << "the last card has no next threshold: a full bar";
}

/// A practice battle with its own pawn and the end screens beside it.
class EndScreensTest : public SceneTest {
protected:
    EndScreensTest() {
        MakeBattleGround();
        screens = engine::Instantiate(engine::LoadTemplate("end/end_screens"));
        auto battleObject = engine::Object::Create("battle");
        battleObject->SetActive(false);
        battle = battleObject->Add<BattleControllerScript>();
        battleObject->SetActive(true);
        // The backend has answered the battle's report, which the banner waits for before the pages.
        battle->StatsSent = true;
        // Two frames let the new objects start before the menu is looked up and the tests act on
        // it.
        RunFrames(2);
        menu = FindEndScreen("EndBattleMenu_NEW")->Get<EndBattleMenu>();
    }

    engine::Ref<engine::Object> Find(std::string_view path) { return screens->Find(path); }
    // A path that leads to no object counts as not shown, while Text() needs its object and label
    // to exist.
    bool Shown(std::string_view path) {
        engine::Ref<engine::Object> found = Find(path);
        return found && found->active();
    }
    std::string Text(std::string_view path) { return Find(path)->Get<engine::Label>()->text(); }
    engine::Ref<CardPrize> Card(int index) {
        return Find(fmt::format("EndBattleMenu_NEW/frame/pages/cards/row/card{}", index))->Get<CardPrize>();
    }

    /// Through the banner to the menu.
    void End(const EndGameStats& stats) {
        EndBattleMenu::ShowScore(stats, 60, "");
        // Three seconds outlast the banner, which opens the menu when it ends. The ASSERT below
        // returns from this helper only, so the calling test would still go on.
        RunSeconds(3);
        ASSERT_TRUE(menu->object()->active());
    }

    engine::Ref<engine::Object> screens;
    engine::Ref<BattleControllerScript> battle;
    engine::Ref<EndBattleMenu> menu;
};

TEST_F(EndScreensTest, TheBannerShowsTheResultsPanelAndThenTheMenu) {
    struct Case {
        EndGameType type;
        GameType game;
        const char* panel;
        std::string points;
    };
    battle->teamScore = {3, 5, 0, 0};
    // Draw, exit and a network error share the draw panel. The reports follow one another without
    // hiding the banner between them, so each one must also take away the panel of the one before.
    for (const Case& c : {Case{EndGameType::win, GameType::teams, "win", "3 - 5"},
                          Case{EndGameType::draw, GameType::teams, "draw", "3 - 5"},
                          Case{EndGameType::exit, GameType::teams, "draw", "3 - 5"},
                          Case{EndGameType::netError, GameType::teams, "draw", "3 - 5"}}) {
        EndBattleMenu::ShowScore(Stats(c.type, c.game), 60, "");
        RunFrames(1);
        for (const char* panel : {"win", "lose", "draw"}) {
            EXPECT_EQ(Shown(fmt::format("EndScreen/{}", panel)), panel == std::string_view(c.panel)) << c.panel;
        }
        EXPECT_EQ(Text(fmt::format("EndScreen/{}/band/points", c.panel)), c.points);
    }
    // This mode has no teams, so the title gives the player's place and the points line is hidden.
    // Places count from 0 in the report and from 1 on the screen: 0 reads as 1.
    EndGameStats lost = Stats(EndGameType::lose, GameType::shooter);
    lost.place = 0;
    EndBattleMenu::ShowScore(lost, 60, "");
    RunFrames(1);
    EXPECT_EQ(Text("EndScreen/lose/band/title"), Localize::Format("ui_endbattleplace", 1));
    EXPECT_FALSE(Shown("EndScreen/lose/band/points"));
    EXPECT_FALSE(menu->object()->active()) << "the banner plays first";
    RunSeconds(3);
    EXPECT_FALSE(Shown("EndScreen"));
    EXPECT_TRUE(menu->object()->active());
    EXPECT_EQ(menu->endGameStats().endGameType, EndGameType::lose);
}

TEST_F(EndScreensTest, TheMenuPagesForwardAndTheCardsButtonComesOnce) {
    // Three prizes, one for each card: 100 silver, 2 gold and 250 silver. Card 1 is therefore the
    // gold one in the name and icon checks below.
    battle->endGameGift = FastInventar::ParseMultiple("$;100;*;2;$;250", true);
    // Two separate textures stand in as the coin icons, so the comparison by pointer can tell
    // silver from gold. The resource manager is shared beyond this test, which is why the old
    // icons are swapped back afterwards.
    auto silver = std::make_shared<engine::Texture>(), gold = std::make_shared<engine::Texture>();
    std::swap(Velk::RM.silverCoinIcon, silver);
    std::swap(Velk::RM.goldCoinIcon, gold);
    End(Stats(EndGameType::win, GameType::teams));
    RunFrames(2);
    EXPECT_EQ(Text("EndBattleMenu_NEW/frame/pages/scores/title"), Localize::T("ui_endbattlewin"));
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/frame/pages/scores/bonuses/none")) << "no bonuses, and it says so";
    // The menu has five pages, numbered 0 to 4, with the cards last. The first four offer the step
    // forward, and the last one replaces it with the button that opens a card.
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(menu->current(), page);
        EXPECT_TRUE(Shown("EndBattleMenu_NEW/next"));
        EXPECT_FALSE(Shown("EndBattleMenu_NEW/open"));
        menu->onNext();
        RunFrames(1);
    }
    EXPECT_EQ(menu->current(), 4);
    EXPECT_FALSE(Shown("EndBattleMenu_NEW/next"));
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/open"));
    EXPECT_FALSE(Shown("EndBattleMenu_NEW/leave"));
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/frame/pages/cards/choose"));
    EXPECT_EQ(Card(1)->itemname(), Localize::T("ui_shoptitlecoins")) << "gold is named in the form of silver";
    for (int index : {0, 1}) {  // the face shows the prize's own picture
        auto icon = Find(fmt::format("EndBattleMenu_NEW/frame/pages/cards/row/card{}/front/icon", index))
                        ->Get<engine::UiTexture>();
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->texture, index == 0 ? Velk::RM.silverCoinIcon : Velk::RM.goldCoinIcon);
    }
    std::swap(Velk::RM.silverCoinIcon, silver);
    std::swap(Velk::RM.goldCoinIcon, gold);

    // Picking 2, then 0, then opening turns card 0 over.
    Card(2)->OnClick();
    Card(0)->OnClick();
    // A second click on the chosen card must not undo the choice.
    Card(0)->OnClick();
    engine::Ref<EndBattlePageCards> cards = Find("EndBattleMenu_NEW/frame/pages/cards")->Get<EndBattlePageCards>();
    EXPECT_EQ(cards->selectedCard(), Card(0));
    EXPECT_FALSE(Card(2)->Selected());
    // Opening a card ends the picking and brings up the way out, which stayed hidden until then.
    menu->onCardsButtonClick();
    RunSeconds(1);
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/frame/pages/cards/row/card0/front"));
    EXPECT_FALSE(Shown("EndBattleMenu_NEW/frame/pages/cards/row/card1/front"));
    EXPECT_FALSE(Shown("EndBattleMenu_NEW/frame/pages/cards/row/card0/click")) << "no more picking";
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/leave"));
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/frame/pages/cards/video")) << "a video is ready, and the battle gained";

    // The video, closed early, changes nothing; watched to the end, it turns every other card over, one by one.
    services::publisher::SimulatedSdk& sdk = PubSDKApi::client()->sdk();
    // This call only starts the video. The cards wait for the publisher's report of how it ended,
    // so closing it early keeps both the cards and the offer, and the call can be made again.
    cards->GetAllEndbattleCards();
    RunFrames(2);
    ASSERT_TRUE(sdk.playingVideo());
    sdk.CloseVideo();
    RunSeconds(1);
    EXPECT_FALSE(Shown("EndBattleMenu_NEW/frame/pages/cards/row/card1/front"));
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/frame/pages/cards/video"));
    cards->GetAllEndbattleCards();
    RunFrames(2);
    ASSERT_TRUE(sdk.playingVideo());
    sdk.FinishVideo();
    // The first of the two remaining cards turns at once and the second half a second later, so
    // 0.2 seconds falls between them and one more second passes both.
    RunSeconds(0.2f);
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/frame/pages/cards/row/card1/front"));
    EXPECT_FALSE(Shown("EndBattleMenu_NEW/frame/pages/cards/row/card2/front")) << "half a second apart";
    RunSeconds(1);
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/frame/pages/cards/row/card2/front"));
    EXPECT_FALSE(Shown("EndBattleMenu_NEW/frame/pages/cards/video")) << "the offer is used";

    // Another page and back: the cards button stays gone; a toggle going off changes nothing.
    Find("EndBattleMenu_NEW/tabs/cells/scores")->Get<engine::Toggle>()->SetValue(true);
    RunFrames(1);
    EXPECT_EQ(menu->current(), 0);
    Find("EndBattleMenu_NEW/tabs/cells/cards")->Get<engine::Toggle>()->SetValue(true);
    RunFrames(1);
    EXPECT_EQ(menu->current(), 4);
    EXPECT_FALSE(Shown("EndBattleMenu_NEW/open"));
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/leave"));
}

/// The cards' page of a battle that gained `gained` experience, opened with no card chosen.
class CardsVideoTest : public EndScreensTest {
protected:
    void OpenCards(int gained) {
        battle->endGameGift = FastInventar::ParseMultiple("$;100;*;2;$;250", true);
        EndGameStats stats = Stats(EndGameType::win, GameType::teams);
        // The gain goes into the report before End(), because the menu works from the report given
        // to ShowScore.
        stats.deltaExp = gained;
        End(stats);
        for (int page = 0; page < 4; ++page) menu->onNext();
        RunFrames(2);
        menu->onCardsButtonClick();
        // After these four seconds the offer is still open; the countdown test finds its button
        // disabled 16 seconds later.
        RunSeconds(4);
    }

    const std::string video = "EndBattleMenu_NEW/frame/pages/cards/video";
};

TEST_F(CardsVideoTest, ABattleWithoutExperienceOffersNoVideo) {
    // Prizes and clicks are the same as in the next test. Only the experience differs, 0 against
    // 250, so the gain alone decides whether a video is offered.
    OpenCards(0);
    EXPECT_FALSE(Shown(video));
}

// The offer runs out after its countdown: its button stays but takes no more clicks.
TEST_F(CardsVideoTest, TheOfferRunsOut) {
    OpenCards(250);
    ASSERT_TRUE(Shown(video));
    engine::Ref<engine::Button> button = Find(video)->Get<engine::Button>();
    EXPECT_TRUE(button->isEnabled());
    RunSeconds(16);
    // Running out disables the button but does not hide it, so both states have to be checked.
    EXPECT_TRUE(Shown(video));
    EXPECT_FALSE(button->isEnabled()) << "the offer did not run out";
}

TEST_F(EndScreensTest, BothPagesListTheBattlesBonuses) {
    // The lists run in parallel: entry i of each gives the icon and the text of one bonus. Two
    // entries therefore make two children in the grid.
    battle->sumBonusesTex = {"my_location", "sentiment_dissatisfied"};
    battle->sumBonusesStr = {"Kill", "Self-destruct"};
    End(Stats(EndGameType::lose, GameType::teams));
    menu->onNext();
    RunFrames(2);
    for (std::string page : {"scores/bonuses", "statistics/bonuses"}) {
        SCOPED_TRACE(page);
        engine::Ref<engine::Object> grid = Find("EndBattleMenu_NEW/frame/pages/" + page + "/grid");
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->children().size(), 2u);
        EXPECT_FALSE(Shown("EndBattleMenu_NEW/frame/pages/" + page + "/none"));
    }
}

TEST_F(EndScreensTest, WithoutPrizesTheLastPageOnlyLeaves) {
    battle->SendLevelDoneDone("");  // an answer without prizes
    // An empty answer still leaves one entry, of kind NONE. Code that reads the first prize finds
    // something there, and the cards page knows by it that there is nothing to choose.
    ASSERT_TRUE(battle->endGameGift && !battle->endGameGift->empty());
    EXPECT_EQ(battle->endGameGift->front().fi, FastInventar::NONE);
    End(Stats(EndGameType::lose, GameType::teams));
    for (int page = 0; page < 4; ++page) menu->onNext();
    RunFrames(2);
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/leave"));
    EXPECT_FALSE(Shown("EndBattleMenu_NEW/open"));
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/frame/pages/cards/unavailable"));
    EXPECT_FALSE(Shown("EndBattleMenu_NEW/frame/pages/cards/choose"));
}

TEST_F(EndScreensTest, TheLevelPageShowsALevelUpAndTheExperiencePageItsFinalStateWhenShownAgain) {
    EndGameStats stats = Stats(EndGameType::win, GameType::teams);
    stats.playerExp = 600;
    stats.deltaExp = 200;
    stats.playerLevel = 0;
    stats.newLevel = 1;
    // wexp is optional: an empty map makes it present without any entry.
    stats.wexp = std::map<int, int>{};
    End(stats);
    menu->onNext();
    menu->onNext();
    RunFrames(1);
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/frame/pages/level/actual")) << "the bar still fills";
    // The 3.5 seconds outlast the filling of the bar, after which the new level takes the place of
    // the current one.
    RunSeconds(3.5);
    EXPECT_TRUE(Shown("EndBattleMenu_NEW/frame/pages/level/new"));
    EXPECT_FALSE(Shown("EndBattleMenu_NEW/frame/pages/level/actual"));
    menu->onNext();
    RunFrames(1);
    // One frame is too short for the experience page to finish its animation. When the page is
    // shown again it must give the whole gain of 200, not the amount reached when it was left.
    menu->onNext();  // away mid-animation, then back
    RunFrames(1);
    Find("EndBattleMenu_NEW/tabs/cells/experience")->Get<engine::Toggle>()->SetValue(true);
    RunFrames(1);
    EXPECT_EQ(Text("EndBattleMenu_NEW/frame/pages/experience/bars/player/gathered"), "+200 EXP");
}

TEST_F(EndScreensTest, AWonBattleIsMarkedWonAndCountsItsPoints) {
    ASSERT_TRUE(battle->ps);
    // CalcGameStats takes its counts from the player's state and the outcome from its argument.
    // The calls below differ only in that argument, so the changes in win and silver come from it
    // alone.
    battle->ps->points = 40;
    battle->ps->frags = 3;
    EndGameStats won = battle->CalcGameStats(EndGameType::win);
    EXPECT_EQ(won.win, 1);
    EXPECT_EQ(won.deltaFrags, 3);
    EXPECT_EQ(won.endGameType, EndGameType::win);
    EXPECT_TRUE(won.wexp.has_value());
    EXPECT_EQ(battle->CalcGameStats(EndGameType::lose).win, 0);
    EXPECT_EQ(battle->CalcGameStats(EndGameType::exit).deltaMoney, 0) << "leaving pays no silver";
}

TEST_F(EndScreensTest, ACardCountsAndNamesByKind) {
    Localize::table().Load(
        engine::AsBytes("en_US\nweaponNames[3];Launcher\nui_rent24hours;24 hours\nui_upgradefor;for {0}\n"));
    auto object = engine::Object::Create("card");
    engine::Ref<CardPrize> card = object->Add<CardPrize>();
    card->_countPrize = object->Add<engine::Label>();
    card->SetFi({InventarType::Weapons, 3});
    EXPECT_EQ(card->itemname(), "Launcher");
    // For a weapon the count is a term and not a quantity: 1 writes nothing, and 2 writes the text
    // for 24 hours.
    card->SetCnt(1);
    EXPECT_EQ(card->_countPrize->text(), "");
    card->SetCnt(2);
    EXPECT_EQ(card->_countPrize->text(), "24 hours");
    card->SetFi({InventarType::Spec, 2});
    EXPECT_EQ(card->itemname(), "Launcher") << "a kind without a name keeps the last one";
    // A kind without count text must also clear the label, or the 24 hours of the weapon would
    // remain on this card.
    card->SetCnt(5);
    EXPECT_EQ(card->_countPrize->text(), "");
    // The card was made outside the screens' template, so the test removes it itself.
    engine::Destroy(object);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST_F(EndScreensTest, TheLevelUpDialogShowsTheNewLevelAndContinues) {
    engine::Ref<engine::Object> found = FindEndScreen("dialog_levelup");
    ASSERT_TRUE(found);
    engine::Ref<NewLevelDialog> dialog = found->Get<NewLevelDialog>();
    // Levels count from 0 in the code and from 1 on the screen, so 4 is shown as 5.
    dialog->newlevel = 4;
    int continued = 0;
    dialog->onContinue.Add(dialog.get(), [&continued] { ++continued; });
    found->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(Text("dialog_levelup/frame/body/level"), Localize::T("player_level") + "5");
    dialog->onContinueClick();
    EXPECT_EQ(continued, 1);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST_F(EndScreensTest, TheChatShowsTheRoomsLinesAndDropsWhatItCannotRead) {
    engine::Ref<EndBattleChat> chat = Find("EndBattleMenu_NEW/chat")->Get<EndBattleChat>();
    ASSERT_TRUE(chat && OrdaneNetwork::player());
    // The menu is switched on directly, without a report or a banner, because the chat only needs
    // its parent to be active.
    menu->object()->SetActive(true);
    RunFrames(1);
    // The name is set before the first message, since the chat line is built from it.
    OrdaneNetwork::SetPlayerName("Player7");
    int self = OrdaneNetwork::player()->ID();
    // Only this message has the chat's event code, a readable list and a sender in the room. The
    // others each break one rule: an unknown sender, a payload that is no list, another event
    // code, a missing signature and a signature that fails. One line is therefore expected.
    chat->OnEvent(EndBattleChat::kChatEvent, engine::Value(engine::Array{"hi", false}), self);
    chat->OnEvent(EndBattleChat::kChatEvent, engine::Value(engine::Array{"ghost", false}), self + 100);
    chat->OnEvent(EndBattleChat::kChatEvent, engine::Value("not a list"), self);
    chat->OnEvent(4, engine::Value(engine::Array{"vote", false}), self);
    chat->SendChatMessage("no signature");
    chat->SendChatMessage("forged.a.b");  // its signature does not verify
    const auto& lines = Find("EndBattleMenu_NEW/chat")->Get<HUDChat>()->paragraphs();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Player7: hi");
    // Empties the error log, so that whatever the dropped messages logged is not left over at the
    // end of the test.
    TakeErrors();
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST_F(EndScreensTest, ABattleWithoutTeamsShowsNoTeamScore) {
    battle->teamScore = {0, 0, 0, 0};
    // The report names no wave, so the title is that of an ordinary defeat.
    EndBattleMenu::ShowScore(Stats(EndGameType::lose, GameType::survival), 60, "");
    RunFrames(1);
    EXPECT_TRUE(Shown("EndScreen/lose"));
    EXPECT_FALSE(Shown("EndScreen/lose/band/points")) << "survival has no teams to score";
    EXPECT_EQ(Text("EndScreen/lose/band/title"), Localize::T("ui_endbattlelose")) << "nor a place";
}

TEST(EndRoundTexts, KillsDeathsRatioAndRating) {
    EndGameStats stats = Stats(EndGameType::exit, GameType::bomb);
    // Nine kills over four deaths give 2.25. Without deaths the ratio is 0.00, as on the battle's
    // own pages.
    stats.deltaFrags = 9;
    stats.deadTimes = 4;
    stats.deltaRating = 25;
    EXPECT_EQ(EndRoundTexts::Kills(stats), Localize::T("ui_stata_kills") + " 9");
    EXPECT_EQ(EndRoundTexts::Deaths(stats), Localize::T("ui_stata_dead") + " 4");
    EXPECT_EQ(EndRoundTexts::KillDeath(stats), Localize::T("ui_statacompet_kd") + " 2.25");
    stats.deadTimes = 0;
    EXPECT_EQ(EndRoundTexts::KillDeath(stats), Localize::T("ui_statacompet_kd") + " 0.00");
    // The plain rating text goes into a translated sentence. Both sides of this comparison use the
    // same formatting, so the check after it makes sure that the placeholder was really filled.
    EXPECT_EQ(EndRoundTexts::Rating(stats), Localize::Format("ui_playerRating", "1540(+25)"));
    EXPECT_EQ(EndRoundTexts::Rating(stats).find("{0}"), std::string::npos);
}

TEST_F(EndScreensTest, TheRoundScreenCountsDownOnlyWhileTheBattleGoesOn) {
    struct Case {
        EndGameType type;
        GameType game;
        bool countdown;
    };
    // An exit or a network error leaves the battle open, so the next round is counted down to. A
    // win or a draw ends it, and dominating shows no countdown even for an exit.
    for (const Case& c :
         {Case{EndGameType::exit, GameType::bomb, true}, Case{EndGameType::netError, GameType::teams, true},
          Case{EndGameType::win, GameType::bomb, false}, Case{EndGameType::draw, GameType::bomb, false},
          Case{EndGameType::exit, GameType::dominating, false}}) {
        // The trace number joins both enumerators: type 2 with game 3 would read 203.
        SCOPED_TRACE(static_cast<int>(c.type) * 100 + static_cast<int>(c.game));
        EndGameStats stats = Stats(c.type, c.game);
        EXPECT_EQ(EndRoundMenu::CountsDown(stats), c.countdown);
        EndRoundMenu::ShowScore(stats, 60, "The bomb exploded: round won");
        RunFrames(1);
        ASSERT_TRUE(Shown("EndRoundPVP"));
        EXPECT_TRUE(EndRoundMenu::IsOpen());
        EXPECT_EQ(Text("EndRoundPVP/band/caption"), "The bomb exploded: round won");
        EXPECT_TRUE(Shown("EndRoundPVP/band/continue"));
        EXPECT_EQ(Shown("EndRoundPVP/band/countdown"), c.countdown) << "no countdown, no words of one";
        if (c.countdown) EXPECT_EQ(Text("EndRoundPVP/band/countdown/seconds"), "5");
        // The countdown starts at 5. After 2.5 seconds 2.5 are left, which round up to 3, and
        // another three seconds pass its end.
        RunSeconds(2.5);
        if (c.countdown) EXPECT_EQ(Text("EndRoundPVP/band/countdown/seconds"), "3");
        RunSeconds(3);
        EXPECT_EQ(Shown("EndRoundPVP"), !c.countdown) << "the next round takes the screen away";
        // Without a countdown the screen stays open, so it is hidden by hand before the next case
        // and before the last check of IsOpen.
        FindEndScreen("EndRoundPVP")->SetActive(false);
    }
    EXPECT_FALSE(EndRoundMenu::IsOpen());
}

TEST_F(EndScreensTest, ContinuingLeadsThroughBothSummariesToTheLevelUp) {
    // An exit in this mode starts the countdown, which gives the test something to cancel by
    // continuing after one second.
    EndGameStats stats = Stats(EndGameType::exit, GameType::bomb);
    stats.deltaFrags = 9;
    stats.deadTimes = 4;
    stats.playerExp = 0;
    stats.deltaExp = 250;
    stats.newLevel = 1;
    // The 95 comes back in the second summary as the time of the round, in seconds.
    EndRoundMenu::ShowScore(stats, 95, "Your team is down: round lost");
    RunSeconds(1);
    FindEndScreen("EndRoundPVP")->Get<EndRoundMenu>()->onContionue();
    RunFrames(1);
    EXPECT_FALSE(Shown("EndRoundPVP"));
    ASSERT_TRUE(Shown("konec_raunda_COMPETITIVE")) << "a public room shows the rating first";
    EXPECT_EQ(Text("konec_raunda_COMPETITIVE/frame/body/kd"), Localize::T("ui_statacompet_kd") + " 2.25");
    // Six seconds carry the test past the moment at which the five-second countdown would have
    // ended. Had it still been running, it would have taken the screens away.
    RunSeconds(6);
    EXPECT_TRUE(Shown("konec_raunda_COMPETITIVE")) << "continuing cancelled the countdown's end";

    // Each summary opens the next screen from its own exitDialog: first the rating, then the
    // round's figures, then the new level.
    FindEndScreen("konec_raunda_COMPETITIVE")->Get<EndRoundCompetitiveDialog>()->exitDialog();
    RunFrames(1);
    EXPECT_FALSE(Shown("konec_raunda_COMPETITIVE"));
    ASSERT_TRUE(Shown("konec_raunda_NEW"));
    const std::string summary = "konec_raunda_NEW/frame/body/";
    EXPECT_EQ(Text(summary + "rows/frags/value"), "9");
    EXPECT_EQ(Text(summary + "rows/time/value"), "95" + Localize::T("sec"));
    EXPECT_EQ(Text(summary + "rows/money/value"), "120");
    EXPECT_EQ(Text(summary + "caption"), "Your team is down: round lost");
    // The experience counts up along with the bar, so the final text and the final fill can only
    // be compared after the animation.
    RunSeconds(4);
    EXPECT_EQ(Text(summary + "level/exp"), EndRoundTexts::Experience(0, 250, 250))
        << "the whole gain once the bar has filled";
    EXPECT_EQ(Text(summary + "level/name"), Localize::T("player_level") + "1");
    // The bar is checked against the level curve itself, from 0 experience with 250 gained, so a
    // change to the curve does not break this test.
    float filled = FindEndScreen("konec_raunda_NEW")->Get<EndRoundNewDialog>()->expSlider->value();
    EXPECT_FLOAT_EQ(filled, LevelCurve::GetExpToLevelUpAlpha(0, 250));

    FindEndScreen("konec_raunda_NEW")->Get<EndRoundNewDialog>()->exitDialog();
    RunFrames(1);
    EXPECT_FALSE(Shown("konec_raunda_NEW"));
    ASSERT_TRUE(Shown("dialog_levelup")) << "a level gained is shown before leaving";
    // The dialog gets the report's newLevel unchanged and adds one only when it writes the text.
    EXPECT_EQ(FindEndScreen("dialog_levelup")->Get<NewLevelDialog>()->newlevel, 1);
}

}  // namespace
}  // namespace velk
