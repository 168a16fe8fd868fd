/*
 * Loads the real MainMenu scene over a prepared profile and checks what the player sees and what
 * gets stored. The fixture builds an app object with the services and the profile, loads the scene
 * and runs a few frames; tests then change the profile, preferences or squad state and reload the
 * scene or show the home tab again. Preferences, the hot marks, the chat mode and the quality
 * level live outside the scene, so tests that touch them must set them up or put them back. Two
 * plain tests need no scene and check decision functions by tables.
 */
#include "game/ui/menus/main_menu.h"

#include <limits>
#include <set>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/assets/assets.h"
#include "engine/assets/templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/host/preferences.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/quality.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/ui_root.h"
#include "game/backend/game_params_script.h"
#include "game/backend/rating_config.h"
#include "game/battle/end_game_stats.h"
#include "game/core/items/inventory_script.h"
#include "game/core/music_manager_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/core/velk_quality.h"
#include "game/net/chat/chat_manager.h"
#include "game/net/kelvor_view.h"
#include "game/player/look/dress_script.h"
#include "game/player/player_script.h"
#include "game/ui/framework/head_panel.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/menus/home_menu.h"
#include "game/ui/menus/menu_player_folow.h"
#include "game/ui/menus/options_menu.h"
#include "game/ui/screens/burger_popup.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

namespace prefs = engine::Preferences;

/// The menu scene as the game ships it, after a sign-in: the state holder, the item catalogue and a profile of
/// level 3 with silver and gold, all kept across scenes.
class MainMenuTest : public SceneTest {
protected:
    // The chat mode is static and would otherwise stay at 0 for the tests that run after this one.
    ~MainMenuTest() override { ChatManager::chatMode = ChatManager::kRealtimeMode; }
    MainMenuTest() {
        // Stored settings outlive a test, so they are wiped before the app starts and reads them.
        prefs::DeleteAll();
        ChatManager::chatMode = 0;  // no chat service
        engine::UiRoot::SetWindowSize({1280, 720});
        StartApp();
    }

    // Kept apart from the constructor so that a test can start the app a second time without
    // wiping the preferences.
    void StartApp() {
        app = engine::Object::Create("app");
        app->KeepAcrossScenes();
        app->Add<ObjectsHolderScript>();
        engine::Instantiate(engine::LoadTemplate("services/inventory"), app);
        profile = app->Add<GameParamsScript>();
        profile->Init();
        profile->playerName = "Ada";
        // The index counts from zero, so 2 is shown as level 3.
        profile->playerLevelIndex = 2;
        profile->playerExp = 260;
        profile->playerMoney = 1500;
        profile->playerMoney3 = 12.5f;
        profile->playerCharConfig[0].skin = 2;
        // The scene comes last because the menu reads the services and the profile when it starts.
        engine::LoadScene("MainMenu");
        RunFrames(3);
    }

    // An empty result stands for a hidden object in these tests: a dialog or tab that is switched
    // off is not found by its path.
    engine::Ref<engine::Object> Find(std::string_view path) { return engine::FindObject(path); }
    // Switching the home view off and on makes it run again what it does on being shown, without a
    // scene load. The reference is taken first, while the view can still be found.
    void ShowHomeAgain() {
        engine::Ref<engine::Object> home = Find("ui/menu/tabs/home");
        home->SetActive(false);
        home->SetActive(true);
        RunFrames(1);
    }
    std::string Text(std::string_view path) { return Find(path)->Get<engine::Label>()->text(); }
    engine::Ref<engine::Object> Stand() { return engine::FindObject("/room/stand"); }
    /// From -180 to 180 degrees.
    float StandYaw() {
        float yaw = engine::EulerAngles(Stand()->localRotation()).y;
        // A yaw of 350 becomes -10, so a small turn to either side of zero stays a small number
        // when compared with the target.
        return yaw > 180 ? yaw - 360 : yaw;
    }

    engine::Ref<engine::Object> app;
    // It belongs to the kept app object, so values written here are what the next load of MainMenu
    // shows.
    engine::Ref<GameParamsScript> profile;
};

