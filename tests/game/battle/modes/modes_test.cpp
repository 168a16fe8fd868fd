/*
 * Plays short offline battles in the game's modes and checks their rules: when the pawn enters,
 * who scores, what ends a battle and which calls from other clients are accepted. A fixture puts a
 * mode and a battle controller on one object; tests then step frames, set state by hand or call
 * the mode directly, and read the outcome from the shared battle. Rule functions that need no
 * scene are checked from tables of cases. A derived fixture brings the bomb mode to a round in
 * play. The pawn enters some frames after the battle begins, so tests run frames before they use
 * it.
 */
#include <cmath>
#include <memory>

#include "engine/assets/templates.h"
#include "engine/host/clipboard.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"
#include "engine/widgets/label.h"
#include "game/ai/bots/bot_kinds.h"
#include "game/backend/asset_holders.h"
#include "game/backend/game_params_script.h"
#include "game/backend/game_types.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/modes/bomb/bomb_controller.h"
#include "game/battle/modes/bomb/bomb_script.h"
#include "game/battle/modes/flags/capture_the_flag_controller.h"
#include "game/battle/modes/flags/flag_script.h"
#include "game/battle/modes/gun_game_controller.h"
#include "game/battle/modes/shooter_controllers.h"
#include "game/battle/modes/small_modes.h"
#include "game/battle/modes/team_controllers.h"
#include "game/battle/network_object.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/hud/hud_events.h"
#include "game/hud/menus/battle_shop.h"
#include "game/hud/menus/battle_shop_menu.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_player.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/ui/menus/main_menu.h"
#include "game/weapons/pickups.h"
#include "game/weapons/weapon_params_obj.h"
#include "tests/game/battle/battle_ground.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Vec3;
using EndGameType = EndGameStats::EndGameType;

/// A battle on a floor with one place tagged "Respawn", played offline by the mode controller `Mode`.
class ModesTest : public SceneTest {
protected:
    // The place returned is kept so that tests can measure how near to it a pawn enters or
    // restarts.
    ModesTest() { spawn = MakeBattleGround({4, 0.1f, 2}); }

    // The object is built inactive, so that the mode, the battle and the optional HUD are all in
    // place before activation starts them together. The mode is returned and the battle is left in
    // `battle`. The pawn is not in yet on return: a caller runs frames and then asserts
    // `battle->ps`. Something the battle reads at its start has to be set before this call or
    // before the first frame.
    template <class Mode>
    engine::Ref<Mode> Begin(bool withHud = false) {
        auto battleObject = engine::Object::Create("battle");
        battleObject->SetActive(false);
        engine::Ref<Mode> mode = battleObject->Add<Mode>();
        battle = battleObject->Add<BattleControllerScript>();
        if (withHud) {
            auto ui = engine::Object::Create("ui");
            battle->hud = engine::Instantiate(engine::LoadTemplate("hud/hud"), ui)->Get<UIHUD>();
        }
        battleObject->SetActive(true);
        return mode;
    }

    // Rows are matched by their pawn, so this is meant for a battle whose own pawn is already in.
    // A row kept for a player who left has no pawn, and would match an empty `battle->ps`.
    std::shared_ptr<PlayerInfo> OwnRow() const {
        for (const auto& row : battle->playersInfo) {
            if (row->ps == battle->ps) return row;
        }
        return nullptr;
    }

    // Where the pawn is expected to enter; distances are taken from it.
    engine::Ref<engine::Object> spawn;
    // Empty until Begin sets it, or until a test that builds its own battle object does.
    engine::Ref<BattleControllerScript> battle;
};

// Entry takes two frames: after the first there is still no pawn, after the second it stands
// within 0.2 of the respawn place and the game is running.
TEST_F(ModesTest, TheDeathmatchEntersThePawnAFrameAfterTheBattleBeginsAndEndsOnTime) {
    engine::Ref<ShooterController> mode = Begin<ShooterController>();
    RunFrames(1);
    EXPECT_FALSE(battle->ps) << "not in the frame of the begin";
    RunFrames(1);
    ASSERT_TRUE(battle->ps);
    EXPECT_EQ(battle->gameProcess, GameProcess::game);
    EXPECT_NEAR(glm::length(battle->ps->object()->position() - spawn->position()), 0, 0.2f);
    EXPECT_TRUE(mode->autoRespawn);
    EXPECT_FALSE(mode->canUseSpecItems);
    // An end time of zero already lies behind the clock, so a single frame closes the battle
    // without playing its full length.
    battle->gameEndTime = 0;
    RunFrames(1);
    EXPECT_EQ(battle->gameProcess, GameProcess::end) << "the clock ran out";
}

