/*
 * Checks the rotating playlist, the wait popup and the level lock of the play menu, first through
 * static functions fed with fixed UTC times and then through live scene objects. The scene tests
 * share a fixture that loads a tiny text table and creates the profile the tiles are measured
 * against. Each scene test fills the profile or hangs labels and panels on a component, lets
 * frames run or shows the object, and then reads back texts, active flags or button states.
 */
#include "game/net/menus/online_menu.h"

#include <gmock/gmock.h>

#include "engine/base/bytes.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/backend/game_params_script.h"
#include "game/core/aux_func.h"
#include "game/core/text/localize.h"
#include "game/net/menus/popup_online.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using namespace std::chrono;

sys_seconds At(int day, int hour, int minute, int second = 0) {
    return sys_days(year{2026} / December / day) + hours(hour) + minutes(minute) + seconds(second);
}

TEST(PlaylistTest, TheSlotChangesEveryTwentyMinutesAlikeOnEveryClient) {
    const std::vector<int> playlist = {2, 4, 6, 7, 8, 10, 12};
    std::vector<int> shuffled = playlist;
    RandomExtensions::ShuffleCode(std::span<int>(shuffled), 5);
    struct Case {
        sys_seconds utc;
        std::size_t slot;
    };
    // The slot counts the twenty-minute spans since midnight: 10:19:59 gives 10 * 3 + 0 = 30 and
    // 23:59 gives 23 * 3 + 2 = 71. Seven modes wrap around, so slot 30 reads index 30 % 7 = 2 of
    // the shuffled list. The seed 5 of the shuffle equals the day in every case.
    for (const Case& c : std::vector<Case>{
             {At(5, 10, 19, 59), 30}, {At(5, 10, 20), 31}, {At(5, 10, 40), 32}, {At(5, 0, 0), 0}, {At(5, 23, 59), 71}})
        EXPECT_EQ(OnlineMenu::GetRandomMode(playlist, c.utc), shuffled[c.slot % playlist.size()]) << c.slot;
    // With no modes there is nothing to pick from, and -1 says so.
    EXPECT_EQ(OnlineMenu::GetRandomMode({}, At(5, 10, 20)), -1);

    EXPECT_EQ(OnlineMenu::NextModeTime(At(5, 10, 59, 59)), 1);
    // Exactly on the boundary the whole new slot of 1200 seconds remains, not 0; one second
    // earlier it is 1.
    EXPECT_EQ(OnlineMenu::NextModeTime(At(5, 11, 0, 0)), 1200);
    EXPECT_EQ(OnlineMenu::NextModeTime(At(5, 11, 19, 30)), 30);
    EXPECT_EQ(OnlineMenu::NextModeTime(At(5, 11, 20, 0)), 1200);

    EXPECT_EQ(PlaylistModePlay::GetMaxPlayersByGameType(10), "10");
    EXPECT_EQ(PlaylistModePlay::GetMaxPlayersByGameType(8), "5x5");
    EXPECT_EQ(PlaylistModePlay::GetMaxPlayersByGameType(15), "1x1");
}

class PlayMenuTest : public SceneTest {
protected:
    PlayMenuTest() {
        Localize::table().Load(engine::AsBytes(
            "en_US\ngameTypeStr[2];Deathmatch\ngameTypeStr[4];Teams\nadvices[0];Crouch\nadvices[1];Reload\n"));
        profile = engine::Object::Create("profile")->Add<GameParamsScript>();
    }
    engine::Ref<GameParamsScript> profile;
};