TEST_F(MainMenuTest, TheHomeViewShowsTheProfileAndTheDressedCharacter) {
    EXPECT_EQ(Text("ui/menu/tabs/home/profile/name"), "Ada");
    EXPECT_EQ(Text("ui/menu/tabs/home/profile/level/badge/number"), "3");
    EXPECT_EQ(Text("ui/menu/topbar/balances/silver/amount"), "1500");
    EXPECT_EQ(Text("ui/menu/topbar/balances/gold/amount"), "12.50");
    EXPECT_FALSE(Find("ui/dialogs/dialog_name")) << "a player with a name is not asked for one";
    engine::Ref<DressScript> body = Stand()->GetInChildren<DressScript>();
    ASSERT_TRUE(body);
    // The text starts with the skin, 2 from the profile, followed by a 0 and eight clothing slots,
    // where -1 means that nothing is worn.
    EXPECT_EQ(body->dressText(), "2;0;-1;-1;-1;-1;-1;-1;-1;-1");
    EXPECT_EQ(Lox2UI::currentMenu(), Find("ui/menu"));

    // Silver that changes by any road shows within a frame.
    profile->playerMoney = 1750;
    RunFrames(1);
    EXPECT_EQ(Text("ui/menu/topbar/balances/silver/amount"), "1750");
}

// The room's body is a copy of the battle's without the parts of a pawn: nothing of it plays, collides, streams or
// looks through a camera in the menu, and it stands in the menu pose on the room's layer.
TEST_F(MainMenuTest, TheRoomsBodyIsTheBattleBodyWithoutThePartsOfAPawn) {
    // A single child means the body was not built twice while the scene started.
    ASSERT_EQ(Stand()->childCount(), 1);
    engine::Ref<engine::Object> body = Stand()->child(0);
    EXPECT_EQ(body->name(), "player");
    EXPECT_FALSE(body->GetInChildren<PlayerScript>(engine::Search::All));
    EXPECT_FALSE(body->GetInChildren<KelvorView>(engine::Search::All));
    EXPECT_FALSE(body->GetInChildren<engine::Collider>(engine::Search::All));
    EXPECT_FALSE(body->GetInChildren<engine::Animator>(engine::Search::All));
    EXPECT_FALSE(body->GetInChildren<engine::Camera>());
    // The name label is kept in the copy but switched off, so it is looked up through the body
    // rather than by a scene path.
    EXPECT_FALSE(body->Find("TextName")->activeSelf());
    // With the Animator gone, the pose comes from a ClipPlayer on the body itself.
    engine::Ref<engine::ClipPlayer> pose = body->Get<engine::ClipPlayer>();
    ASSERT_TRUE(pose);
    EXPECT_TRUE(pose->isPlaying());
    EXPECT_EQ(body->Find("Model")->layer(), engine::LayerNamed("MenuRoom"));
    EXPECT_TRUE(body->FindDescendant("WeaponObjHand")->childCount() > 0) << "the rifle is not in the hand";
}

// The body's head follows the pointer: the point it looks at eases towards the pointer's at 2 units a second.
TEST_F(MainMenuTest, TheRoomBodysLookEasesTowardsThePointer) {
    engine::Ref<MenuPlayerFolow> look = Stand()->GetInChildren<MenuPlayerFolow>();
    ASSERT_TRUE(look && look->head);
    // One frame lets the component work out worldPos, the pointer's point, before the test reads
    // it.
    RunFrames(1);
    engine::Vec3 pointer = look->worldPos;
    // The eased point is placed 10 units away. Half a second at 2 units a second covers 1 unit,
    // which leaves the 9 expected below.
    look->worldPos0 = pointer + engine::Vec3{10, 0, 0};
    RunFrames(30);  // half a second
    EXPECT_NEAR(glm::distance(look->worldPos0, pointer), 9, 0.05);
    EXPECT_LT(glm::distance(look->worldPos, pointer), 1e-3f) << "the pointer stood still";
}

TEST_F(MainMenuTest, ADragTurnsTheCharacterTowardTheDraggedYaw) {
    engine::Ref<HomeMenu> home = HomeMenu::Instance();
    ASSERT_TRUE(home);
    // newCharRotation is the yaw aimed for, while StandYaw is the yaw reached so far; a drag
    // changes the first at once and the second over later frames.
    float start = home->newCharRotation;
    float before = StandYaw();
    for (int step = 0; step < 6; ++step) home->TurnCharacter(-9);  // units leftwards, all within one frame
    // Six steps of -9 add up to -54 units, and the target moves by kDragTurn for each unit. The
    // checks below expect the yaw to rise, which holds only for a negative kDragTurn.
    EXPECT_NEAR(home->newCharRotation, start - HomeMenu::kDragTurn * 54, 0.01) << "the frame's time changes nothing";
    EXPECT_NEAR(StandYaw(), before, 0.01) << "it follows over the next frames";
    RunFrames(1);
    float moved = StandYaw();
    EXPECT_GT(moved, before);
    // After one frame the stand must lie strictly between its old yaw and the target, which rules
    // out both standing still and jumping there.
    EXPECT_LT(moved, home->newCharRotation);
    RunSeconds(3);
    EXPECT_NEAR(StandYaw(), home->newCharRotation, 0.5);
}