// The third value of a current state is the player whom the flag names. While 7 carries it, 7 may
// drop it or send it home and 9 may do neither. Once it is dropped the name no longer binds: 9 may
// take it, and even player 0, who is nobody, may send it home. A change to the state the flag is
// already in is refused, which makes repeated calls harmless.
TEST(FlagRulesTest, AChangeMustFollowFromTheFlagsState) {
    struct Case {
        const char* what;
        FlagStateStruct current;
        FlagState next;
        int player;
        bool allowed;
    };
    const Case cases[] = {
        {"an enemy takes it from its base", {1, FlagState::onBase, 0, 0}, FlagState::captured, 7, true},
        {"a second taker of a carried flag comes too late",
         {1, FlagState::captured, 7, 0},
         FlagState::captured,
         9,
         false},
        {"a dropped flag is taken again", {1, FlagState::dropped, 7, 0}, FlagState::captured, 9, true},
        {"nobody takes it with no id", {1, FlagState::onBase, 0, 0}, FlagState::captured, 0, false},
        {"the carrier drops it", {1, FlagState::captured, 7, 0}, FlagState::dropped, 7, true},
        {"another cannot drop what he does not carry", {1, FlagState::captured, 7, 0}, FlagState::dropped, 9, false},
        {"a flag on its base is not dropped", {1, FlagState::onBase, 7, 0}, FlagState::dropped, 7, false},
        {"the carrier's score sends it home", {1, FlagState::captured, 7, 0}, FlagState::onBase, 7, true},
        {"another cannot send a carried flag home", {1, FlagState::captured, 7, 0}, FlagState::onBase, 9, false},
        {"a dropped flag goes home by anyone or the clock", {1, FlagState::dropped, 7, 0}, FlagState::onBase, 0, true},
        {"a second return of a flag at home is no change", {1, FlagState::onBase, 9, 0}, FlagState::onBase, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(FlagChangeAllowed(c.current, c.next, c.player), c.allowed) << c.what;
}

// Counting a capture depends on the order of calls: the enemy flag is taken, then sent home by its
// carrier, and only then scored. The flag goes on naming its last player after it is home, and
// that name is what ties the score to the red player.
TEST_F(ModesTest, AFlagBroughtHomeScoresOnceAndOnlyForTheEnemyFlagItsCarrierTook) {
    Begin<CaptureTheFlagController>();
    battle->gameType = GameType::captureTheFlag;
    std::array<engine::Ref<FlagScript>, 2> flags;
    // A flag's index in the calls below is its team: 0 for red, 1 for blue.
    for (int team = 0; team < 2; ++team) {
        auto root = engine::Object::Create(team == 0 ? "red" : "blue");
        root->SetTag("Flag");
        flags[static_cast<std::size_t>(team)] = root->Add<FlagScript>();
        flags[static_cast<std::size_t>(team)]->team = team;
    }
    RunFrames(1);
    NetworkObject& calls = *battle->NO;
    // No pawn in this test is given these ids, so the outcome rests on the ids kept in the flags.
    const int red = 7, blue = 9, blueMate = 11;
    // Both calls ask for the same flag. The first makes it carried by 7, so the second, from 11,
    // no longer follows from its state and leaves the name as it was.
    calls.ChangeFlagState(1, static_cast<int>(FlagState::captured), red);
    calls.ChangeFlagState(1, static_cast<int>(FlagState::captured), blueMate);
    EXPECT_EQ(flags[1]->flagState.playerCaptured, red) << "the first taker keeps it";
    // The red carrier brings his own flag home after a blue player dropped it: it names him, but is his own.
    calls.ChangeFlagState(0, static_cast<int>(FlagState::captured), blue);
    calls.ChangeFlagState(0, static_cast<int>(FlagState::dropped), blue);
    calls.ChangeFlagState(0, static_cast<int>(FlagState::onBase), red);
    calls.FlagCaptured(red, 0, 0);
    EXPECT_EQ(battle->teamScore[0], 0) << "his own flag is no capture";
    // Up to here flag 1 is still carried by red. Its return by that same carrier is what makes the
    // capture below count.
    calls.ChangeFlagState(1, static_cast<int>(FlagState::onBase), red);
    // Another client may not hand the scorer's capture to a team of its choice, which left his own without it.
    calls._FlagCaptured(red, 2, 1, KelvorMessageInfo{0, std::make_shared<KelvorPlayer>(false, 9, "other"), {}});
    // Of these four calls only the first counts. The second repeats a capture already counted, the
    // third names flag 5 where there are two, and the fourth names team 9, past the score array.
    // The red score goes from 0 to 1 and stays there.
    calls.FlagCaptured(red, 0, 1);
    calls.FlagCaptured(red, 0, 1);
    calls.FlagCaptured(red, 0, 5);
    calls.FlagCaptured(red, 9, 1);
    EXPECT_EQ(battle->teamScore[0], 1) << "one capture, counted once; other indexes and teams are ignored";
    EXPECT_EQ(battle->teamScore[1], 0);
    EXPECT_EQ(battle->teamScore[2], 0);
    EXPECT_EQ(flags[1]->flagState.state, FlagState::onBase);
}

// The underscored call carries its sender, and the sender has to be the client that plays the pawn
// named in it. Each refused call differs from an accepted one in the sender alone, so nothing but
// that check can explain the refusal.
TEST_F(ModesTest, AFlagChangeCountsOnlyFromTheClientThatPlaysThePawnItNamesAndADroppedFlagRestsOnTheFloor) {
    // A battle that puts the own pawn in at once; the flag's calls do not ask for the mode.
    Begin<PracticeController>();
    battle->gameType = GameType::captureTheFlag;
    auto root = engine::Object::Create("blue");
    root->SetTag("Flag");
    engine::Ref<FlagScript> flag = root->Add<FlagScript>();
    flag->team = 1;
    flag->flag = engine::Object::Create("cloth");
    RunFrames(3);
    ASSERT_TRUE(battle->ps);
    PlayerScript& own = *battle->ps;
    const KelvorMessageInfo fromOwn{0, OrdaneNetwork::player(), {}};
    const KelvorMessageInfo fromOther{0, std::make_shared<KelvorPlayer>(false, 9, "other"), {}};
    NetworkObject& calls = *battle->NO;
    // Returns the state after the call, so a refused change shows up as the state the flag had
    // before.
    auto change = [&](FlagState state, int playerId, const KelvorMessageInfo& from) {
        calls._ChangeFlagState(1, static_cast<int>(state), playerId, from);
        return flag->flagState.state;
    };
    EXPECT_EQ(change(FlagState::captured, own.onlineId, fromOther), FlagState::onBase)
        << "another client takes no flag in the own pawn's name";
    EXPECT_EQ(change(FlagState::captured, own.onlineId, fromOwn), FlagState::captured);
    EXPECT_EQ(change(FlagState::dropped, own.onlineId, fromOther), FlagState::captured) << "nor drops it";
    // The carrier is lifted to 2.5 above the floor, so that a flag left hanging where it was
    // dropped would fail the height check.
    own.object()->SetPosition({3, 2.5f, 0});
    EXPECT_EQ(change(FlagState::dropped, own.onlineId, fromOwn), FlagState::dropped);
    // The cloth needs time to come down before its height is measured.
    RunSeconds(0.6);
    EXPECT_NEAR(flag->flag->position().y, 0, 0.01) << "it fell onto the floor under its carrier";
    // Player 0 names no pawn, so there is no owner to compare the sender with. This works only
    // because the flag is dropped; a carried one would need its carrier's id.
    EXPECT_EQ(change(FlagState::onBase, 0, fromOther), FlagState::onBase) << "the clock's return comes from anyone";
}

// A pawn's counters are the source and the table row is a copy, renewed at each refresh. Clearing
// the row alone would not last: with 3 assists left on the pawn, the next refresh would write 3
// back. The reset therefore has to reach the pawn, which the second refresh proves.
TEST_F(ModesTest, AResetOfTheCountersClearsTheAssistsThatTheNextRefreshWouldCopyBack) {
    engine::Ref<PracticeController> mode = Begin<PracticeController>();
    RunFrames(2);
    ASSERT_TRUE(battle->ps);
    battle->ps->fragsHelp = 3;
    battle->ps->frags = 4;
    battle->RefreshPlayersTable();
    ASSERT_TRUE(OwnRow());
    EXPECT_EQ(OwnRow()->Help, 3);
    mode->ResetKDA();
    battle->RefreshPlayersTable();
    EXPECT_EQ(OwnRow()->Help, 0);
    EXPECT_EQ(OwnRow()->Frags, 0);
}

// There are eight team counters, so team 12 would index past the end of the array. The refresh has
// to skip such a pawn and leave all eight at zero. Setting team 1 afterwards shows that the same
// pawn is counted again as soon as its team fits.
TEST_F(ModesTest, ATeamBeyondTheCountersCountsAsNone) {
    Begin<PracticeController>();
    RunFrames(2);
    ASSERT_TRUE(battle->ps);
    battle->ps->team = 12;
    battle->RefreshPlayersTable();
    EXPECT_EQ(battle->playersInTeam, (std::array<int, 8>{}));
    battle->ps->team = 1;
    battle->RefreshPlayersTable();
    EXPECT_EQ(battle->playersInTeam[1], 1);
}

// The same departure is checked under both settings. With the mode's default the table falls back
// to the own row alone; with `keepDisconnected` set, a rebuild brings the player back as the last
// row.
TEST_F(ModesTest, APlayerWhoLeftStaysInTheTableOfAModeThatKeepsThem) {
    engine::Ref<PracticeController> mode = Begin<PracticeController>();
    RunFrames(2);
    auto gone = std::make_shared<KelvorPlayer>(false, 7, "Zed");
    battle->OnKelvorPlayerDisconnected(gone);
    EXPECT_EQ(battle->playersInfo.size(), 1u) << "a mode that keeps nobody";
    mode->keepDisconnected = true;
    battle->RebuildPlayersTable(true);
    ASSERT_EQ(battle->playersInfo.size(), 2u);
    const std::shared_ptr<PlayerInfo>& kept = battle->playersInfo.back();
    // A kept row holds on to the network player and his name, but its id is 0 and it has no pawn.
    // Code that walks the table has to allow for rows without a pawn. The row counts among the
    // dead players.
    EXPECT_EQ(kept->pp, gone);
    EXPECT_EQ(kept->onlineId, 0);
    EXPECT_FALSE(kept->ps);
    EXPECT_EQ(kept->Name, "Zed");
    EXPECT_EQ(battle->currentNumDeadPlayers, 1);
}

TEST_F(ModesTest, ATeamBattleIsWonOnScoreOrAgainstAnEmptyTeam) {
    engine::Ref<TeamShooterController> mode = Begin<TeamShooterController>();
    RunFrames(3);
    ASSERT_TRUE(battle->ps);
    // Results are given from the own team's side, so the team is fixed at 0 to make 5:3 a win and
    // 3:5 a loss.
    battle->ps->team = 0;
    struct Case {
        std::array<int, 4> score;
        int othersInTeam;
        EndGameType result;
    };
    // The last two cases have the same even score and differ only in the number of opponents: 4:4
    // against two players is a draw, against nobody a win.
    const Case cases[] = {{{5, 3}, 2, EndGameType::win},
                          {{3, 5}, 2, EndGameType::lose},
                          {{4, 4}, 2, EndGameType::draw},
                          {{4, 4}, 0, EndGameType::win}};
    for (const Case& c : cases) {
        // No frame runs inside the loop, so a recount of the teams cannot come between the number
        // set by hand and TeamResult.
        battle->teamScore = c.score;
        battle->playersInTeam[1] = c.othersInTeam;
        EXPECT_EQ(mode->TeamResult(), c.result) << c.score[0] << ":" << c.score[1];
    }
    EXPECT_EQ(battle->bonusCounters.winnerTeam, 2);
}

// The ground has one place tagged for everybody and none for a team. The restart has to fall back
// to it and do so without logging an error, as a map of this kind is a legal one.
TEST_F(ModesTest, AMapWithoutTeamPlacesRestartsEveryPawnAtItsRespawnPlaces) {
    engine::Ref<TeamShooterController> mode = Begin<TeamShooterController>();
    RunFrames(3);
    ASSERT_TRUE(battle->ps);
    EXPECT_GE(battle->ps->team, 0);
    // Moved well away first, so that a restart that does nothing cannot pass the distance check.
    battle->ps->object()->SetPosition({-8, 0.1f, -8});
    mode->RestartPlayers(12);
    RunFrames(1);
    EXPECT_NEAR(glm::length(battle->ps->object()->position() - spawn->position()), 0, 0.2f);
    EXPECT_TRUE(TakeErrors().empty());
}

// A preset applies only while its room name equals the current room's, and it is consumed by the
// first team detection that uses it. If it stayed, every later detection in the same room would
// give that team again.
TEST_F(ModesTest, ATeamPresetForTheRoomIsTakenOnceAndThenForgotten) {
    engine::Ref<TeamShooterController> mode = Begin<TeamShooterController>();
    RunFrames(3);
    ASSERT_TRUE(OrdaneNetwork::room());
    MainMenu::ExpectedTeamInRoom& expected = MainMenu::ExpectedTeamInRoomAndSquad();
    expected = {.ExpectedTeam = 1, .ExpectedRoomName = "another room"};
    // With a preset for another room the mode picks a team by itself. The result is kept to build
    // the cases below.
    int drawn = mode->DetectTeam();
    EXPECT_EQ(expected.ExpectedTeam, 1) << "a preset for another room stays";
    // Both teams are tried, the one not drawn first. If the mode drew 0, a preset of 1 has to
    // return 1, which its own pick would not explain; the preset of 0 then covers the other team.
    for (int team : {1 - drawn, drawn}) {
        expected = {.ExpectedTeam = team, .ExpectedRoomName = OrdaneNetwork::room()->Name()};
        EXPECT_EQ(mode->DetectTeam(), team);
        EXPECT_EQ(expected.ExpectedTeam, -1) << "the preset is used up";
    }
    // The preset is reached through a static function and not through the scene, so it is cleared
    // here to keep it out of the tests that follow.
    expected.Reset();
}

// The template is replaced after the battle is created but before the frames in which the pawn
// would enter, so that the regular entry already fails to make one. The direct EnterGame call then
// repeats the attempt. Each attempt logs one error, hence two; a third would mean that some step
// went on with the missing pawn.
TEST_F(ModesTest, EnteringATeamWithoutAPawnSkipsThePawnsSteps) {
    engine::Ref<TeamShooterController> mode = Begin<TeamShooterController>();
    battle->playerTemplate = "services/inventory";  // makes no pawn, as for the spectator
    RunFrames(3);
    EXPECT_FALSE(battle->ps);
    mode->EnterGame(1);
    EXPECT_FALSE(battle->ps);
    EXPECT_EQ(battle->gameProcess, GameProcess::game);
    EXPECT_EQ(TakeErrors().size(), 2u) << "the two refused pawns, and nothing after them";
}

// Damage is filtered by weapon id: 16 is a melee weapon and -3 stands for damage that no weapon
// dealt, and both pass, while the pistol 0 and the assault rifle 5 do not.
TEST_F(ModesTest, SnipersHurtOnlyWithRiflesMeleeAndWhatNoWeaponDealt) {
    engine::Ref<TeamSniperController> mode = Begin<TeamSniperController>();
    RunFrames(1);
    struct Case {
        int weaponType;
        bool counts;
    };
    const Case cases[] = {{13, true}, {10, true}, {16, true}, {-3, true}, {0, false}, {5, false}, {4, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(mode->ValidateDamage(nullptr, c.weaponType, 10, {}, {}, 0), c.counts) << c.weaponType;
    }
    // The loadout is filtered by the same idea. Slot 0 gets another weapon instead of 5, and the
    // test does not fix which one; slot 1, the pistol's, is emptied and not refilled.
    std::vector<FastInventar> loadout = mode->MakeInventory(
        std::vector<FastInventar>{{InventarType::Weapons, 5}, {InventarType::Weapons, 0}, {InventarType::Weapons, 16}});
    EXPECT_NE(loadout[0].num, 5) << "a rifle in place of the assault rifle";
    EXPECT_EQ(loadout[1], FastInventar::NONE);
}

// The mode and the shop share the loadout in both directions. A loadout made by the mode is
// written to the shop's slots, and a melee weapon already chosen there is used by the next one.
// Index 2 is the melee slot on both sides.
TEST_F(ModesTest, TheKnivesBattleArmsTheMeleeWeaponOfTheShopAndTheShopShowsWhatWasGiven) {
    auto ui = engine::Object::Create("ui");
    // The shop is there before the battle begins, so that the loadouts made from then on can be
    // shown in it.
    engine::Ref<BattleShopMenu> shop =
        engine::Instantiate(engine::LoadTemplate("battle_menus/shop"), ui)->Get<BattleShopMenu>();
    ASSERT_TRUE(shop);
    engine::Ref<KnivesController> mode = Begin<KnivesController>();
    RunFrames(2);
    std::vector<FastInventar> slots = mode->MakeInventory();
    ASSERT_EQ(slots[2].type, InventarType::Weapons);
    ASSERT_EQ(shop->TemporaryABCInventory[0].size(), std::size_t{11});
    EXPECT_EQ(shop->TemporaryABCInventory[0][2], slots[2]) << "the shop shows the melee weapon given";
    // A melee weapon with a different id is needed, since choosing the one already given would
    // pass even if the shop were ignored. Rows may be empty and are skipped. When the list has no
    // second melee weapon, -1 remains and the assertion after the loop stops the test.
    int other = -1;
    for (const auto& row : Velk::IS->weaponParams) {
        if (row && row->weaponGroup == WeaponGroup::Melee && row->id != slots[2].num) other = row->id;
    }
    ASSERT_GE(other, 0);
    shop->TemporaryABCInventory[0][2] = FastInventar(InventarType::Weapons, other);
    EXPECT_EQ(mode->MakeInventory()[2], FastInventar(InventarType::Weapons, other)) << "the shop's choice goes first";
}

// The limit is set after the pawn is in and before the first kill, so the count starts from zero
// against a limit of 3.
TEST_F(ModesTest, TheKnivesBattleEndsAtTheScoreLimitOfTheLocalPlayersKills) {
    engine::Ref<KnivesController> mode = Begin<KnivesController>();
    RunFrames(2);
    ASSERT_TRUE(battle->ps);
    battle->_gameMaxScore = 3;
    std::vector<FastInventar> slots = mode->MakeInventory();
    // Each slot but the melee one has to be explicitly empty, with type None and number -1.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i != 2) EXPECT_EQ(slots[i], FastInventar(InventarType::None, -1)) << "slot " << i;
    }
    // The own pawn is passed as the victim because only the number of calls matters here. Kills
    // one and two leave the game running, and the third meets the limit and ends it within the
    // call, with no frame in between.
    mode->PlayerDeadByMe(*battle->ps);
    mode->PlayerDeadByMe(*battle->ps);
    EXPECT_EQ(battle->gameProcess, GameProcess::game);
    mode->PlayerDeadByMe(*battle->ps);
    EXPECT_EQ(mode->killCnt(), 3);
    EXPECT_EQ(battle->gameProcess, GameProcess::end);
}

// The exit is reported as a message sent by name to the battle's object, where the mode sits
// beside the battle controller. The handler's name is therefore part of the contract: renaming it
// would break the win without a compile error.
TEST_F(ModesTest, TheBunnyHopIsWonAtTheExitWithTheMeleeSlotAlone) {
    engine::Ref<BunnyHopController> mode = Begin<BunnyHopController>();
    RunFrames(2);
    ASSERT_TRUE(battle->ps);
    EXPECT_TRUE(mode->showNames);
    EXPECT_TRUE(GameTypeControllerBase::alwaysShowNames());
    battle->object()->Send("TriggerExitReached");
    EXPECT_EQ(battle->gameProcess, GameProcess::end);
}

// The listing goes to the clipboard, a separator line first, then one line per player with the
// server id in hexadecimal: 6699 is 1·4096 + 10·256 + 2·16 + 11, which prints as 1A2B. Lines end
// in a carriage return and a line feed, and the comparison is exact.
TEST_F(ModesTest, TheConsoleListsThePlayersAndTheOnlyPlayerIsNoCoMaster) {
    Begin<PracticeController>();
    RunFrames(2);
    ASSERT_EQ(battle->playersInfo.size(), 1u);
    EXPECT_FALSE(battle->IsCoMaster(OrdaneNetwork::player())) << "alone in the room";
    battle->playersInfo[0]->serverId = 6699;
    battle->playersInfo[0]->Name = "Ann";
    battle->CMD_plist({"plist"});
    EXPECT_EQ(engine::Clipboard::text(), "=======================\r\n1A2B Ann\r\n");
    // Looking up an id that nobody has gives an empty reference, so callers have to test the
    // result.
    EXPECT_EQ(battle->FindPlayerById(battle->ps->onlineId), battle->ps);
    EXPECT_FALSE(battle->FindPlayerById(987654));
}

// The banner exists only with the HUD, so this battle is begun with it. The label is emptied
// first, so that text written by the call would be seen. A missing victim has to end the call
// quietly: no text and no logged error.
TEST_F(ModesTest, AKillWithoutAVictimShowsNoBanner) {
    Begin<PracticeController>(true);
    RunFrames(2);
    ASSERT_TRUE(battle->ps && battle->hud);
    ASSERT_TRUE(battle->hud->killBanner);
    battle->hud->killBanner->_nameLabel->SetText("");
    battle->ShowFrag(battle->ps.get(), nullptr, 5, false);
    EXPECT_EQ(battle->hud->killBanner->_nameLabel->text(), "");
    EXPECT_TRUE(TakeErrors().empty());
}

// The warm-up is kept in the room's properties, where clients share it. A "wrmu" of 0 means a
// warm-up that is not armed yet, and the first client with a pawn replaces it with a positive
// time. From then on 30 seconds run down. At the end the counters are reset, the game starts and
// the room gets its battle time.
TEST_F(ModesTest, TheWarmUpWaitsForAPawnCountsDownAndThenStartsTheClock) {
    engine::Ref<ShooterController> mode = Begin<ShooterController>();
    RunFrames(1);
    ASSERT_TRUE(OrdaneNetwork::room());
    OrdaneNetwork::room()->SetCustomProperties(engine::Table{{"wrmu", 0.0}});
    mode->StartWarmup();
    // Long enough for the pawn to enter and arm the countdown, and short enough that more than 25
    // of the 30 seconds remain.
    RunSeconds(1.5);
    ASSERT_TRUE(battle->ps);
    EXPECT_TRUE(mode->isWarmup());
    const engine::Value* armed = OrdaneNetwork::room()->CustomProperties().FindText("wrmu");
    ASSERT_TRUE(armed && armed->AsDouble() > 0) << "the first client with a pawn arms the countdown";
    EXPECT_GT(mode->warmupTimeLeft, 25);
    EXPECT_LE(mode->warmupTimeLeft, 30);
    // Kills made in the warm-up have to be gone when it ends.
    battle->ps->kills = 2;
    // The end time is moved forward while the warm-up lasts. After ten more seconds it has to be
    // later than this value, or the warm-up would eat into the battle.
    int endDuringWarmup = battle->gameEndTime;
    RunSeconds(10);
    EXPECT_GT(battle->gameEndTime, endDuringWarmup) << "the battle clock stands still";
    // With the 1.5 and 10 seconds before it, this makes 32.5 seconds, past the 30 of the
    // countdown.
    RunSeconds(21);
    EXPECT_FALSE(mode->isWarmup());
    EXPECT_EQ(mode->warmupTimeLeft, 0);
    EXPECT_EQ(battle->ps->kills, 0) << "the warm-up's counters are reset";
    EXPECT_EQ(battle->gameProcess, GameProcess::game);
    const engine::Table& room = OrdaneNetwork::room()->CustomProperties();
    ASSERT_TRUE(room.FindText("!et"));
    // The room holds the battle time multiplied by 1000, while `_gameMaxTime` itself stays in the
    // smaller unit.
    EXPECT_EQ(room.FindText("!et")->AsInt(), battle->_gameMaxTime * 1000);
}

// The four places stand at x 0, 10, 20 and 30 and the enemy at 27, so their distances are 27, 17,
// 7 and 3 and the place at 0 wins. With no living enemy there is nothing to keep away from, and
// the choice is made from the first half of the list, x 0 or 10.
TEST_F(ModesTest, ADuelistRespawnsFarthestFromTheOneLivingEnemy) {
    engine::Ref<DuelController> mode = Begin<DuelController>();
    RunFrames(3);
    ASSERT_TRUE(battle->ps);
    for (float x : {0.f, 10.f, 20.f, 30.f}) {
        auto place = engine::Object::Create("red");
        place->SetTag("RespawnRed");
        place->SetPosition({x, 0.1f, 0});
        // The places are created after the mode began, so they are added to its list by hand.
        mode->respawnsRed.push_back(place);
    }
    auto enemy = engine::Instantiate(engine::LoadTemplate("player/player"), Vec3{27, 0.1f, 0}, {});
    // The second pawn needs a view id of its own to be told from the own pawn.
    enemy->Get<KelvorView>()->SetViewID(2001);
    RunFrames(1);
    auto enemyRow = std::make_shared<PlayerInfo>();
    enemyRow->ps = enemy->Get<PlayerScript>();
    enemyRow->ps->team = 1;
    // No frame runs from here on, so the row made by hand and the flags set below stay as they are
    // while the spawn is chosen.
    battle->playersInfo.push_back(enemyRow);
    battle->ps->team = 0;
    battle->ps->dead = true;
    std::optional<RespawnPlace> place = mode->findSpawnPos(0);
    ASSERT_TRUE(place);
    EXPECT_FLOAT_EQ(place->position.x, 0) << "the place farthest from the enemy";
    enemyRow->ps->dead = true;
    // The choice among the first half may differ from call to call, so it is repeated; one call
    // could land below 15 by luck.
    for (int i = 0; i < 20; ++i) {
        place = mode->findSpawnPos(0);
        ASSERT_TRUE(place);
        EXPECT_LT(place->position.x, 15) << "with both dead, one of the first half";
    }
}

// Two kills make one step. The ladder has two steps, so the final level is 2: kill two raises the
// level from 0 to 1, kill four reaches 2 and ends the battle, and kills one and three change
// nothing visible.
TEST_F(ModesTest, TheGunGameClimbsItsLadderEveryTwoKillsAndTheLastStepWins) {
    auto config = std::make_shared<GunGameConfigObj>();
    // A step names a weapon group and not a weapon. The knife has an id of its own.
    config->weapon = {{WeaponGroup::Pistol, 1}, {WeaponGroup::Melee, 1}};
    config->KnifeId = 16;
    engine::Ref<GameParamsScript> profile = engine::Object::Create("App")->Add<GameParamsScript>();
    profile->gameTypeConfig = {{.gametype = GameType::gungame, .config = config}};
    // Built by hand and not with Begin, because the game type has to be set before the mode is
    // added and the object is activated. The profile with the matching config exists before that
    // too.
    auto battleObject = engine::Object::Create("battle");
    battleObject->SetActive(false);
    battle = battleObject->Add<BattleControllerScript>();
    battle->gameType = GameType::gungame;
    engine::Ref<GunGameController> mode = battleObject->Add<GunGameController>();
    battleObject->SetActive(true);
    RunFrames(3);
    ASSERT_TRUE(battle->ps);
    ASSERT_EQ(mode->ladder().size(), 2u);
    EXPECT_EQ(mode->finalLevel(), 2);
    // The config gives only the group, so the pistol actually picked is read back from the ladder
    // and not assumed.
    int pistol = mode->ladder()[0].num;
    EXPECT_EQ(battle->ps->fastInventar()[0], FastInventar(InventarType::Weapons, pistol));
    EXPECT_EQ(battle->ps->fastInventar()[2], FastInventar(InventarType::Weapons, 16));
    // Damage counts when it comes from a weapon on the ladder, from melee or from no weapon. The
    // refused rifle shows that the filter is at work.
    EXPECT_TRUE(mode->ValidateDamage(nullptr, pistol, 10, {}, {}, 0));
    EXPECT_TRUE(mode->ValidateDamage(nullptr, 16, 10, {}, {}, 0)) << "melee always counts";
    EXPECT_TRUE(mode->ValidateDamage(nullptr, -3, 10, {}, {}, 0));
    EXPECT_FALSE(mode->ValidateDamage(nullptr, 5, 10, {}, {}, 0)) << "a rifle is not on this ladder";
    mode->PlayerDeadByMe(*battle->ps);
    EXPECT_EQ(mode->level(), 0);
    mode->PlayerDeadByMe(*battle->ps);
    EXPECT_EQ(mode->level(), 1);
    // On the melee step the main slot is emptied, so the gun of the step before cannot be used any
    // longer.
    EXPECT_EQ(battle->ps->fastInventar()[0], FastInventar::NONE) << "the last step holds the knife alone";
    mode->PlayerDeadByMe(*battle->ps);
    EXPECT_EQ(battle->gameProcess, GameProcess::game);
    mode->PlayerDeadByMe(*battle->ps);
    EXPECT_EQ(battle->gameProcess, GameProcess::end);
    // Reading the errors checks two things at once: the end of the battle tries to send its
    // report, and nothing else went wrong on the way.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"battle report: there is no backend client"})
        << "the end reports the battle, with no backend here";
}

// The leader's look replaces the materials on the body of whoever leads. When the lead passes on,
// the former leader has to get back exactly what he wore, so the mode has to remember it for each
// part.
TEST_F(ModesTest, TheGunGamesLeaderWearsTheLeadersLookUntilAnotherLeads) {
    auto lead = std::make_shared<engine::Material>();
    engine::Object::Create("effects")->Add<AssetsScript3>()->leadMat = lead;
    auto config = std::make_shared<GunGameConfigObj>();
    config->weapon = {{WeaponGroup::Pistol, 1}, {WeaponGroup::Melee, 1}};
    // The config is a static member and outlives the scene, so it is set here directly and cleared
    // again at the end of the test.
    GunGameController::config = config;
    auto battleObject = engine::Object::Create("battle");
    engine::Ref<GunGameController> mode = battleObject->Add<GunGameController>();
    auto enemyObject = engine::Instantiate(engine::LoadTemplate("player/player"), Vec3{3, 0.1f, 0}, {});
    RunFrames(1);
    engine::Ref<PlayerScript> enemy = enemyObject->Get<PlayerScript>();
    ASSERT_TRUE(enemy);
    // Type 1 marks this pawn as another's and type 0, used further down, as the own one. The mode
    // dresses the first and not the second.
    enemy->type = 1;
    auto parts = enemyObject->GetAllInChildren<engine::MeshRenderer>(engine::Search::All);
    ASSERT_FALSE(parts.empty());
    // Taken before the lead changes hands; afterwards the original materials could no longer be
    // read from the parts.
    std::vector<std::vector<std::shared_ptr<engine::Material>>> before;
    for (const auto& part : parts) before.push_back(part->sharedMaterials());

    mode->LeaderSwitched(*enemy);
    EXPECT_TRUE(mode->wearsLeadMaterial(*enemy));
    // Counts the parts whose first material is the very leader's object, compared by pointer and
    // not by content.
    auto worn = [&] {
        return std::count_if(parts.begin(), parts.end(), [&](const auto& part) {
            return !part->sharedMaterials().empty() && part->sharedMaterials()[0] == lead;
        });
    };
    EXPECT_GT(worn(), 0);
    auto ownObject = engine::Instantiate(engine::LoadTemplate("player/player"), Vec3{-3, 0.1f, 0}, {});
    RunFrames(1);
    engine::Ref<PlayerScript> own = ownObject->Get<PlayerScript>();
    own->type = 0;
    // The own pawn takes the lead: he is not dressed, but the change still has to undress the
    // enemy, part by part.
    mode->LeaderSwitched(*own);
    EXPECT_FALSE(mode->wearsLeadMaterial(*own)) << "the own body is not dressed as a target";
    EXPECT_FALSE(mode->wearsLeadMaterial(*enemy)) << "the former leader keeps the look";
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->sharedMaterials(), before[i]);
    GunGameController::config = nullptr;
    TakeErrors();
}

// The point of a round is computed and not sent, so each client has to get the same index from the
// same code, round and count. Within a run of `count` rounds each point comes up once. With three
// points, run 1 covers rounds 3, 4 and 5, and these have to use the indexes 0, 1 and 2 in some
// order.
TEST(BombRulesTest, EveryPlantPointServesOnceInEachRunOfAsManyRounds) {
    for (std::uint32_t code : {0u, 7u, 12345u}) {
        for (std::size_t count : {1u, 3u, 4u}) {
            for (int run = 0; run < 3; ++run) {
                std::vector<int> used(count, 0);
                for (std::size_t i = 0; i < count; ++i) {
                    int round = run * static_cast<int>(count) + static_cast<int>(i);
                    std::size_t index = BombController::PlantIndexOfRound(code, round, count);
                    ASSERT_LT(index, count);
                    EXPECT_EQ(index, BombController::PlantIndexOfRound(code, round, count)) << "every client alike";
                    ++used[index];
                }
                EXPECT_EQ(used, std::vector<int>(count, 1))
                    << "code " << code << ", " << count << " points, run " << run;
            }
        }
    }
    // Zero is still returned when there are no points, so a caller has to check the count before
    // using it as an index.
    EXPECT_EQ(BombController::PlantIndexOfRound(3, 0, 0), 0u) << "no plant point indexes nothing";
}

// A round is the last when the rounds are used up or the score is more than half of them. Of 6
// rounds a score of 3 is only half and play goes on, while 4 decides; of 5 rounds, 3 decides and 2
// does not. Half is compared strictly, so an even number of rounds can end level.
TEST(BombRulesTest, TheLastRoundComesWithTheRoundsOrMoreThanHalfOfThemWon) {
    struct Case {
        int round, score, rounds;
        bool last;
    };
    const Case cases[] = {{0, 0, 6, false}, {5, 3, 6, false}, {3, 4, 6, true},
                          {6, 3, 6, true},  {2, 3, 5, true},  {2, 2, 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(BombController::IsLastRound(c.round, c.score, c.rounds), c.last)
            << "round " << c.round << ", score " << c.score << " of " << c.rounds;
}

// Only the sign of the result has a meaning: negative puts the first point ahead, positive puts it
// behind. In the first case x decides although y and z are larger; in the second x is equal and y
// decides against a z of 9.
TEST(BombRulesTest, PlantPointsSortByXThenYThenZ) {
    EXPECT_LT(BombController::distSort({1, 5, 5}, {2, 0, 0}), 0);
    EXPECT_GT(BombController::distSort({1, 2, 0}, {1, 1, 9}), 0);
    EXPECT_LT(BombController::distSort({1, 1, 1}, {1.005f, 1, 2}), 0) << "a difference below a hundredth is equal";
    EXPECT_EQ(BombController::distSort({3, 3, 3}, {3, 3, 3}), 0);
}

// The half is an integer division, so an odd number of rounds swaps sides after the smaller half:
// 5 rounds swap at 2.
TEST_F(ModesTest, TheBombModeSwapsSidesAtHalfOfItsRounds) {
    engine::Ref<BombController> mode = Begin<BombController>();
    ASSERT_TRUE(BombController::config);
    EXPECT_EQ(mode->nextRoundToChangeTeam(), BombController::config->roundsCount / 2);
}

// Winner 5 and winner -1 would index outside the four scores, and round 400 is beyond the battle.
// Refusing them must not mark their round as done, because the valid end of round 1 that follows
// still has to count. After it, the round number is what exposes a repeat.
TEST_F(ModesTest, ARoundEndFromAPeerCountsOnlyWithATeamAndARoundOfTheBattle) {
    engine::Ref<BombController> mode = Begin<BombController>();
    battle->gameProcess = GameProcess::game;
    mode->UpdateStateV2(engine::Table{{"@rnd", 1}, {"@rndw", 5}, {"@endt", 1}});
    mode->UpdateStateV2(engine::Table{{"@rnd", 2}, {"@rndw", -1}, {"@endt", 1}});
    mode->UpdateStateV2(engine::Table{{"@rnd", 400}, {"@rndw", 1}, {"@endt", 1}});
    EXPECT_EQ(battle->teamScore, (std::array<int, 4>{})) << "a winner out of the teams, a round out of the battle";
    mode->UpdateStateV2(engine::Table{{"@rnd", 1}, {"@rndw", 1}, {"@endt", 1}});
    EXPECT_EQ(battle->teamScore[1], 1);
    EXPECT_EQ(mode->round(), 1);
    mode->UpdateStateV2(engine::Table{{"@rnd", 1}, {"@rndw", 1}, {"@endt", 1}});
    EXPECT_EQ(battle->teamScore[1], 1) << "the same round end again is no new one";
}

/// A bomb battle past its warm-up, with one bomb site, the own pawn in team 0 standing on the bomb.
class BombTest : public ModesTest {
protected:
    // The site is placed before the mode begins. The warm-up is then ended by hand, so that each
    // test starts in a running round without waiting for the countdown. A failed assertion here
    // keeps the test's body from running, so the tests may use the pawn and the bomb unchecked.
    void SetUp() override {
        site = engine::Object::Create("site");
        site->SetTag("BombPlant");
        site->SetPosition(kSite);
        mode = Begin<BombController>();
        RunFrames(2);
        ASSERT_TRUE(battle->ps);
        battle->ps->team = 0;
        mode->EndWarmUp();
        mode->_warmup = false;
        battle->gameProcess = GameProcess::game;
        ASSERT_TRUE(mode->bps);
        bomb = mode->bps;
    }

    // Holding the use key is played as one touch per frame, each counted as 1/60 of a second, so
    // 4.8 seconds make about 288 touches. The bomb is touched directly, so the player's distance
    // to it is not tried here.
    void TouchFor(PlayerScript& who, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            bomb->ActivateByPlayer(who);
            RunFrames(1);
        }
    }

    // Lies far from the spawn at x 4, z 2, so a pawn that has just entered is not at the site.
    static constexpr Vec3 kSite{10, 0, 10};
    engine::Ref<engine::Object> site;
    engine::Ref<BombController> mode;
    engine::Ref<BombScript> bomb;
};

TEST_F(BombTest, TheCarrierPlantsAtASiteByFiveSecondsOfHoldingAndAPauseStartsItAgain) {
    PlayerScript& carrier = *battle->ps;
    RunFrames(2);
    ASSERT_EQ(bomb->carrier(), &carrier) << "the first of team 0 takes up the bomb at his spawn";
    EXPECT_EQ(mode->bomber.get(), &carrier);
    TouchFor(carrier, 1);
    EXPECT_FALSE(bomb->planting()) << "nothing is planted away from a site";
    // One unit beside the centre, within reach. The bomb's final distance of about 1 then shows
    // that it lies where the carrier stood and was not moved to the centre.
    carrier.object()->SetPosition(kSite + Vec3{1, 0, 0});
    TouchFor(carrier, 2);
    EXPECT_TRUE(bomb->planting());
    RunSeconds(0.6);
    EXPECT_FALSE(bomb->planting()) << "a pause of 0.6 s loses the plant";
    TouchFor(carrier, 4.8);
    EXPECT_FALSE(bomb->planted()) << "the count started again at the next touch";
    TouchFor(carrier, 0.3);
    ASSERT_TRUE(bomb->planted());
    EXPECT_FALSE(mode->bomber);
    EXPECT_NEAR(mode->bombSecondsLeft(), BombController::bombCountdownTime, 1);
    EXPECT_NEAR(glm::distance(bomb->object()->position(), kSite), 1, 0.5f) << "it lies where it was planted";
    EXPECT_TRUE(mode->bombFound()) << "a plant tells everybody where the bomb is";
}

// The bomb is planted by a direct call, so the pawn stays at his spawn. The one pawn plays both
// sides by changing his team: team 0 guards the bomb and his touches do nothing, team 1 defuses
// it. The times work as for planting: 4.8 seconds after the pause are not enough, and 5.1 are.
TEST_F(BombTest, APlantedBombTakesFiveSecondsOfDefusingAndAPauseStartsItAgain) {
    PlayerScript& sapper = *battle->ps;
    RunFrames(2);
    ASSERT_EQ(bomb->carrier(), &sapper);
    mode->_BombPlanted(sapper.onlineId, kSite);
    ASSERT_TRUE(bomb->planted());
    sapper.team = 0;
    TouchFor(sapper, 1);
    EXPECT_FALSE(bomb->defusing()) << "a guard's touch starts no defuse";
    sapper.team = 1;
    TouchFor(sapper, 2);
    EXPECT_TRUE(bomb->defusing());
    RunSeconds(0.6);
    EXPECT_FALSE(bomb->defusing()) << "a pause of 0.6 s loses the defuse";
    TouchFor(sapper, 4.8);
    EXPECT_FALSE(bomb->disarmed()) << "the count started again at the next touch";
    TouchFor(sapper, 0.3);
    EXPECT_TRUE(bomb->disarmed());
    // A respawn makes the same bomb usable for the next round, so both the finished defuse and its
    // progress have to be cleared.
    bomb->Respawn();
    EXPECT_FALSE(bomb->disarmed());
    EXPECT_FALSE(bomb->defusing());
    EXPECT_EQ(bomb->state(), BombState::lying);
}

// The calls name the own pawn each time and differ in the sender alone. The sender is compared
// with the owner of the pawn's view, so the stranger gets an id that is certain to differ from the
// owner's.
TEST_F(BombTest, ACallSpeaksOnlyForAPawnThatItsSenderPlays) {
    PlayerScript& own = *battle->ps;
    RunFrames(2);
    ASSERT_EQ(bomb->carrier(), &own);
    engine::Ref<KelvorView> view = own.kelvorView();
    ASSERT_TRUE(view && view->owner());
    auto stranger = std::make_shared<KelvorPlayer>(false, view->owner()->ID() + 7, "stranger");
    mode->_BombPlanted(own.onlineId, kSite, stranger);
    EXPECT_FALSE(bomb->planted()) << "nobody plants for another's pawn";
    mode->_BombDropped(own.onlineId, own.object()->position(), stranger);
    EXPECT_EQ(bomb->carrier(), &own) << "nor drops his bomb";
    mode->_BombPlanted(own.onlineId, kSite, view->owner());
    EXPECT_TRUE(bomb->planted()) << "his own client does";
}

// Each Apply method returns whether the change was accepted, and a refused one leaves the bomb as
// it was. The steps build on one another: the bomb is carried until the accepted drop, lies while
// team and death are tried, and is carried again for the last check. No frame runs in between, so
// a touch cannot pick it up unasked.
TEST_F(BombTest, OnlyChangesThatFollowFromTheBombsStateApply) {
    PlayerScript& own = *battle->ps;
    RunFrames(2);
    ASSERT_EQ(bomb->carrier(), &own);
    const int id = own.onlineId, stranger = id + 1000;
    Vec3 at = own.object()->position();
    EXPECT_FALSE(bomb->ApplyTaken(stranger)) << "a carried bomb is not taken again";
    EXPECT_FALSE(bomb->ApplyDropped(stranger, at)) << "only the carrier drops it";
    EXPECT_FALSE(bomb->ApplyPlanted(stranger, kSite)) << "only the carrier plants it";
    EXPECT_FALSE(bomb->ApplyPlanted(id, at)) << "nor away from a site";
    // NaN compares false with any limit, so a check of the form "too far" would let it through;
    // such a position has to be refused on its own account.
    EXPECT_FALSE(bomb->ApplyDropped(id, Vec3{std::nanf(""), 0, 0})) << "nor at no place";
    // The drop itself is accepted, but the reported place, 200 units off, is not believed.
    EXPECT_TRUE(bomb->ApplyDropped(id, at + Vec3{200, 0, 0}));
    EXPECT_LT(glm::distance(bomb->object()->position(), at), BombController::kDropReach)
        << "a fall far from where the carrier was seen lands where he was";
    own.team = 1;
    EXPECT_FALSE(bomb->ApplyTaken(id)) << "team 1 does not carry the bomb";
    own.team = 0;
    own.dead = true;
    EXPECT_FALSE(bomb->ApplyTaken(id)) << "nor does the dead";
    own.dead = false;
    EXPECT_TRUE(bomb->ApplyTaken(id));
    own.dead = true;
    // The calls above act at once, but a carrier's death is noticed while frames run.
    RunFrames(2);
    EXPECT_EQ(bomb->state(), BombState::lying) << "the carrier's death drops it";
    EXPECT_FALSE(mode->bomber);
}

TEST_F(BombTest, ABotCarryingTheBombLeavesAnEnemyInSightToTheOthersAndMakesForTheSite) {
    // The own pawn defends in sight of the bots of team 0: the carrier does not stop to fight him, which would hold
    // him at his fighting distance short of the site for as long as the enemy stood, while his team mate does.
    PlayerScript& enemy = *battle->ps;
    enemy.team = 1;
    enemy.object()->SetPosition({-6, 0.1f, -6});
    battle->gameType = GameType::bomb;
    battle->gameMode = GameMode::teams;
    // Bots that come in while a round is on wait for the next: these come in before it.
    battle->gameProcess = GameProcess::start;
    battle->SpawnBot(0);
    battle->SpawnBot(0);
    RunFrames(2);
    battle->gameProcess = GameProcess::game;
    ASSERT_EQ(battle->_bots.size(), 2u);
    // Bots are kept as pairs whose second part is the network player, and the pawn is reached
    // through that player.
    engine::Ref<PlayerScript> carrier = battle->_bots[0].second->TagObject.As<PlayerScript>();
    engine::Ref<PlayerScript> mate = battle->_bots[1].second->TagObject.As<PlayerScript>();
    ASSERT_TRUE(carrier && mate && dynamic_cast<BombBotScript*>(carrier->brain()) && mate->brain());
    // Both bots stand on the same spot, so that carrying the bomb is the only difference between
    // what they see and what they do.
    for (PlayerScript* bot : {carrier.get(), mate.get()}) bot->object()->SetPosition({0, 0.1f, 0});
    // A carried bomb cannot be taken, and one of the pawns may have picked it up during the
    // frames. It is laid down first, so that the chosen bot's take is certain to apply.
    bomb->Respawn();
    ASSERT_TRUE(bomb->ApplyTaken(carrier->onlineId));
    EXPECT_FALSE(carrier->brain()->FindTarget()) << "the carrier stops to fight";
    // The mate's target is the control: without it, an enemy out of sight would also explain why
    // the carrier has none.
    EXPECT_EQ(mate->brain()->FindTarget().get(), static_cast<Pawn*>(&enemy)) << "the enemy is in sight";
}

TEST_F(BombTest, ABotCarrierNudgedWhilePlantingGoesOnWhileTheSiteIsInReach) {
    // Planting, the carrier is pushed a little aside by a passer: still within reach of the site, he goes on.
    battle->ps->object()->SetPosition({-15, 0.1f, -15});
    battle->gameType = GameType::bomb;
    battle->gameProcess = GameProcess::start;
    battle->SpawnBot(0);
    RunFrames(2);
    battle->gameProcess = GameProcess::game;
    ASSERT_EQ(battle->_bots.size(), 1u);
    engine::Ref<PlayerScript> carrier = battle->_bots[0].second->TagObject.As<PlayerScript>();
    ASSERT_TRUE(carrier && dynamic_cast<BombBotScript*>(carrier->brain()));
    carrier->team = 0;
    carrier->object()->SetPosition(kSite + Vec3{0.5f, 0.1f, 0});
    bomb->Respawn();
    ASSERT_TRUE(bomb->ApplyTaken(carrier->onlineId));
    // The bot plants by its own decision; nothing touches the bomb for it as TouchFor does in the
    // other tests.
    RunSeconds(2);
    ASSERT_TRUE(bomb->planting()) << "at the site the carrier plants";
    carrier->object()->SetPosition(kSite + Vec3{1.5f, 0.1f, 0});
    RunSeconds(1);
    EXPECT_TRUE(bomb->planting()) << "a nudge within reach does not stop him";
    // The times add up to 5.5 seconds at the site, of which only 3.5 come after the nudge. The
    // bomb is planted only if the time before the nudge still counts.
    RunSeconds(2.5f);
    EXPECT_TRUE(bomb->planted());
}

TEST_F(BombTest, WeaponStandsOnTheWayLeaveTheBombInTheCarriersHand) {
    // A stand hands its weapon to whoever walks into it and puts it in his hand. With the bomb in hand each weapon goes
    // to its slot, an empty one or one whose weapon falls for it, and the bomb stays in hand.
    PlayerScript& carrier = *battle->ps;
    RunFrames(2);
    ASSERT_EQ(bomb->carrier(), &carrier);
    ASSERT_EQ(carrier.currentWeapon, BombController::BOMB_ID());
    engine::Ref<WeaponStand> stand = engine::Object::Create("stand")->Add<WeaponStand>();
    constexpr int kPistol = 0, kRifle = 5, kAxe = 11, kRevolver = 19;
    // One stand is reused with a new weapon each time, and its trigger is called with the pawn's
    // collider as if he had walked into it. After each weapon both facts are checked: it is in its
    // own slot, and the bomb is still the current weapon.
    for (int weapon : {kRifle, kAxe, kRevolver, kPistol}) {
        stand->WeaponId = weapon;
        stand->OnTriggerEnter(carrier.controller);
        RunFrames(2);
        int slot = PlayerScript::invSlotOfWeapon(weapon);
        EXPECT_EQ(carrier.fastInventar()[slot], FastInventar(InventarType::Weapons, weapon)) << weapon;
        EXPECT_EQ(carrier.currentWeapon, BombController::BOMB_ID()) << "the stand of " << weapon << " took it";
    }
    EXPECT_EQ(carrier.fastInventar()[BombController::kBombSlot],
              FastInventar(InventarType::Weapons, BombController::BOMB_ID()));
    // The rifle is drawn first, so that the bomb is no longer in hand. The same stand now does
    // change the current weapon, which shows that the bomb was the reason it did not before.
    carrier.ChoseFastInventar(PlayerScript::invSlotOfWeapon(kRifle));
    stand->WeaponId = kRevolver;
    stand->OnTriggerEnter(carrier.controller);
    RunFrames(2);
    EXPECT_EQ(carrier.currentWeapon, kRevolver) << "a gun in hand gives way to the stand's";
}

TEST_F(BombTest, ATakeOfTheNextRoundsBombThatComesBeforeThisClientsRoundBeginsWaitsForIt) {
    // Another client began the next round a moment earlier and its bot took the bomb there: here the round has not
    // begun yet, and the take waits for this client's bomb of the round instead of leaving it to whoever touches it.
    PlayerScript& own = *battle->ps;
    battle->gameType = GameType::bomb;
    battle->gameProcess = GameProcess::start;
    battle->SpawnBot(0);
    RunFrames(2);
    battle->gameProcess = GameProcess::game;
    ASSERT_EQ(battle->_bots.size(), 1u);
    engine::Ref<PlayerScript> bot = battle->_bots[0].second->TagObject.As<PlayerScript>();
    ASSERT_TRUE(bot);
    // The bots are played by the own client, so the same sender is valid for the own pawn and for
    // the bot.
    std::shared_ptr<KelvorPlayer> host = own.kelvorView() ? own.kelvorView()->owner() : nullptr;
    ASSERT_TRUE(host);
    mode->EndRoundV3(static_cast<int>(BombController::EndBombType::exploded), 0);
    RunFrames(2);
    ASSERT_FALSE(bomb->object()->activeSelf()) << "between rounds the bomb is hidden";
    // A take carries the time it was sent, which tells the two rounds apart. The one from 30
    // seconds ago belongs to the bomb that is gone and has to be dropped; the one a second ahead
    // is kept for the coming bomb. Were the old one kept as well, the own pawn could end up as the
    // carrier.
    double now = OrdaneNetwork::time();
    mode->_BombTaken(own.onlineId, host, now - 30);  // sent in the round that has ended: of the old bomb
    mode->_BombTaken(bot->onlineId, host, now + 1);
    EXPECT_FALSE(bomb->carrier()) << "nothing is carried between rounds";
    // Long enough for the pause between rounds to pass and the next round to begin, when the kept
    // take is applied.
    RunSeconds(6);
    EXPECT_EQ(mode->round(), 1);
    EXPECT_EQ(bomb->carrier(), bot.get()) << "the take waited for the round's bomb";
}

TEST_F(ModesTest, ABombBotBuysWhatItsRoundMoneyReachesAndPaysForIt) {
    Begin<BombController>();
    ASSERT_TRUE(BombController::config && Velk::IS);
    const int pistol = 0, submachineGun = 1;
    ASSERT_EQ(PlayerScript::invSlotOfWeapon(submachineGun), 0);
    // Prices are indexed by weapon id: the pistol 0 costs 200 and the submachine gun 1 costs 1250.
    BombController::config->weaponsPrices = {200, 1250};
    engine::Ref<BombBotScript> bot = engine::Object::Create("bot")->Add<BombBotScript>();
    // With 100 neither price can be paid, so the main slot stays empty. The pistol is handed out
    // all the same and costs nothing: the money is still 100.
    bot->SetShopMoney(100);
    std::vector<FastInventar> slots = bot->MakeInventory();
    EXPECT_EQ(slots[0], FastInventar::NONE) << "nothing is bought below every price";
    EXPECT_EQ(slots[1], FastInventar(InventarType::Weapons, pistol));
    EXPECT_EQ(bot->ShopMoney(), 100);
    // 1300 less 1250 leaves 50, so making the loadout also takes the payment, and the pistol is
    // again not charged. Making a loadout twice would therefore not give the same result twice.
    bot->SetShopMoney(1300);
    slots = bot->MakeInventory();
    EXPECT_EQ(slots[0], FastInventar(InventarType::Weapons, submachineGun)) << "the only main weapon it can pay";
    EXPECT_EQ(bot->ShopMoney(), 50);
    // The setter limits the amount to the configured maximum, so a huge value is cut down and not
    // stored.
    bot->SetShopMoney(1 << 30);
    EXPECT_EQ(bot->ShopMoney(), BombController::config->maxBalance);
}

}  // namespace
}  // namespace velk
