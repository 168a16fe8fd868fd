/*
 * Runs HUD widgets in a live scene, first alone and then inside a practice battle. HudBattleTest
 * builds the ground, the HUD template and the battle scripts, then keeps the own pawn, the HUD and
 * its death tab for the tests. A test changes the pawn, the battle or the options, lets frames
 * pass so that the HUD takes the change up, and reads labels, sprites and active flags. Virtual
 * keys, localized texts and the weapon table are reached through static access, so tests that
 * alter keys or weapon rows put them back.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/assets/templates.h"
#include "engine/base/files.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/shooter_controllers.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/fast_inventar_panel.h"
#include "game/hud/hud_crosshair.h"
#include "game/hud/hud_dead_tab.h"
#include "game/hud/hud_events.h"
#include "game/hud/hud_mode_touch.h"
#include "game/hud/hud_panels.h"
#include "game/hud/hud_values.h"
#include "game/hud/menus/battle_shop.h"
#include "game/hud/menus/battle_shop_menu.h"
#include "game/hud/menus/game_menu.h"
#include "game/hud/menus/item_tiles.h"
#include "game/hud/score_board.h"
#include "game/hud/ui_hud.h"
#include "game/player/input/velk_input.h"
#include "game/player/player_script.h"
#include "game/weapons/pickups.h"
#include "game/weapons/placed/auto_canon.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"
#include "game/weapons/weapon_setup.h"
#include "game/world/map_item.h"
#include "tests/game/battle/battle_ground.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Vec3;

// The object goes under its parent before the component is added. What comes back is the
// component, and tests fetch the object from it when they need to place or hide it.
template <class T>
engine::Ref<T> Make(const char* name, const engine::Ref<engine::Object>& parent = {}) {
    auto object = engine::Object::Create(name);
    if (parent) object->SetParent(parent);
    return object->Add<T>();
}

/// What an item that the pawn uses hears.
struct UseCounter : engine::Component {
    // Registers Activate by name, so a sender needs to know the message and not this type. The
    // argument is ignored and only the number of calls counts.
    static void Describe(engine::Type<UseCounter>& type) { type.Message("Activate", &UseCounter::Activate); }
    void Activate(engine::Ref<engine::Component>) { ++uses; }
    int uses = 0;
};

using HudWidgetsTest = SceneTest;

TEST_F(HudWidgetsTest, AGaugeShowsItsValueOrWhatIsMissingAndItsFill) {
    auto bar = Make<HUDBar>("bar");
    bar->label = Make<engine::Label>("label", bar->object());
    bar->bar = Make<engine::Sprite>("fill", bar->object());
    struct Case {
        float value;
        bool oneMinus;
        const char* format;
        const char* text;
    };
    // showOneMinus changes the text alone: 25 reads "75" while the fill stays 25 / 100. An empty
    // format prints the bare number with its fraction, and a format puts it at {0}.
    for (const Case& c : {Case{25, true, "", "75"}, Case{25, false, "", "25"}, Case{12.5f, false, "", "12.5"},
                          Case{80, false, "{0} HP", "80 HP"}}) {
        bar->showOneMinus = c.oneMinus;
        bar->format = c.format;
        // The gauge draws only when its value changes, and the first two cases both use 25.
        // Passing -1 in between forces a fresh drawing with the new options.
        bar->SetValue(-1);
        bar->SetValue(c.value);
        EXPECT_EQ(bar->label->text(), c.text);
        EXPECT_FLOAT_EQ(bar->bar->fillAmount, c.value / 100);
    }
    // The last case left the gauge at 80, so this text survives only if setting 80 again draws
    // nothing.
    bar->label->SetText("drawn elsewhere");
    bar->SetValue(80);
    EXPECT_EQ(bar->label->text(), "drawn elsewhere") << "the same value redraws";
}

TEST_F(HudWidgetsTest, TheCrosshairEasesTowardItsTargetButNeverInsideItsLeastSpread) {
    auto cross = Make<HUDCrosshair>("cross");
    cross->l = Make<engine::Sprite>("l", cross->object());
    cross->r = Make<engine::Sprite>("r", cross->object());
    cross->l->object()->SetLocalPosition({-8, 0, 0});
    // The sprites were attached after the component was added, so waking and enabling are run by
    // hand once they are there.
    cross->Wake();
    cross->Enable();
    cross->TargetPosition = 8;
    cross->TargetSpread = 40;
    // Easing comes ever closer to its target without having to hit it, so the check after two
    // seconds allows half a unit.
    RunSeconds(2);
    EXPECT_NEAR(cross->currentSpread(), 40, 0.5f);
    // Right and left lines stand at plus and minus the same spread, so both are compared with the
    // value that the crosshair reports.
    EXPECT_NEAR(cross->r->object()->localPosition().x, cross->currentSpread(), 1e-4f);
    EXPECT_NEAR(cross->l->object()->localPosition().x, -cross->currentSpread(), 1e-4f);
    // The wanted spread of 2 is less than TargetPosition, 8, which is the lower bound, so the
    // crosshair settles on exactly 8.
    cross->TargetSpread = 2;
    RunSeconds(2);
    EXPECT_FLOAT_EQ(cross->currentSpread(), 8) << "below TargetPosition";
    EXPECT_TRUE(cross->LinesActive()) << "a battle's crosshair shows its lines";
}

TEST_F(HudWidgetsTest, TheKillFeedKeepsFiveLinesAndDropsEachAfterItsTime) {
    // The first row of a table names the language, and each further row is a key and its text
    // split by a semicolon.
    Localize::table().Load(engine::AsBytes("en_US\nweaponNames[0];Pistol\n"));
    auto feed = Make<HUDKills>("feed");
    feed->itemPrefab = engine::LoadTemplate("hud/kill_line");
    feed->bonusShowTime = 1.5f;
    RunFrames(1);
    // Six lines for five places: the sixth pushes out "killer0", which leaves "killer1" in front.
    // Only the last is a headshot, so the star has to show on the newest line and stay hidden on
    // the oldest.
    for (int i = 0; i < 6; ++i) {
        feed->Add("killer" + std::to_string(i), "victim", -11, engine::kWhite, engine::kWhite, i == 5, i == 0);
        RunSeconds(0.1);
    }
    ASSERT_EQ(feed->shown().size(), 5u) << "a sixth line pushes the oldest out at once";
    EXPECT_EQ(feed->shown().front()->label->text(), "killer1");
    EXPECT_TRUE(feed->shown().back()->headshot->activeSelf());
    EXPECT_FALSE(feed->shown().front()->headshot->activeSelf());
    RunSeconds(1.5);
    EXPECT_LT(feed->shown().size(), 5u);
    RunSeconds(1);
    EXPECT_TRUE(feed->shown().empty());
}

TEST_F(HudWidgetsTest, TheKillBannerFadesInStaysAndFadesOut) {
    auto banner = Make<KillBanner>("banner");
    // The fade is read from the widget on the banner's own object, so it has to sit there and not
    // on a child.
    auto widget = banner->object()->Add<engine::Widget>();
    banner->_nameLabel = Make<engine::Label>("name", banner->object());
    banner->ShowKillBanner("Rook", 0, 0, 0);
    EXPECT_EQ(banner->_nameLabel->text(), "Rook");
    // Five frames at a tenth each give 0.5. Ten more would add up to 1.5, and the alpha has to
    // stop at 1.
    RunFrames(5);
    EXPECT_NEAR(widget->alpha, 0.5f, 1e-4f) << "a tenth a frame";
    RunFrames(10);
    EXPECT_FLOAT_EQ(widget->alpha, 1);
    RunSeconds(2.6);
    EXPECT_FLOAT_EQ(widget->alpha, 0) << "gone a little after 2.5 s";
}

TEST_F(HudWidgetsTest, ADamageIndicatorPointsAtTheSourceAsThePawnSeesIt) {
    auto pawn = engine::Object::Create("pawn");
    pawn->SetPosition({5, 0, 5});
    // Angles count like on a drawn circle: 0 is right and 90 is up, which means ahead. The source
    // lies 4 units along +z, where an unturned pawn looks.
    EXPECT_NEAR(DamageSprite::AngleTo(*pawn, {5, 0, 9}), 90, 1e-3f) << "straight ahead";
    EXPECT_NEAR(DamageSprite::AngleTo(*pawn, {9, 0, 5}), 0, 1e-3f) << "to the right";
    // After a quarter turn the pawn looks along +x, so the source that was at 0 is now at 90. The
    // angle follows the pawn's view and not the world's axes.
    pawn->SetRotation(engine::Euler(0, 90, 0));
    EXPECT_NEAR(DamageSprite::AngleTo(*pawn, {9, 0, 5}), 90, 1e-3f) << "turned toward +x, the source is ahead";
}

/// A practice battle with the HUD template: the own pawn and a second pawn of this room that kills it.
class HudBattleTest : public SceneTest {
protected:
    HudBattleTest() {
        Localize::table().Load(engine::AsBytes(
            "en_US\nui_killerhp;HP {0}\nui_youkillerfrags;You {0} : {1} {2}\nweaponNames[5];Assault Rifle\n"));
        MakeBattleGround();
        auto ui = engine::Object::Create("ui");
        auto hudObject = engine::Instantiate(engine::LoadTemplate("hud/hud"), ui);
        auto battleObject = engine::Object::Create("battle");
        // The battle object stays inactive until the controller, the battle script and its hud are
        // all set, so that activating it starts a complete battle.
        battleObject->SetActive(false);
        battleObject->Add<PracticeController>();  // no clock and no respawn of its own
        battle = battleObject->Add<BattleControllerScript>();
        battle->hud = hudObject->Get<UIHUD>();
        battleObject->SetActive(true);
        RunFrames(2);
        // Fatal assertions cannot be used in a constructor, so the pointers are only stored here
        // and the checks for null stand at the start of the tests.
        pawn = battle->ps;
        hud = battle->hud;
        tab = hud->deadTabScript();
    }
    /// A key of the device pressed for one frame.
    static void Tap(const std::string& name) {
        // Press and release go into separate frames. Both in one frame could cancel out, and
        // without the release the key would stay held for the steps that follow. A tap therefore
        // moves the scene on by two frames.
        for (bool down : {true, false}) {
            engine::Input::Event event;
            event.kind = engine::Input::Event::Kind::Key;
            event.key = name;
            event.down = down;
            engine::Input::Queue(event);
            RunFrames(1);
        }
    }

    /// The pawn holds a loaded rifle with automatic fire on.
    engine::Ref<WeaponScript> RifleWithAutomaticFire() {
        constexpr int kRifle = 5;
        // The option has to be set before ApplyConfig below, which carries it over to the weapon
        // in hand.
        engine::Object::Create("holder")->Add<ObjectsHolderScript>()->autofire = true;
        pawn->GetNewWeapon(kRifle, 90, 30, std::nullopt, false, false, true, true);
        // Gives the pawn a second to draw the rifle. The result may still be null, so callers
        // assert it.
        RunSeconds(1);
        pawn->ApplyConfig();
        RunFrames(1);
        return pawn->weaponGO();
    }

    // The virtual keys keep their press times, which the next test's clock would read as fresh.
    ~HudBattleTest() override {
        // The rows are taken by reference, as a copy would leave the shared table as it was.
        for (VelkKeyInput& row : VelkInput::keyInput()) row.val = row.time = 0;
    }

    engine::Ref<BattleControllerScript> battle;
    engine::Ref<PlayerScript> pawn;
    engine::Ref<UIHUD> hud;
    // A plain pointer got from the HUD. It does not keep the tab alive, so it is good only as long
    // as the HUD's objects are.
    HUDDeadTab* tab = nullptr;
};

TEST_F(HudBattleTest, TheHubFollowsThePawnsHealthAndArmour) {
    ASSERT_TRUE(pawn && hud && tab);
    // The fields are written directly and nobody tells the HUD: it reads the pawn each frame, so
    // one frame is enough for both gauges.
    pawn->health = 63;
    pawn->armor = 20;
    RunFrames(1);
    EXPECT_EQ(hud->hp->label->text(), "63");
    EXPECT_EQ(hud->armor->label->text(), "20");
    EXPECT_FLOAT_EQ(hud->hp->bar->fillAmount, 0.63f);
    hud->DamageShow();
    RunFrames(1);
    EXPECT_TRUE(hud->hitMarkerGO->activeSelf());
    RunSeconds(0.4);
    EXPECT_FALSE(hud->hitMarkerGO->activeSelf()) << "the hit marker hides 0.3 s after the last hit";
}

TEST_F(HudBattleTest, TheDeathCardCountsTheScoreAndGivesWayToTheFollowView) {
    ASSERT_TRUE(pawn && tab);
    // The second pawn stands 3 units aside and gets one frame to set itself up before its script
    // is used.
    auto made = engine::Instantiate(engine::LoadTemplate("player/player"), Vec3{3, 0.1f, 0}, {});
    RunFrames(1);
    engine::Ref<PlayerScript> enemy = made->Get<PlayerScript>();
    ASSERT_TRUE(enemy);
    enemy->type = 1;  // as another player's pawn is seen here
    // The arguments are killer, victim and weapon. This kill gives the own player his 1, and the
    // two calls below, with the pawns swapped, give the enemy his 2.
    tab->KilledPlayerFull(pawn.get(), enemy.get(), 5);
    pawn->dead = true;  // the death screen stays up only while the own pawn is dead
    enemy->health = 150;
    tab->KilledPlayerFull(enemy.get(), pawn.get(), 5);
    tab->KilledPlayerFull(enemy.get(), pawn.get(), 5);
    EXPECT_EQ(tab->YouVersuskillerLabel->text(), "You 1 : 2 " + enemy->playerName());
    EXPECT_EQ(tab->killerHP->text(), "HP 100") << "health above 100 shows as 100";
    EXPECT_EQ(tab->killerWeaponName->text(), "Assault Rifle");
    EXPECT_TRUE(tab->killCardShown());
    // The card is already open, so the new health has to arrive through the frame update and not
    // through another kill.
    enemy->health = -20;
    RunFrames(1);
    EXPECT_EQ(tab->killerHP->text(), "HP 0") << "kept up to date, and never below 0";
    // The card stays for five seconds and then makes way for the follow bar, which needs someone
    // to name.
    RunSeconds(5.1);
    EXPECT_FALSE(tab->killCardShown());
    EXPECT_FALSE(tab->follow->activeSelf()) << "nobody in the battle's table to follow, so no bar naming no one";
    tab->ShowFollowTarget(enemy.get());
    EXPECT_TRUE(tab->follow->activeSelf());
    EXPECT_EQ(tab->followLabel->text(), enemy->playerName());
    // A new kill opens the card again, and while it is up the bar must stay hidden even when a
    // target is given.
    tab->KilledPlayerFull(enemy.get(), pawn.get(), 5);
    tab->ShowFollowTarget(enemy.get());
    EXPECT_FALSE(tab->follow->activeSelf()) << "the killer's card keeps the bar's place";
}

// 58 is the rifle's Arctic skin: the card's tile names the weapon with its skin and shows the skin's picture.
TEST_F(HudBattleTest, TheDeathCardsTileShowsTheKillersWeaponSkin) {
    ASSERT_TRUE(pawn && tab && tab->weaponItem);
    Localize::table().Load(engine::AsBytes("en_US\nweaponNames[5];Assault Rifle\nweaponSkinNames[58];Arctic\n"));
    auto made = engine::Instantiate(engine::LoadTemplate("player/player"), Vec3{3, 0.1f, 0}, {});
    RunFrames(1);
    engine::Ref<PlayerScript> enemy = made->Get<PlayerScript>();
    ASSERT_TRUE(enemy);
    enemy->type = 1;
    // One entry for each place of the setup, with -1 for no skin. Only the first place, the one
    // the rifle uses, is filled.
    const WeaponSetup skinned{58, -1, -1, -1, -1, -1, -1};
    // The bare weapon comes second on purpose: name and picture must go back to the plain rifle
    // and keep nothing of the skin shown before.
    for (const auto& [setup, name, skin] :
         {std::tuple{skinned, "Assault Rifle: Arctic", 58}, std::tuple{kEmptySetup, "Assault Rifle", -1}}) {
        // Weapon number and setup travel packed in one value, so the skin reaches the card by way
        // of the enemy's weapon and not through the kill call, which names only weapon 5.
        enemy->ChangeWeapon(EncodeWeaponSetup(5, &setup));
        pawn->dead = true;
        tab->KilledPlayerFull(enemy.get(), pawn.get(), 5);
        EXPECT_EQ(tab->killerWeaponName->text(), name);
        if (skin >= 0) EXPECT_EQ(tab->weaponItem->skinId(), skin);
        // Skin pictures are indexed by the skin's number, plain ones by the weapon's.
        std::shared_ptr<engine::Texture> picture =
            skin >= 0 ? Velk::RM.inventarWeaponsSkinTex[skin] : Velk::RM.inventarWeaponsTex[5];
        EXPECT_EQ(tab->killerWeaponTx->texture, picture) << name;
    }
    TakeErrors();  // the weapon switches are told to a room that this test has not
}

TEST_F(HudBattleTest, ADeathWithoutAPlayerKillerNamesNoOneToReport) {
    ASSERT_TRUE(pawn && tab);
    Localize::table().Load(engine::AsBytes("en_US\nkilled_by_zombie;Zombie\n"));
    pawn->dead = true;
    // Without a killer the cause alone gives the name: -2 reads the text "killed_by_zombie". There
    // is no health to show, so that label gets a dash, and the versus line is hidden.
    tab->KilledPlayerFull(nullptr, pawn.get(), -2);
    EXPECT_EQ(tab->killerNick->text(), "Zombie");
    EXPECT_EQ(tab->killerHP->text(), "-");
    EXPECT_FALSE(tab->YouVersuskillerLabel->object()->activeSelf());
    // The change to the follow view is a timed call. With it cancelled the card must still be up
    // after 6 s, longer than the five seconds it normally stays.
    tab->CancelTimedCalls();
    RunSeconds(6);
    EXPECT_TRUE(tab->killCardShown()) << "the respawn cancels the swap";
    EXPECT_FALSE(hud->hudOff->activeSelf()) << "the live part hides while the pawn is dead";
}

TEST_F(HudBattleTest, TheScoreBoardPicksTheTableOfTheGameTypeAndListsThePlayers) {
    ASSERT_TRUE(pawn && hud && hud->score);
    EXPECT_TRUE(hud->curstat()) << "the free-for-all panel is chosen";
    engine::Ref<ScoreBoard> board = hud->score->Get<ScoreBoard>();
    ASSERT_TRUE(board);
    hud->score->SetActive(true);
    RunFrames(2);
    ASSERT_TRUE(board->shown());
    // The cast tells which kind of table the board chose: it gives null for any other type.
    auto* dm = dynamic_cast<DmTab*>(board->shown());
    ASSERT_TRUE(dm) << "a shooter battle lists everyone in one table";
    EXPECT_EQ(dm->rowCount(), battle->playersInfo.size());
    std::vector<engine::Ref<TabRow>> rows = dm->object()->GetAllInChildren<TabRow>();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0]->isCurrent()) << "the own row is marked";
    // The fourth column holds the deaths.
    EXPECT_EQ(rows[0]->cols[3]->text(), std::to_string(pawn->deadTimes));

    // Players without a backend id, as bots and offline players are, still get a row each, and only the own is
    // marked.
    auto other = std::make_shared<BattleControllerScript::PlayerInfo>();
    other->Name = "Bot";
    other->onlineId = 4242;
    // The new entry has a name and an online id and no pawn behind it, so the row must come from
    // the table of players alone.
    battle->playersInfo.push_back(other);
    dm->UpdateColumn();
    EXPECT_EQ(dm->rowCount(), 2u);
    // The list is collected again, because the one above was taken before the second row existed.
    rows = dm->object()->GetAllInChildren<TabRow>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row->isCurrent(); }), 1);
    battle->playersInfo.pop_back();
    dm->UpdateColumn();
    EXPECT_EQ(dm->rowCount(), 1u) << "a player who leaves is gone from the table";
}

TEST_F(HudBattleTest, TheWeaponButtonDropsNothingWithoutAWeaponInHand) {
    ASSERT_TRUE(pawn);
    auto button = engine::Object::Create("change")->Add<HUDModeTouch>();
    // Held as a value, so that a change of the pawn's slots would show in the comparison below.
    auto before = pawn->fastInventar();
    // -1 means no weapon in hand. The button is pressed by calling its handler directly, and the
    // slots have to stay as they were.
    pawn->currentWeapon = -1;
    button->DropWeapon();
    RunFrames(1);
    EXPECT_EQ(pawn->fastInventar(), before);
}

// The kill streak's slot is drawn by Z, not by the digit after the item slots, and its label says so.
TEST_F(HudBattleTest, TheKillStreaksWeaponIsLabelledWithTheKeyThatDrawsIt) {
    ASSERT_TRUE(pawn && hud && hud->weapons);
    engine::Ref<FastWeaponPanel> row = hud->weapons;
    // Every quick slot starts as None, so only the two weapons set below can appear in the row.
    std::vector<FastInventar> quick(PlayerScript::kQuickSlots, FastInventar(InventarType::None, 0));
    quick[0] = FastInventar(InventarType::Weapons, 5);
    // Index 5 would be digit 6 by plain counting, but it belongs to the kill streak and is
    // labelled "Z". In the row it follows the first weapon directly, in place 1.
    quick[5] = FastInventar(InventarType::Weapons, 17);
    pawn->SetFastInventar(quick);
    RunFrames(1);
    ASSERT_TRUE(row->slots[1]->object()->activeSelf());
    EXPECT_EQ(row->slots[0]->id->text(), "1");
    EXPECT_EQ(row->slots[1]->id->text(), "Z");
}

TEST_F(HudBattleTest, TheWeaponRowShowsEachWeaponOnceAndHidesTheSlotsPastTheLast) {
    ASSERT_TRUE(pawn && hud && hud->weapons);
    engine::Ref<FastWeaponPanel> row = hud->weapons;
    ASSERT_EQ(row->slots.size(), 3u);
    // Lists the weapon numbers of the visible slots in row order. Hidden slots may still hold an
    // old item and are left out.
    auto shown = [&] {
        std::vector<int> weapons;
        for (const auto& slot : row->slots) {
            if (slot->object()->activeSelf()) weapons.push_back(slot->invItem().num);
        }
        return weapons;
    };
    std::vector<FastInventar> quick(PlayerScript::kQuickSlots, FastInventar(InventarType::None, 0));
    quick[0] = FastInventar(InventarType::Weapons, 1);
    quick[1] = FastInventar(InventarType::Items, 2);
    quick[2] = FastInventar(InventarType::Weapons, 5);
    quick[3] = FastInventar(InventarType::Weapons, 7);
    pawn->SetFastInventar(quick);
    RunFrames(1);
    EXPECT_EQ(shown(), (std::vector<int>{1, 5, 7})) << "items between weapons are skipped";
    // Two weapons go at once, so two slots have to be hidden. The item at index 1 stays and must
    // still take no place.
    quick[3] = FastInventar(InventarType::None, 0);
    quick[2] = FastInventar(InventarType::None, 0);
    pawn->SetFastInventar(quick);
    RunFrames(1);
    EXPECT_EQ(shown(), (std::vector<int>{1})) << "no slot keeps a weapon the pawn no longer has";
    quick[2] = FastInventar(InventarType::Weapons, 5);
    pawn->SetFastInventar(quick);
    RunFrames(1);
    EXPECT_EQ(shown(), (std::vector<int>{1, 5})) << "a new weapon shows its slot again";

    // Packed to the left, each weapon keeps the key that draws it, and the drawn one is marked where it went.
    quick[0] = FastInventar(InventarType::None, 0);
    // The weapons now sit at quick slots 2 and 6 but fill places 0 and 1 of the row. Their labels
    // follow the quick slot: index 2 is key "3" and index 6 is key "Q".
    quick[6] = FastInventar(InventarType::Weapons, 7);
    pawn->SetFastInventar(quick);
    // Takes the number of the quick slot, 6, and not the place in the row, which is 1 here.
    row->CurrentSlot(6);
    RunFrames(1);
    EXPECT_EQ(shown(), (std::vector<int>{5, 7}));
    EXPECT_EQ(row->slots[0]->id->text(), "3");
    EXPECT_EQ(row->slots[1]->id->text(), "Q");
    EXPECT_TRUE(row->slots[1]->highlight->object()->activeSelf());
    EXPECT_FALSE(row->slots[0]->highlight->object()->activeSelf());
    // Without weapon 5 the other one moves to place 0. CurrentSlot is not called again, so the row
    // has to find the marked weapon's new place itself.
    quick[2] = FastInventar(InventarType::None, 0);
    pawn->SetFastInventar(quick);
    RunFrames(1);
    EXPECT_TRUE(row->slots[0]->highlight->object()->activeSelf()) << "the mark follows the weapon as it moves";
}

TEST_F(HudBattleTest, AKillWithoutAWeaponNamesTheItemThatDidIt) {
    // Item 0 gets a text as well, so a cause that wrongly fell back to 0 would read "First Aid
    // Kit" and not an empty name.
    Localize::table().Load(engine::AsBytes(
        "en_US\ngameItemsNames[0];First Aid Kit\ngameItemsNames[6];Frag Grenade\ngameItemsNames[12];Fire Bottle\n"
        "gameItemsNames[62];Turret\ngameItemsNames[109];Land Mine\n"));
    struct Case {
        int weaponType;
        const char* name;
    };
    // Different causes can lead to one item: -6 and -9 are both the fire bottle. Causes without an
    // item, here -1 and -7, give an empty name.
    for (const Case& c : {Case{-3, "Frag Grenade"}, Case{-6, "Fire Bottle"}, Case{-9, "Fire Bottle"},
                          Case{-11, "Turret"}, Case{-5, "Land Mine"}, Case{-1, ""}, Case{-7, ""}}) {
        EXPECT_EQ(KillWeaponName(c.weaponType), c.name) << c.weaponType;
    }
    EXPECT_EQ(KillItem(-3), 6) << "a blast shows the grenade's picture, not the first-aid kit's";
    EXPECT_EQ(KillItem(-5), 109) << "a mine's blast shows the land mine's picture";
}

TEST_F(HudBattleTest, AKillLinesWeaponNameStaysClearOfTheHeadshotStar) {
    auto line = engine::Instantiate(engine::LoadTemplate("hud/kill_line"));
    engine::Ref<KilledItem> item = line->Get<KilledItem>();
    ASSERT_TRUE(item && item->iconName && item->headshot);
    engine::Ref<engine::Label> star = item->headshot->Get<engine::Label>();
    ASSERT_TRUE(star && star->left && item->iconName->left);
    // Both left edges are optional values, asserted above before they are read. The name's box
    // ends where its left edge and its width add up to, and that must not pass the star's left
    // edge.
    EXPECT_LE(*item->iconName->left + item->iconName->size.x, *star->left);
    item->iconName->SetText("Compact Submachine Gun Mark II");
    EXPECT_TRUE(item->iconName->LayoutNow(1).fits) << "a long name shrinks or breaks inside its own place";
}

TEST_F(HudBattleTest, AnEarnedBonusShowsItsRowsPictureAndACountedOneItsCount) {
    ASSERT_TRUE(hud && hud->bonus);
    engine::Ref<GameParamsScript> profile = engine::Object::Create("App")->Add<GameParamsScript>();
    // A bonus's id is its index here. The second row sets no icon, so it can show what is drawn in
    // that case.
    profile->bonusParams = {{.name = "Headshot", .trigger = true, .icon = "center_focus_strong"}, {.name = "Rampage"}};
    struct Case {
        int id, count;
        const char* name;
        const char* icon;
    };
    // The count is written out for 3, and a count of 1 adds nothing to "Rampage". Id 7 is past the
    // two rows: it still makes a cell, with an empty name and the same "star" that a row without
    // an icon gets.
    for (const Case& c : {Case{0, 3, "Headshot \u00d73", "center_focus_strong"}, Case{1, 1, "Rampage", "star"},
                          Case{7, 1, "", "star"}}) {
        hud->bonus->ShowBonus(c.id, c.count);
        std::vector<engine::Ref<BonusItem>> cells = hud->bonus->object()->GetAllInChildren<BonusItem>();
        ASSERT_FALSE(cells.empty());
        // Cells from earlier cases may still be there, so the newest, the last child, is the one
        // to read.
        engine::Ref<BonusItem> cell = cells.back();
        EXPECT_EQ(cell->label->text(), c.name) << c.id;
        EXPECT_EQ(cell->object()->Find("icon")->Get<engine::Label>()->text(), c.icon) << c.id;
    }
}

TEST_F(HudBattleTest, TheShopGivesThePawnOnlyTheWeaponsAndItemsOfTheSet) {
    ASSERT_TRUE(pawn);
    auto screen = engine::Object::Create("shop");
    // An active shop screen counts as an open menu, which holds back the pawn's controls. The test
    // needs the menu only as the holder of the set, so its screen stays off.
    screen->SetActive(false);
    engine::Ref<BattleShopMenu> menu = screen->Add<BattleShopMenu>();
    std::vector<FastInventar> set(11, FastInventar::NONE);
    set[0] = FastInventar(InventarType::Weapons, 8);
    set[6] = FastInventar(InventarType::Character, 1);  // the set's character and special item stay in the profile
    set[7] = FastInventar(InventarType::Spec, 1);
    menu->TemporaryABCInventory[0] = set;
    menu->CurrentSetIndex = 0;
    // Without this check a weapon that the pawn already had would make the test pass with nothing
    // given.
    ASSERT_FALSE(pawn->IsInInventory(set[0]));
    // The shop works on the menu it is handed, so the set and its index have to be filled in
    // before GiveItems.
    ClassicBattleShop shop(*menu);
    shop.GiveItems(false);
    RunFrames(1);
    EXPECT_TRUE(pawn->IsInInventory(set[0]));
    EXPECT_FALSE(pawn->IsInInventory(set[6]));
    EXPECT_FALSE(pawn->IsInInventory(set[7]));
    TakeErrors();
}

/// The contrast of two colours as a reader sees it, from 1 (none) to 21.
float Contrast(engine::Color a, engine::Color b) {
    // Undoes the screen's brightness curve for each channel, with channels from 0 to 1, and adds
    // them up by how bright the eye finds them: green counts most and blue least.
    auto luminance = [](engine::Color c) {
        auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    };
    float la = luminance(a), lb = luminance(b);
    // The brighter colour goes on top, so the order of the arguments does not matter. White on
    // black gives 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// A colour laid over another with its alpha.
engine::Color Over(engine::Color top, engine::Color below) {
    // Black with alpha 0.5 over white gives a grey of 0.5. The result is opaque and the lower
    // colour's own alpha is not used, so several layers must be laid from the bottom up.
    return engine::Color{top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
                         top.b * top.a + below.b * (1 - top.a), 1};
}

TEST_F(HudBattleTest, TheKillFeedsNamesReadOnTheirLinesAndEachLineStaysASecondAndAHalf) {
    ASSERT_TRUE(hud && hud->kills);
    const engine::Color red = *engine::Color::Parse("ff5252"), blue = *engine::Color::Parse("3d9bff");
    // Own lines and those of others are both checked, since the flag may give them different
    // backs.
    for (bool mine : {false, true}) {
        hud->kills->Add("Red", "Blue", 5, red, blue, false, mine);
        RunFrames(1);
        engine::Ref<KilledItem> line = hud->kills->shown().back();
        engine::Ref<engine::Object> back = line->object()->Find("back");
        ASSERT_TRUE(back);
        // Whatever lies behind the line, at worst the name's own colour, the strip keeps the name apart from it.
        for (engine::Color name : {red, blue, engine::kWhite}) {
            // If the strip were fully transparent this would be the name's own colour, and the
            // contrast would be 1.
            engine::Color behind = Over(back->Get<engine::Sprite>()->color, name);
            EXPECT_GE(Contrast(name, behind), 3) << (mine ? "an own line" : "another line") << " hides its names";
        }
    }
    // The older line has lived two frames longer than the 1.4 s and is still under 1.5 s. The 0.2
    // s after that take the newer one past it as well.
    RunSeconds(1.4);
    EXPECT_EQ(hud->kills->shown().size(), 2u);
    RunSeconds(0.2);
    EXPECT_EQ(hud->kills->shown().size(), 0u) << "the lines stay 1.5 s";
}

TEST_F(HudBattleTest, TheEndOfShoppingTimeReadsOnItsOwnStripOverAWorldOfItsColour) {
    ASSERT_TRUE(hud && hud->_shopTimerExpiredLabel);
    engine::Ref<engine::Label> notice = hud->_shopTimerExpiredLabel;
    hud->ShowShopTimeExpiredNotification(1);
    RunFrames(1);
    EXPECT_FLOAT_EQ(notice->alpha, 1);
    // Starts from the worst background, the text's own colour, and lays each sprite behind the
    // text over it.
    engine::Color behind = notice->color;  // the crane behind it, as yellow as the text
    bool strip = false;
    for (const engine::Ref<engine::Object>& child : notice->object()->children()) {
        engine::Ref<engine::Sprite> sprite = child->Get<engine::Sprite>();
        // Only a sprite of smaller depth lies behind the text. One at the same depth or above
        // would not help it to be read, and children without a sprite do not count.
        if (!sprite || sprite->depth >= notice->depth) continue;
        behind = Over(sprite->color, behind);
        strip = true;
    }
    EXPECT_TRUE(strip) << "the notice has nothing behind its text";
    EXPECT_GE(Contrast(notice->color, behind), 3);
}

TEST_F(HudBattleTest, AnOwnKillRaisesTheBannerWithTheVictimsNameAndAnotherPlayersKillDoesNot) {
    ASSERT_TRUE(pawn && hud);
    ASSERT_TRUE(hud->killBanner) << "the HUD has no kill banner";
    auto made = engine::Instantiate(engine::LoadTemplate("player/player"), Vec3{3, 0.1f, 0}, {});
    RunFrames(1);
    engine::Ref<PlayerScript> enemy = made->Get<PlayerScript>();
    ASSERT_TRUE(enemy);
    enemy->type = 1;
    engine::Ref<engine::Widget> banner = hud->killBanner->object()->Get<engine::Widget>();
    // The enemy's kill comes first, while the banner has never been raised. The other way round, a
    // banner still fading from the own kill would spoil the check.
    battle->ShowFrag(enemy.get(), pawn.get(), 5, false);
    RunSeconds(0.5);
    EXPECT_EQ(banner->alpha, 0) << "being killed shows the killer no banner";
    battle->ShowFrag(pawn.get(), enemy.get(), 5, false);
    // The banner gains a tenth a frame, so half a second is ample for it to be full. The 3 s below
    // are longer than its stay.
    RunSeconds(0.5);
    EXPECT_EQ(hud->killBanner->_nameLabel->text(), enemy->playerName());
    EXPECT_TRUE(banner->object()->active());
    EXPECT_FLOAT_EQ(banner->alpha, 1);
    RunSeconds(3);
    EXPECT_EQ(banner->alpha, 0);
    TakeErrors();
}

TEST_F(HudBattleTest, TheDeathCardReportsOnceAndTheStatisticsLeaveTheOwnPlayerOut) {
    ASSERT_TRUE(pawn && tab);
    auto made = engine::Instantiate(engine::LoadTemplate("player/player"), Vec3{3, 0.1f, 0}, {});
    RunFrames(1);
    engine::Ref<PlayerScript> enemy = made->Get<PlayerScript>();
    ASSERT_TRUE(enemy);
    enemy->type = 1;
    pawn->dead = true;
    // Killer and victim are the same pawn. The card has to notice that, or it would offer the
    // player himself for a report.
    tab->KilledPlayerFull(pawn.get(), pawn.get(), -4);
    EXPECT_EQ(tab->victimName(), "") << "a self-kill names no victim";
    ASSERT_TRUE(tab->reportButton);
    EXPECT_FALSE(tab->reportButton->activeSelf()) << "nobody reports himself";
    tab->KilledPlayerFull(enemy.get(), pawn.get(), 5);
    EXPECT_EQ(tab->enemyName(), enemy->playerName());
    EXPECT_TRUE(tab->reportButton->activeSelf());
    // Calls the button's handler directly. The button was visible just before, so it is the click
    // that hides it.
    tab->onReportClick();
    EXPECT_FALSE(tab->reportButton->activeSelf()) << "a killer is reported once";
}

TEST_F(HudBattleTest, TheTeamPanelShowsTheScoresAndEachTeamsRow) {
    ASSERT_TRUE(pawn && hud && hud->teams);
    // The game mode has to be set before BeginGame, which then picks the team panel.
    battle->gameMode = GameMode::teams;
    pawn->team = 1;
    battle->teamScore = {3, 7, 0, 0};
    hud->BeginGame();
    // The rows are built from the battle's table of players, so a team written to the pawn shows
    // only after a refresh. The change of team below needs another for the same reason.
    battle->RefreshPlayersTable();
    RunFrames(2);
    ASSERT_TRUE(hud->teams->object()->activeSelf());
    EXPECT_EQ(hud->teams->teams[0]->lable->text(), "3");
    EXPECT_EQ(hud->teams->teams[1]->lable->text(), "7");
    EXPECT_TRUE(hud->teams->grids[0]->children().empty());
    ASSERT_EQ(hud->teams->grids[1]->children().size(), 1u) << "the own pawn sits in its team's row";
    engine::Ref<HudAvatarItem> cell = hud->teams->grids[1]->children()[0]->Get<HudAvatarItem>();
    EXPECT_TRUE(cell->currentSprite->activeSelf());
    pawn->team = 0;
    battle->RefreshPlayersTable();
    RunFrames(2);
    EXPECT_EQ(hud->teams->grids[0]->children().size(), 1u) << "a player who changes team moves rows";
    EXPECT_TRUE(hud->teams->grids[1]->children().empty());
    // The score is not touched here, so only the warm-up flag could alter the box.
    battle->controller()->_warmup = true;
    RunFrames(1);
    EXPECT_EQ(hud->teams->teams[0]->lable->text(), "3") << "the boxes keep the score during the warm-up";
}

TEST_F(HudBattleTest, AnOpenMenuKeepsThePawnFromFiringAndReloading) {
    constexpr int kRifle = 5;
    ASSERT_TRUE(pawn);
    pawn->GetNewWeapon(kRifle, 90, 30, std::nullopt, false, false, true, true);
    RunSeconds(1);
    engine::Ref<WeaponScript> rifle = pawn->weaponGO();
    ASSERT_TRUE(rifle);
    // Holds the button for the given time at 60 frames a second: 0.5 s is 30 presses. Only the
    // first frame passes true as the second argument, and the later ones carry the hold on.
    auto holdFire = [](double seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            VelkInput::Press("Fire1", frame == 0, false);
            RunFrames(1);
        }
    };
    auto shop = engine::Object::Create("shop");
    shop->Add<BattleShopMenu>();
    RunFrames(1);
    ASSERT_TRUE(BattleMenuKeys::AnyOpen());
    holdFire(0.5);
    EXPECT_EQ(rifle->clips, 30) << "a held fire button behind the shop screen";
    // With a full clip there is nothing to reload, so the key's lack of effect would prove
    // nothing. Ten rounds are taken out first.
    rifle->clips = 20;
    Tap("r");
    EXPECT_FALSE(pawn->rechargingWeapon());
    shop->SetActive(false);
    // The same input now fires and reloads. This shows that the checks above passed because of the
    // menu and not because the input never arrived.
    holdFire(0.5);
    EXPECT_LT(rifle->clips, 20);
    Tap("r");
    EXPECT_TRUE(pawn->rechargingWeapon());
}

TEST_F(HudBattleTest, AimingAGunSetsTheCrosshairToItsAccuracysSpreadWhereTheWeaponShowsIt) {
    constexpr int kRifle = 5;
    ASSERT_TRUE(pawn && hud && hud->crosshair);
    pawn->GetNewWeapon(kRifle, 90, 30, std::nullopt, false, false, true, true);
    RunSeconds(1);
    ASSERT_TRUE(pawn->weaponGO());
    ASSERT_TRUE(Velk::IS);
    // A reference into the shared weapon table, not a copy: what the loop writes is seen by
    // everything that uses this weapon, so the old flag is kept and put back at the end.
    WeaponParamsObj& row = *Velk::IS->weaponParams.at(kRifle);
    bool shown = row.showAccuracy;
    for (bool showAccuracy : {false, true}) {
        row.showAccuracy = showAccuracy;
        pawn->weaponGO()->WeaponAccuracy = 3;  // degrees
        // The flag and the accuracy are set first, because the spread is read straight after this
        // call with no frame between.
        pawn->SetAimMode(true);
        // With 3 degrees: sin is about 0.0523, times 420 is about 21.98, plus 16 gives about
        // 37.98. A weapon that does not show its accuracy keeps the bare 16.
        float expected = showAccuracy ? std::sin(glm::radians(3.f)) * 420 + 16 : 16;
        EXPECT_NEAR(hud->crosshair->currentSpread(), expected, 1e-3f) << showAccuracy;
        EXPECT_TRUE(hud->crosshair->object()->activeSelf()) << "aiming down the iron sights hides the crosshair";
        pawn->SetAimMode(false);
        RunFrames(1);
    }
    // The loop uses only EXPECT, which does not leave the test, so a failed check still gets here.
    row.showAccuracy = shown;
}

TEST_F(HudBattleTest, TheUsePromptShowsWhileThePawnLooksAtAnItemItMayUseAndEUsesIt) {
    ASSERT_TRUE(pawn && hud && hud->useActivity);
    RunFrames(1);
    engine::Ray eye = pawn->getCamRay();
    auto item = engine::Object::Create("lever");
    item->SetLayer(GameLayer::Item);
    // Placed on the line of sight itself, so only the distance and the flags of a case decide
    // whether the pawn can use it.
    item->SetPosition(eye.origin + eye.direction * 1.5f);
    item->Add<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    engine::Ref<ItemBase> props = item->Add<ItemBase>();
    engine::Ref<UseCounter> counter = item->Add<UseCounter>();
    struct Case {
        bool canActivate;
        float distance;
        bool prompt;
        bool trigger = false;  // a trigger box, as the supply car's slots are
    };
    // 1.5 is within reach and 3 is not. A trigger box has to be found like a solid one.
    for (const Case& c :
         {Case{true, 1.5f, true}, Case{false, 1.5f, false}, Case{true, 3, false}, Case{true, 1.5f, true, true}}) {
        props->canActivate = c.canActivate;
        item->Get<engine::BoxCollider>()->SetTrigger(c.trigger);
        item->SetPosition(eye.origin + eye.direction * c.distance);
        RunFrames(2);
        EXPECT_EQ(hud->useActivity->object()->activeSelf(), c.prompt) << c.canActivate << " " << c.distance;
        EXPECT_EQ(pawn->activity() == PlayerScript::PlayerActivity::Use, c.prompt)
            << c.canActivate << " " << c.distance;
        // The key is tapped in every case, so the ones without a prompt also show that E does
        // nothing to an item that is out of reach or not usable.
        Tap("e");
        EXPECT_EQ(counter->uses, c.prompt ? 1 : 0) << c.canActivate << " " << c.distance;
        // The same counter serves all cases, so it goes back to 0 for the next.
        counter->uses = 0;
    }
    item->SetPosition(eye.origin + eye.direction * 1.5f);
    props->canActivate = true;
    RunFrames(2);
    // The item goes while its prompt is up. The HUD gets no other word of it and has to notice
    // within the next frames.
    item->SetActive(false);
    RunFrames(2);
    EXPECT_FALSE(hud->useActivity->object()->activeSelf()) << "the prompt goes with the item";
}

TEST_F(HudBattleTest, ThePickupButtonShowsTheLyingWeaponsIconUntilThePawnTakesIt) {
    constexpr int kRifle = 5;
    ASSERT_TRUE(pawn && hud && hud->weaponPickupSprite && Velk::IS);
    pawn->GetNewWeapon(kRifle, 30, 30, std::nullopt, false, false, true, true);
    RunSeconds(1);
    EXPECT_FALSE(hud->weaponPickupSprite->object()->activeSelf());
    pawn->DropWeaponAndClearSlot(-1);
    RunSeconds(0.3);
    std::vector<engine::Ref<WeaponWorld>> drops = engine::FindAll<WeaponWorld>();
    // The drop must have left exactly one weapon in the world, because the pawn is moved onto the
    // first one found.
    ASSERT_EQ(drops.size(), 1u);
    pawn->object()->SetPosition(drops[0]->object()->position());
    // Half a second after the drop the rifle is offered but not yet taken. The further second
    // below brings it to 1.5 s, past the second that must go by first.
    RunSeconds(0.2);
    ASSERT_EQ(pawn->activity(), PlayerScript::PlayerActivity::Pickup) << "the pawn stands at the lying rifle";
    EXPECT_TRUE(hud->weaponPickupSprite->object()->activeSelf());
    std::string icon = Velk::IS->weaponParams.at(kRifle)->hudicon;
    // An empty icon would make the next comparison pass for a sprite that was never set.
    ASSERT_FALSE(icon.empty());
    EXPECT_EQ(hud->weaponPickupSprite->sprite, icon);
    RunSeconds(1);
    EXPECT_EQ(pawn->currentWeapon, kRifle) << "taken a second after the drop";
    EXPECT_FALSE(hud->weaponPickupSprite->object()->activeSelf());
}

TEST_F(HudBattleTest, TheFireButtonAndShootZoneFollowTheOptionsAndAutomaticFire) {
    ASSERT_TRUE(pawn && hud);
    engine::Object::Create("holder")->Add<ObjectsHolderScript>();
    ASSERT_TRUE(Velk::OH);
    auto ui = hud->object();
    // Both controls are made here and handed to the HUD, so the test sees only how their active
    // flags follow the options.
    hud->fire = engine::Object::Create("fire", ui);
    hud->shootZone = engine::Object::Create("zone", ui)->Add<engine::Widget>();
    struct Case {
        bool autofire, visibleShootButton;
        int mode;
        bool fire, zone;
    };
    // Without automatic fire the mode decides: 0 shows button and zone, 1 the zone only, 2 the
    // button only, 3 neither. With it, both vanish even in mode 0 unless visibleShootButton is on,
    // and then the mode counts again.
    for (const Case& c :
         {Case{false, false, 0, true, true}, Case{false, false, 1, false, true}, Case{false, false, 2, true, false},
          Case{false, true, 3, false, false}, Case{true, false, 0, false, false}, Case{true, true, 0, true, true},
          Case{true, true, 2, true, false}}) {
        Velk::OH->autofire = c.autofire;
        Velk::OH->visibleShootButton = c.visibleShootButton;
        Velk::OH->shootButtonMode = c.mode;
        // The options are plain fields, and this call makes the pawn and the HUD take them up.
        pawn->ApplyConfig();
        // Checks something only when automatic fire is on and a weapon is in hand. In the other
        // cases the condition is true by itself.
        ASSERT_TRUE(!c.autofire || !pawn->cw() || pawn->cw()->autoFire) << "the weapon in hand fires by itself";
        RunFrames(1);
        EXPECT_EQ(hud->fire->activeSelf(), c.fire) << c.autofire << c.visibleShootButton << c.mode;
        EXPECT_EQ(hud->shootZone->object()->activeSelf(), c.zone) << c.autofire << c.visibleShootButton << c.mode;
    }
}

TEST_F(HudBattleTest, AutomaticFireShowsItsCountdownClosingInOnATargetAndFiresWhenItEnds) {
    ASSERT_TRUE(pawn && hud && hud->aimCrosshair);
    engine::Ref<WeaponScript> rifle = RifleWithAutomaticFire();
    ASSERT_TRUE(rifle);
    EXPECT_FALSE(hud->aimCrosshair->object()->activeSelf());
    engine::Ray eye = pawn->getCamRay();
    auto enemy = engine::Object::Create("enemy");
    // A box on the player layer is enough to be a target here: the object has no player script.
    enemy->SetLayer(GameLayer::Player);
    enemy->Add<engine::BoxCollider>()->SetSize({1, 1, 1});
    enemy->SetPosition(eye.origin + eye.direction * 6.f);
    RunFrames(2);
    ASSERT_TRUE(hud->aimCrosshair->object()->activeSelf());
    float opened = hud->aimCrosshair->currentSpread();
    EXPECT_NEAR(opened, 20, 1);
    // The delay is caught between two checks: half a second in, the ring is more than 4 narrower
    // and no round is gone, and at 1.2 s at least one is.
    RunSeconds(0.5);
    EXPECT_LT(hud->aimCrosshair->currentSpread(), opened - 4) << "the ring closes in over the delay";
    EXPECT_EQ(rifle->clips, 30) << "fired before the delay";
    RunSeconds(0.7);
    EXPECT_LT(rifle->clips, 30) << "the delay is over";
    // Behind the eye the box is no longer on the line of sight, though it still exists.
    enemy->SetPosition(eye.origin - eye.direction * 6.f);
    RunFrames(2);
    EXPECT_FALSE(hud->aimCrosshair->object()->activeSelf()) << "no target, no countdown";
}

TEST_F(HudBattleTest, AutomaticFireMeetsAnEnemysTurretAtOnceAFriendsAfterTheDelayAndLooksThroughTriggers) {
    ASSERT_TRUE(pawn && pawn->playerConfig);
    engine::Ref<WeaponScript> rifle = RifleWithAutomaticFire();
    ASSERT_TRUE(rifle);
    // Friend and enemy differ only in a team mode, so it is set before the turret appears.
    battle->gameMode = GameMode::teams;
    engine::Ray eye = pawn->getCamRay();
    auto turret = engine::Object::Create("turret");
    // Kept inactive until its script is disabled, so that it never starts to act as a turret. It
    // also begins behind the eye, where it is no target before its case.
    turret->SetActive(false);
    turret->SetLayer(GameLayer::shootable);
    turret->Add<engine::BoxCollider>()->SetSize({1, 1, 1});
    engine::Ref<AutoCanon> canon = turret->Add<AutoCanon>();
    canon->SetEnabled(false);  // it neither aims nor fires here
    turret->SetPosition(eye.origin - eye.direction * 6.f);
    turret->SetActive(true);
    auto slot = engine::Object::Create("slot");
    slot->SetLayer(GameLayer::Item);
    engine::Ref<engine::BoxCollider> box = slot->Add<engine::BoxCollider>();
    // The slot's box is 2 wide and stands 3 units ahead, so it covers the whole line to the turret
    // at 6. As a trigger it must not stop the search.
    box->SetSize({2, 2, 0.5f});
    box->SetTrigger(true);
    slot->SetPosition(eye.origin + eye.direction * 3.f);
    struct Case {
        bool friendly, trigger;
    };
    // The friendly case has to stay last, because the owner it gives the turret is not taken back.
    for (Case c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << "friend " << c.friendly << " trigger " << c.trigger);
        if (c.friendly) canon->SetOwner(pawn->object());
        slot->SetActive(c.trigger);
        turret->SetPosition(eye.origin + eye.direction * 6.f);
        RunFrames(2);
        // Two frames are too few for any delay: an enemy's turret must have cost a round by now,
        // and a friend's must not.
        EXPECT_EQ(rifle->clips < 30, !c.friendly) << "fired at once";
        if (c.friendly) {
            // The wait is read from the pawn's configuration, with 0.2 s on top, so the test
            // follows a changed delay.
            RunSeconds(pawn->playerConfig->delayItemShootable + 0.2);
            EXPECT_LT(rifle->clips, 30) << "the delay is over";
        }
        // The target goes first and half a second lets the firing end. Filling the clip earlier
        // could leave it short at the start of the next case.
        turret->SetPosition(eye.origin - eye.direction * 6.f);
        RunSeconds(0.5);
        rifle->clips = 30;
    }
}

TEST_F(HudBattleTest, AScopedWeaponHasNoCrosshairAndLeavesTheScreensAimTextureEmpty) {
    constexpr int kRifle = 5, kSniper = 13;
    ASSERT_TRUE(pawn && hud && hud->crosshair && hud->aim);
    pawn->GetNewWeapon(kSniper, 20, 5, std::nullopt, false, false, true, true);
    RunSeconds(1);
    ASSERT_EQ(pawn->currentWeapon, kSniper);
    EXPECT_FALSE(hud->crosshair->object()->activeSelf()) << "drawn";
    pawn->SetAimMode(true);
    RunSeconds(0.5);
    EXPECT_FALSE(hud->crosshair->object()->activeSelf()) << "aimed";
    EXPECT_FALSE(hud->aim->texture);
    // The screen is switched on and given a texture by hand, so that the checks after lowering
    // show it being cleared and not just never filled.
    hud->aim->object()->SetActive(true);
    hud->aim->texture = std::make_shared<engine::Texture>();
    pawn->SetAimMode(false);
    RunFrames(1);
    EXPECT_FALSE(hud->crosshair->object()->activeSelf()) << "lowered";
    EXPECT_FALSE(hud->aim->object()->activeSelf());
    EXPECT_FALSE(hud->aim->texture);
    // The crosshair has to return with the next weapon, which shows that hiding it belongs to the
    // scoped one and does not stick to the HUD.
    pawn->GetNewWeapon(kRifle, 90, 30, std::nullopt, false, false, true, true);
    RunSeconds(1);
    EXPECT_TRUE(hud->crosshair->object()->activeSelf()) << "a rifle has its crosshair";
}

}  // namespace
}  // namespace velk