TEST_F(MainMenuTest, TheMusicHasTheMenuTrackAndThreeBattleTracks) {
    ASSERT_TRUE(Velk::MM);
    engine::Ref<engine::AudioSource> source = Velk::MM->object()->Get<engine::AudioSource>();
    ASSERT_TRUE(source);
    // The menu track needs some time to be chosen and set as the clip before its name can be read.
    RunSeconds(3);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name(), "menu/music");
    // A set keeps a repeated name once, so a size of 3 at the end proves that the three tracks
    // differ.
    std::set<std::string> battle;
    for (int track = 1; track <= 3; ++track) {
        Velk::MM->ChangeMusic(track);
        RunSeconds(5);  // the old track fades out, the new one in
        ASSERT_TRUE(source->clip) << track;
        EXPECT_TRUE(source->isPlaying()) << track;
        EXPECT_GT(source->clip->length(), 0) << track;
        // Back at the full music volume, the fade is over; a lower value would mean that it was
        // still running.
        EXPECT_FLOAT_EQ(source->volume, Velk::MM->musicVolume) << track;
        battle.insert(source->clip->name());
    }
    EXPECT_EQ(battle.size(), 3u);
    EXPECT_FALSE(battle.contains("menu/music"));
}

TEST_F(MainMenuTest, TheHomeTabOpensTheLevelUpDialogOnceTheLevelHasRisen) {
    EXPECT_FALSE(Find("ui/dialogs/dialog_levelup")) << "no rise yet";
    // Showing the tab again at an unchanged level must not count as a rise.
    ShowHomeAgain();
    EXPECT_FALSE(Find("ui/dialogs/dialog_levelup"));
    // Index 3 is shown as level 4 in the dialog, and the bonus of 5 becomes the gift amount.
    profile->playerLevelIndex = 3;
    profile->newLevelBonus = 5;
    engine::LoadScene("MainMenu");  // back from the battle that raised it
    RunFrames(3);
    ASSERT_TRUE(Find("ui/dialogs/dialog_levelup"));
    EXPECT_EQ(Text("ui/dialogs/dialog_levelup/frame/body/level"), Localize::T("player_level") + "4");
    EXPECT_EQ(Text("ui/dialogs/dialog_levelup/frame/body/gift/amount"), "5");
    Find("ui/dialogs/dialog_levelup/frame/body/continue")->Get<engine::Button>()->click();
    RunFrames(1);
    EXPECT_FALSE(Find("ui/dialogs/dialog_levelup"));
    // Closing the dialog must also settle the rise, or the tab would open it again each time it is
    // shown.
    ShowHomeAgain();
    EXPECT_FALSE(Find("ui/dialogs/dialog_levelup")) << "once for each rise";
}

TEST_F(MainMenuTest, TheRoomCharacterHoldsTheRifleAheadOfItsBody) {
    // The test calls the handler itself instead of waiting for a load, so the body is set up by
    // the same path as in the game.
    MainMenu::meinMenu()->onPlayerModelsLoaded();  // the bundle of the bodies has come
    RunSeconds(1);
    engine::Ref<engine::Object> rifle = Stand()->FindDescendant("rifle");
    // The rifle hangs two levels below the hand, with one object in between, so the check goes
    // through the parent's parent.
    ASSERT_TRUE(rifle && rifle->parent()->parent()->name() == "WeaponObjHand") << "the rifle is not in the hand";
    engine::Ref<engine::Object> chest = Stand()->FindDescendant("chest");
    ASSERT_TRUE(chest);
    // Four samples a second apart catch the idle at different moments, since a single one could
    // happen to fall on a good pose.
    for (int turn = 0; turn < 4; ++turn) {  // through the breath and the glance of the idle
        engine::Vec3 ahead = Stand()->forward();
        // For unit directions, a dot product of 0.85 allows the rifle to stray about 32 degrees
        // from straight ahead.
        EXPECT_GT(glm::dot(rifle->forward(), ahead), 0.85f) << "the rifle points elsewhere than ahead";
        // The offset from chest to rifle is projected on the forward direction, so only distance
        // in front of the body counts, not height or sideways shift.
        EXPECT_GT(glm::dot(rifle->position() - chest->position(), ahead), 0.15f) << "the rifle lies in the torso";
        RunSeconds(1);
    }
}