TEST_F(PlayMenuTest, ThePlaylistTileShowsTheSlotsModeAndHidesWithoutAPlaylist) {
    profile->gameTypeConfig = {{.gametype = GameType::shooter, .playlistEnabled = true},
                               {.gametype = GameType::teams, .playlistEnabled = true}};
    engine::Ref<engine::Object> tile = engine::Object::Create("playlist");
    auto playlist = tile->Add<PlaylistModePlay>();
    playlist->_modName = engine::Object::Create("name", tile)->Add<engine::Label>();
    playlist->_modePlayersCount = engine::Object::Create("size", tile)->Add<engine::Label>();
    RunFrames(2);
    EXPECT_TRUE(tile->activeSelf());
    // Either mode may hold the slot when the test runs, so the expected name and size follow
    // Mode().
    EXPECT_EQ(playlist->_modName->text(), playlist->Mode() == 2 ? "Deathmatch" : "Teams");
    EXPECT_EQ(playlist->_modePlayersCount->text(), playlist->Mode() == 2 ? "10" : "5x5");

    engine::Ref<GameParamsScript> empty = engine::Object::Create("empty profile")->Add<GameParamsScript>();
    engine::Destroy(profile->object());
    RunFrames(1);
    engine::Ref<engine::Object> other = engine::Object::Create("playlist");
    other->Add<PlaylistModePlay>();
    RunFrames(2);
    EXPECT_FALSE(other->activeSelf());  // no slot to show, and no division by an empty playlist
}

TEST_F(PlayMenuTest, TheWaitPopupShowsNewAdviceFromTheFirstSecond) {
    engine::Ref<engine::Object> popup = engine::Object::Create("popup");
    // The popup is put together while hidden, so its first showing already finds the label.
    popup->SetActive(false);
    auto advice = popup->Add<PopupOnline>();
    advice->adviceLabel = engine::Object::Create("advice", popup)->Add<engine::Label>();
    popup->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(advice->adviceLabel->text(), "");
    std::set<std::string> seen;
    // Twelve looks, five seconds apart, cover a minute. The set must hold both loaded advices and
    // nothing else, so a label found empty at one of these looks fails the test as well.
    for (int i = 0; i < 12; ++i) {
        RunSeconds(5);
        seen.insert(advice->adviceLabel->text());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Crouch", "Reload"}));
}

TEST_F(PlayMenuTest, TheWaitPopupSaysWhetherItConnectsOrWaitsForPlayers) {
    engine::Ref<engine::Object> popup = engine::Object::Create("popup");
    popup->SetActive(false);
    auto panels = popup->Add<PopupOnline>();
    panels->connectionPopup = engine::Object::Create("connecting", popup);
    panels->waitPlayersPopup = engine::Object::Create("waiting", popup);
    popup->SetActive(true);  // a connection step shows it
    EXPECT_TRUE(panels->connectionPopup->activeSelf());
    EXPECT_FALSE(panels->waitPlayersPopup->activeSelf());
    panels->MatchmakePopup();  // the match is asked for while it is up
    EXPECT_FALSE(panels->connectionPopup->activeSelf());
    EXPECT_TRUE(panels->waitPlayersPopup->activeSelf());
    popup->SetActive(false);
    popup->SetActive(true);  // the next showing connects again
    EXPECT_TRUE(panels->connectionPopup->activeSelf());
    popup->SetActive(false);
    panels->MatchmakePopup();  // hidden: the next showing waits for players
    popup->SetActive(true);
    EXPECT_TRUE(panels->waitPlayersPopup->activeSelf());
}

TEST_F(PlayMenuTest, ATileLocksByTheLevelThatItsModeAsksFor) {
    profile->gameTypeConfig = {{.gametype = GameType::teams, .needLevel = 1, .playlistEnabled = true},
                               {.gametype = GameType::duel, .needLevel = 6}};
    // The index counts from zero: 0 is level 1, short of the 6 that the duel asks for.
    profile->playerLevelIndex = 0;
    engine::Ref<engine::Object> tile = engine::Object::Create("duel");
    tile->SetActive(false);
    auto duel = tile->Add<OnlineModePlay>();
    duel->ModeInPlayMenu = static_cast<int>(GameType::duel);
    duel->Ranglock = engine::Object::Create("lock", tile);
    duel->startButton = engine::Object::Create("start", tile);
    duel->startButton->Add<engine::Button>();
    tile->SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(duel->Ranglock->activeSelf());
    EXPECT_FALSE(duel->startButton->Get<engine::Button>()->isEnabled());
    profile->playerLevelIndex = 5;  // level 6
    // No frame runs here, so ShowStep alone has to take up the new level, lift the lock and enable
    // the button.
    duel->ShowStep();
    EXPECT_FALSE(duel->Ranglock->activeSelf());
    EXPECT_TRUE(duel->startButton->Get<engine::Button>()->isEnabled());
}

}  // namespace
}  // namespace velk