TEST_F(MainMenuTest, ANamelessPlayerIsAskedForANameAndTheSquadHidesPlay) {
    engine::Ref<MainMenu> root = MainMenu::meinMenu();
    ASSERT_TRUE(root);
    // No current tab means that the home view is shown.
    EXPECT_EQ(root->head->currentTab(), nullptr);

    // The squad state outlives the scene; in a squad the room camera draws back to show the members.
    engine::Ref<engine::Object> camera = Find("/room/camera");
    // The code is given in small letters and kept in capitals. The checks below also expect this
    // call to make the player the squad's owner.
    root->JoinSquad("abc12", true);
    EXPECT_EQ(MainMenu::SquadCode(), "ABC12");
    EXPECT_EQ(MainMenu::squadOwnerId(), profile->playerId);
    // The camera glides to its squad place, so the position is compared only after it has had time
    // to arrive.
    RunSeconds(4);
    EXPECT_NEAR(glm::distance(camera->position(), Find("/room/camera_squad")->position()), 0, 0.01);
    EXPECT_FALSE(Find("ui/menu/tabs/home/play")) << "a squad member waits for the squad's start";
    engine::Ref<engine::Object> mode = Find("ui/menu/tabs/home/squad_mode");
    // The reference is kept because the same button is checked again after the squad is left and
    // joined anew.
    ASSERT_TRUE(mode) << "the squad's mode button takes Play's place";
    EXPECT_FALSE(mode->Get<engine::Button>()->isEnabled()) << "the player is not the squad's master";
    EXPECT_FALSE(Find("ui/menu/tabs/home/squad_mode/edit"));
    // Without a chat no member is listed, so the master becomes the largest id there is: make it the player's.
    root->LeaveSquad();
    profile->playerId = std::numeric_limits<int>::max();
    // The player now equals the elected master, so the button that was disabled above becomes
    // usable and its edit mark appears.
    root->JoinSquad("abc12", true);
    RunFrames(2);
    EXPECT_TRUE(mode->Get<engine::Button>()->isEnabled()) << "the master alone chooses the mode";
    EXPECT_TRUE(Find("ui/menu/tabs/home/squad_mode/edit"));
    root->LeaveSquad();
    EXPECT_FALSE(Find("ui/menu/tabs/home/squad_mode"));
    EXPECT_TRUE(Find("ui/menu/tabs/home/play"));
    EXPECT_FALSE(MainMenu::isSquad());
    // Leaving sends the camera back by the same slow move.
    RunSeconds(4);
    EXPECT_NEAR(glm::distance(camera->position(), Find("/room/camera_default")->position()), 0, 0.01);
    // The variable starts at 0 so that the -1 checked below must have been written by the call.
    // Outside a squad no team is preset.
    int team = 0;
    EXPECT_FALSE(MainMenu::ExpectedTeamInRoomAndSquad().IsPresetedTeamKey(team));
    EXPECT_EQ(team, -1);

    // The name is cleared before the load because the menu decides on the question while it
    // starts.
    profile->playerName.clear();
    engine::LoadScene("MainMenu");
    RunFrames(3);
    EXPECT_TRUE(Find("ui/dialogs/dialog_name"));
}

TEST_F(MainMenuTest, TheMenuColumnShowsTheButtonsThatWorkAndTheBurgerListsTheSettings) {
    // Hidden buttons take no cell: those that work follow one another a cell apart, the free box and the news before
    // the options, all above Play.
    engine::Ref<engine::Object> loadout = Find("ui/menu/tabs/home/menu_buttons/loadout");
    engine::Ref<engine::Object> freebox = Find("ui/menu/tabs/home/menu_buttons/freebox");
    engine::Ref<engine::Object> news = Find("ui/menu/tabs/home/menu_buttons/news");
    engine::Ref<engine::Object> options = Find("ui/menu/tabs/home/menu_buttons/options");
    ASSERT_TRUE(loadout && freebox && news && options);
    engine::Ref<engine::Object> shop = Find("ui/menu/tabs/home/menu_buttons/shop");
    ASSERT_TRUE(shop) << "the store leads the column";
    // The vertical position grows downwards here, so a smaller value means higher in the column.
    EXPECT_LT(shop->localPosition().y, loadout->localPosition().y);
    engine::Ref<engine::Object> tasks = Find("ui/menu/tabs/home/menu_buttons/tasks");
    ASSERT_TRUE(tasks);
    // One cell is 40 units high. Equal gaps from loadout through tasks, freebox and news to
    // options show that hidden buttons leave no hole.
    EXPECT_NEAR(tasks->localPosition().y - loadout->localPosition().y, 40, 0.01);
    EXPECT_NEAR(freebox->localPosition().y - tasks->localPosition().y, 40, 0.01);
    EXPECT_NEAR(news->localPosition().y - freebox->localPosition().y, 40, 0.01);
    EXPECT_NEAR(options->localPosition().y - news->localPosition().y, 40, 0.01);
    engine::Ref<engine::Widget> last = options->Get<engine::Widget>();
    engine::Ref<engine::Widget> play = Find("ui/menu/tabs/home/play")->Get<engine::Widget>();
    ASSERT_TRUE(last && play);
    // A rectangle without height would make the comparison with Play below meaningless.
    EXPECT_GT(last->screenRect().height, 0) << "the column is laid out";
    EXPECT_LE(last->screenRect().max().y, play->screenRect().y) << "Play covers the options";

    engine::Ref<MainMenu> root = MainMenu::meinMenu();
    ASSERT_TRUE(root && root->head);
    EXPECT_TRUE(Find("ui/menu/topbar/burger_button")) << "the burger shows on the home view";
    // The handlers are called directly, and the frame after each lets the popup or the tab settle
    // before it is looked up.
    root->head->onBurgerClick();
    RunFrames(1);
    ASSERT_TRUE(Find("ui/burger_popup"));
    EXPECT_TRUE(Find("ui/burger_popup/list/entries/friends")) << "the burger lists the friends";
    Find("ui/burger_popup")->Get<BurgerPopup>()->onSettingsClick();
    RunFrames(1);
    EXPECT_FALSE(Find("ui/burger_popup")) << "an entry leaves the list behind";
    EXPECT_EQ(root->head->currentTab(), Find("ui/menu/tabs/options_menu"));
    EXPECT_FALSE(Find("ui/menu/topbar/burger_button")) << "the burger shows on the home view only";
    // Nothing was open before the options, so closing them leads back to the home view.
    Lox2Menu::CloseAndPopTab();
    RunFrames(1);
    EXPECT_TRUE(Find("ui/menu/tabs/home"));
}

TEST_F(MainMenuTest, ARatingRewardThatWaitsLightsTheCareerBadge) {
    profile->ratingRewardsConf = engine::LoadAsset<RatingConfigObj>("catalogues/rating_ranks");
    ASSERT_TRUE(profile->ratingRewardsConf);
    // The mark registry outlives scenes, so an earlier mark is cleared before the test relies on
    // its absence.
    HotMarker::ToggleMark("career_menu", false);
    profile->playerRating = 150;  // the second rank, whose reward was taken
    // The bonus holds the rating up to which rewards were taken. At 150 against 150 nothing waits.
    profile->ratingBonus = 150;
    ShowHomeAgain();
    EXPECT_FALSE(HotMarker::IsMarked("career_menu"));

    // The rating of 320 is now ahead of the 150 already rewarded, so a reward waits once the home
    // view is shown again.
    profile->playerRating = 320;  // two ranks up
    ShowHomeAgain();
    EXPECT_TRUE(HotMarker::IsMarked("career_menu")) << "the home view shows it again";
    // The mark would otherwise stay hot for the tests that follow.
    HotMarker::ToggleMark("career_menu", false);
}

// ChooseAfterBattle decides from the given facts alone, so no scene is needed and each row stands
// by itself. Fields that a row leaves out take their defaults.
TEST(AfterBattleTest, OnlyAThirdBattleWonRefreshesTheRateTimerAndOnlyAModestWinnerMayGetTheInterstitial) {
    using After = MainMenu::AfterBattle;
    constexpr int win = 2, lose = 3, exit = 0;
    struct Case {
        MainMenu::AfterBattleFacts facts;
        After expected;
    };
    // The refresh needs all three of a due timer, exactly 3 games and a win: the same facts with 4
    // games give the interstitial. A win with 5 frags against 2 deaths also gives it, unless the
    // coin, vip or paying turns it into the video offer. A win at 2 against 2 and a loss give the
    // offer, while an exit gives the interstitial even for a vip.
    const Case cases[] = {
        {{.rateAppDue = true, .gamesPlayed = 3, .result = win}, After::RateAppRefresh},
        {{.rateAppDue = true, .gamesPlayed = 3, .result = lose}, After::VideoOffer},
        {{.rateAppDue = true, .gamesPlayed = 3, .result = exit}, After::Interstitial},
        {{.rateAppDue = false, .gamesPlayed = 3, .result = win, .frags = 5, .deaths = 2}, After::Interstitial},
        {{.rateAppDue = true, .gamesPlayed = 4, .result = win, .frags = 5, .deaths = 2}, After::Interstitial},
        {{.result = win, .frags = 5, .deaths = 2}, After::Interstitial},
        {{.coinSaysVideo = true, .result = win, .frags = 5, .deaths = 2}, After::VideoOffer},
        {{.vip = true, .result = win, .frags = 5, .deaths = 2}, After::VideoOffer},
        {{.paying = true, .result = win, .frags = 5, .deaths = 2}, After::VideoOffer},
        {{.result = win, .frags = 2, .deaths = 2}, After::VideoOffer},
        {{.coinSaysVideo = true, .vip = true, .result = exit}, After::Interstitial},
    };
    for (const Case& c : cases) {
        // The message names the games, result and frags, since the line number would be the same
        // for every failing row.
        EXPECT_EQ(MainMenu::ChooseAfterBattle(c.facts), c.expected)
            << "games " << c.facts.gamesPlayed << ", result " << c.facts.result << ", frags " << c.facts.frags;
    }
}

TEST_F(MainMenuTest, AfterTheTutorialTheNameIsAskedAndAfterTheThirdBattleTheRateTimerIsRefreshed) {
    // The holder's last map stands in for a battle that was just left; the menu reads it on load
    // to decide what to show.
    auto previous = std::make_shared<ObjectsHolderScript::TempMap>();
    previous->Id = 0;
    previous->mapName = "sr_tutorial";
    Velk::OH->lastTempMap = previous;
    engine::LoadScene("MainMenu");
    RunFrames(3);
    EXPECT_TRUE(Find("ui/dialogs/dialog_name")) << "a player with a name is asked for one after the tutorial";
    // The missing key shows that no timer was started, which a stored 0 could not tell apart from
    // a default.
    EXPECT_FALSE(prefs::Has("rateappt")) << "the tutorial counts as no battle";
    Find("ui/dialogs/dialog_name")->SetActive(false);

    // The holder shares this object and is kept across scenes, so changing it here is enough to
    // turn the tutorial into a won battle.
    previous->mapName = "dockyard";
    previous->endGameStats = std::make_shared<EndGameStats>();
    previous->endGameStats->endGameType = EndGameStats::EndGameType::win;
    // Three games, a win and an overdue timer are together the facts that choose the refresh.
    prefs::SetInt("games_played", 3);
    // At clock 0 this stored time is kRateAppEvery + 1 old, just past the limit.
    prefs::SetInt("rateappt", -MainMenu::kRateAppEvery - 1);  // the clock without a server reads 0
    engine::LoadScene("MainMenu");
    RunFrames(3);
    EXPECT_FALSE(Find("ui/dialogs/dialog_name"));
    int stored = prefs::GetInt("rateappt", 0);
    EXPECT_EQ(stored, 0) << "the timer starts again from the server's time";
    // The battle is still the last one and still won, but the timer was just restarted, so it is
    // not due again.
    engine::LoadScene("MainMenu");
    RunFrames(3);
    EXPECT_EQ(prefs::GetInt("rateappt", 0), stored) << "refreshed once within its 16 hours";
}

TEST(SquadMasterTest, TheOwnerAmongTheMembersLeadsElseTheSmallestId) {
    // Owner 12 leads when listed, even though 7 is smaller. When 12 is absent, 7 leads as the
    // smallest id. With no members the result is the largest int, and an owner of 0 who is not
    // listed leaves the lead to member 5.
    const struct {
        std::vector<int> members;
        int owner;
        int master;
    } cases[] = {
        {{40, 12, 7}, 12, 12},
        {{40, 7}, 12, 7},
        {{}, 12, 2147483647},
        {{5}, 0, 5},
    };
    for (const auto& [members, owner, master] : cases) {
        EXPECT_EQ(MainMenu::ElectSquadMaster(members, owner), master) << owner;
    }
}

// ApplyDress fills a slot from the skin's defaultDress only where the given value is -1. The skin
// here brings a cap and boots, while the player already wears something in the boots' slot.
TEST_F(MainMenuTest, TheRoomCharacterWearsTheSkinsOwnClothesOnlyWhereNothingIsWorn) {
    engine::Ref<MainMenu> root = MainMenu::meinMenu();
    engine::Ref<engine::Object> body = Stand()->child(0);
    engine::Ref<DressScript> dress = body->Get<DressScript>();
    auto recruit = Velk::IS->skins[0];
    auto cap = std::make_shared<DressDescObj>();
    cap->id = 9;
    cap->group = DressGroup::Head;
    auto boots = std::make_shared<DressDescObj>();
    boots->id = 11;
    boots->group = DressGroup::Foot;
    // A copy is changed, so the catalogue's own first skin keeps its clothes.
    auto own = std::make_shared<SkinDescObj>(*recruit);
    own->defaultDress = {cap, boots};
    Velk::IS->skins.push_back(own);
    // The added skin is the last one, and its place in the list serves as the skin number.
    int skin = static_cast<int>(Velk::IS->skins.size()) - 1;

    // The first slot is empty and gets cap 9. The third already holds 7, so boots 11 are not used
    // and the text reads 9, 3, 7.
    root->ApplyDress(skin, {-1, 3, 7, -1, -1, -1, -1, -1});
    EXPECT_EQ(dress->dressText(), fmt::format("{};0;9;3;7;-1;-1;-1;-1;-1", skin)) << "the worn boots stay";
    // The extra skin is taken out again so that the shared catalogue ends as it began.
    Velk::IS->skins.pop_back();
}

TEST_F(MainMenuTest, AClosedGameIsReportedOnceAndAMalformedOneStays) {
    // A full record has five parts separated by semicolons. The one stored further down has two,
    // which is reported as an error and left in place.
    prefs::SetText("game_closed", "teams;dockyard;4;game_closed;75");
    MainMenu::SendClosedGame();
    // The fallback "-" separates an emptied record, which reads as "", from a key that does not
    // exist.
    EXPECT_EQ(prefs::GetText("game_closed", "-"), "");
    prefs::SetText("game_closed", "teams;dockyard");
    MainMenu::SendClosedGame();
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("game_closed length not correct")));
    EXPECT_EQ(prefs::GetText("game_closed"), "teams;dockyard");
}

TEST_F(MainMenuTest, EscapeClosesTheDialogThenTheTabThenTogglesTheExitDialog) {
    // OPTIONS_QD is a tab object of its own, apart from the options_menu that the burger opens.
    Lox2Menu::OpenTab("OPTIONS_QD", true);
    Lox2UI::FindAndOpenDialog("dialog_name");
    RunFrames(1);
    // One press closes one thing: first the dialog, while the tab below stays, then the tab, and
    // on the bare home view it shows or hides the exit dialog.
    Lox2Menu::HandleEscape();
    EXPECT_FALSE(Find("ui/dialogs/dialog_name"));
    EXPECT_TRUE(Find("ui/menu/tabs/OPTIONS_QD"));
    Lox2Menu::HandleEscape();
    EXPECT_FALSE(Find("ui/menu/tabs/OPTIONS_QD"));
    EXPECT_TRUE(Find("ui/menu/tabs/home"));
    Lox2Menu::HandleEscape();
    EXPECT_TRUE(Find("ui/menu/dialog_exit"));
    Lox2Menu::HandleEscape();
    EXPECT_FALSE(Find("ui/menu/dialog_exit"));

    // The burger popup goes first, and Escape does nothing else then.
    MainMenu::meinMenu()->head->onBurgerClick();
    RunFrames(1);
    ASSERT_TRUE(Find("ui/burger_popup"));
    Lox2Menu::HandleEscape();
    EXPECT_FALSE(Find("ui/burger_popup"));
    // The press that closed the popup must not reach the home view, or the exit dialog would open
    // with it.
    EXPECT_FALSE(Find("ui/menu/dialog_exit"));
}

TEST_F(MainMenuTest, TheOptionsAreStoredWhenTheTabCloses) {
    // Only the two resolution names the test needs are loaded, so that index 5 reads "Full" in the
    // label.
    Localize::table().Load(engine::AsBytes("en_US\nui_resolutionsetings[0];Half\nui_resolutionsetings[5];Full\n"));
    Lox2Menu::OpenTab("OPTIONS_QD", true);
    RunFrames(1);
    engine::Ref<OptionsMenu> options = engine::FindFirst<OptionsMenu>();
    ASSERT_TRUE(options);
    options->sounds->SetValue(0.25f);
    // The handler is called by hand after the value is set. It changes the sound at once and
    // leaves the preferences alone.
    options->onVolumeChange();
    EXPECT_FLOAT_EQ(engine::Audio::masterVolume(), 0.25f) << "the sound follows the slider at once";
    EXPECT_FALSE(prefs::Has("soundVol")) << "stored only when the tab closes";
    options->lefthanded->SetValue(true);
    options->hideChat->SetValue(true);
    options->SetQualityIndex(0);
    options->SetResolutionIndex(5);
    options->fpslock->SetValue(true);
    EXPECT_EQ(Text("ui/menu/tabs/OPTIONS_QD/sheet/sound/resolution/value"), "Full");
    Lox2Menu::CloseAndPopTab();
    RunFrames(1);

    EXPECT_FLOAT_EQ(prefs::GetFloat("soundVol"), 0.25f);
    EXPECT_EQ(prefs::GetInt("lefthanded"), 1);
    EXPECT_EQ(prefs::GetInt("hideChat"), 1);
    // Settings that were not touched are written too. The fallback of -1 tells a stored 0 from a
    // missing key.
    EXPECT_EQ(prefs::GetInt("autofire", -1), 0);
    EXPECT_EQ(prefs::GetInt("localeIndex", -1), static_cast<int>(LocaleEnum::en_US));
    EXPECT_TRUE(prefs::Has("mouseSens") && prefs::Has("musicVol") && prefs::Has("lsticksStaticMode"));
    EXPECT_TRUE(Velk::OH->lefthanded);
    EXPECT_EQ(engine::Quality::level(), 0);
    // The quality step is kept in three places, the engine, the cached level and the preferences,
    // so the first two are checked together.
    EXPECT_EQ(VelkQuality::cachedLevel, 0);
    EXPECT_EQ(prefs::GetInt("screen3", -1), 5);
    EXPECT_EQ(prefs::GetInt("fpslock", -1), 1);
    EXPECT_EQ(engine::Time::targetFrameRate(), 30) << "locked, the game keeps to 30 frames a second";
    EXPECT_FLOAT_EQ(engine::Quality::pictureScale(), 1) << "the top step draws the picture at the window's size";

    // Shown again, the menu reads what was stored; a reset restores the default controls.
    Lox2Menu::OpenTab("OPTIONS_QD", true);
    RunFrames(1);
    // The component is the same object as before the tab closed, so the old reference still
    // serves.
    EXPECT_FLOAT_EQ(options->sounds->value(), 0.25f);
    EXPECT_TRUE(options->lefthanded->value());
    // Unlike the other changes, a reset is stored at once: the checks below find it in the
    // preferences while the tab is still open.
    options->ReturnDefaultControls();
    EXPECT_FALSE(options->lefthanded->value());
    EXPECT_EQ(prefs::GetInt("lefthanded", -1), 0);
    EXPECT_FLOAT_EQ(prefs::GetFloat("mouseSens"), 8);
    // The quality level belongs to the engine, so the 0 chosen above is raised to the top step for
    // later tests.
    engine::Quality::SetLevel(static_cast<int>(engine::Quality::levels().size()) - 1);
}

TEST_F(MainMenuTest, TheOptionsSurviveARestart) {
    Lox2Menu::OpenTab("OPTIONS_QD", true);
    RunFrames(1);
    engine::Ref<OptionsMenu> options = engine::FindFirst<OptionsMenu>();
    // Each value differs from its default, so finding it after the restart cannot come from a
    // fresh menu.
    options->sounds->SetValue(0.4f);
    options->fireOnUpSniper->SetValue(true);
    options->onlyFriendsInvite->SetValue(true);
    options->fpslock->SetValue(true);
    // Closing the tab is what stores the settings; without it the restart would lose them.
    Lox2Menu::CloseAndPopTab();
    RunFrames(1);

    // The world is dropped, kept objects included, but the preferences stay. StartApp then builds
    // everything anew from what was stored.
    engine::ResetWorld();
    StartApp();
    Lox2Menu::OpenTab("OPTIONS_QD", true);
    RunFrames(1);
    // The old reference belonged to the world that was reset, so the menu has to be found again.
    options = engine::FindFirst<OptionsMenu>();
    EXPECT_FLOAT_EQ(options->sounds->value(), 0.4f);
    EXPECT_TRUE(options->fireOnUpSniper->value());
    EXPECT_TRUE(options->onlyFriendsInvite->value());
    // This one was left alone, which shows that storing the others did not switch it on.
    EXPECT_FALSE(options->lefthanded->value());
    EXPECT_TRUE(options->fpslock->value());
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
}

}  // namespace
}  // namespace velk
