/*
 * Checks HUD rules in small pieces, without a battle. Pure functions such as the time format, chat
 * wrapping, minimap offsets and board fitting are called with tables of inputs under plain TEST.
 * Widgets that live on scene objects are built with Make or from a template under the SceneTest
 * fixture, and the test moves their clock on with RunFrames and RunSeconds before it reads labels,
 * colours or alpha. Expected numbers are written out, so a changed rule shows up as a changed row
 * or line here.
 */
#include <gtest/gtest.h>

#include "engine/assets/templates.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/hud/hud_chat.h"
#include "game/hud/hud_crosshair.h"
#include "game/hud/hud_dead_tab.h"
#include "game/hud/hud_events.h"
#include "game/hud/hud_mode_touch.h"
#include "game/hud/hud_panels.h"
#include "game/hud/hud_values.h"
#include "game/hud/mini_map.h"
#include "game/hud/score_board.h"
#include "tests/game/platform/data_folder_scope.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

// Sets the parent before adding the component, so the component joins an object that already has
// its place in the tree. The caller gets the component and reaches its object through object(). An
// empty parent leaves the new object where Create put it.
template <class T>
engine::Ref<T> Make(const char* name, const engine::Ref<engine::Object>& parent = {}) {
    auto object = engine::Object::Create(name);
    if (parent) object->SetParent(parent);
    return object->Add<T>();
}

using HudRulesTest = SceneTest;

TEST(HudRules, TimersShowMinutesAndSecondsAndNeverANegativeTime) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Minutes are not carried into hours: 3725 s is 62 minutes and 5 seconds, so "62:05". Two
    // digits are the least width, not a limit, as 6000 s gives "100:00".
    for (const Case& c :
         {Case{-5, "00:00"}, Case{0, "00:00"}, Case{95, "01:35"}, Case{3725, "62:05"}, Case{6000, "100:00"}}) {
        EXPECT_EQ(MinutesSeconds(c.seconds), c.text) << c.seconds;
    }
}

// GoogleTest refuses one suite name for tests of different fixture classes, so tests that need the
// scene use HudRulesTest while the plain ones use HudRules.
TEST_F(HudRulesTest, CountdownsFireOnceAndAWholeSecondTimerAtZeroStays) {
    auto fill = Make<UITimer>("fill");
    int calls = 0;
    fill->Initialize([&calls] { ++calls; });
    // The length is the timer's own default, and the checks close in on it from both sides:
    // nothing after 9.9 s, one call by 10.2 s. The further 2 s would reveal a timer that goes on
    // calling.
    RunSeconds(9.9);
    EXPECT_EQ(calls, 0);
    RunSeconds(0.3);
    EXPECT_EQ(calls, 1);
    RunSeconds(2);
    EXPECT_EQ(calls, 1) << "a countdown fires once";

    auto seconds = Make<SecondsTimer>("seconds");
    seconds->label = Make<engine::Label>("label", seconds->object());
    seconds->label->SetText("5");
    // The label says "5" while the timer holds 0, so a timer that wrote its value at zero would
    // replace the text.
    seconds->timersecond = 0;
    RunSeconds(3);
    EXPECT_EQ(seconds->label->text(), "5");
    // Two seconds reach 0 after only 1.1 s, because the wait above already pays for the first step
    // and just one more second has to pass.
    seconds->timersecond = 2;
    RunSeconds(1.1);
    EXPECT_EQ(seconds->label->text(), "0") << "the seconds waited at 0 count for the first step";
}

TEST_F(HudRulesTest, AValueLabelShowsTextsAndNumbersAndKeepsItsTextForNull) {
    auto value = Make<HUDValue>("value");
    value->lable = Make<engine::Label>("label", value->object());
    value->SetValue(engine::Value(12));
    EXPECT_EQ(value->lable->text(), "12");
    value->SetValue(engine::Value(std::string("3/10")));
    EXPECT_EQ(value->lable->text(), "3/10");
    // The empty value comes after a text, so a label that was cleared or set to a number would
    // differ from "3/10".
    value->SetValue(engine::Value());
    EXPECT_EQ(value->lable->text(), "3/10");
}

TEST(HudRules, ChatLinesWrapAtTheWidthAndAtNewlines) {
    // Each character measures 10, so a width divided by 10 is the number of characters that fit:
    // 80 holds "one two" (70) but not "one two three" (130).
    auto measure = [](std::string_view text) { return static_cast<float>(text.size()) * 10; };
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // A word wider than a whole line is cut into pieces, but it first starts a line of its own:
    // "hi abcdefgh" at 40 gives "hi", "abcd", "efgh". Empty text still makes one empty line, so
    // the result is not an empty list.
    for (const Case& c : {Case{"one two three", 80, {"one two", "three"}}, Case{"a\nb", 100, {"a", "b"}},
                          Case{"abcdefghij", 40, {"abcd", "efgh", "ij"}}, Case{"", 40, {""}},
                          Case{"hi abcdefgh", 40, {"hi", "abcd", "efgh"}}}) {
        EXPECT_EQ(WrapChatText(c.text, c.width, measure), c.lines) << c.text;
    }
}

TEST(HudRules, TheChatWindowScrollsFromTheOldestToTheNewestLines) {
    EXPECT_EQ(ChatWindow(30, 10, 1), (std::pair{20, 10})) << "newest: lines 21 to 30";
    EXPECT_EQ(ChatWindow(30, 10, 0), (std::pair{0, 10})) << "oldest: lines 1 to 10";
    // The pair is the index of the first line and the number of lines. The scroll value spreads
    // over the lines that do not fit: (30 - 10) * 0.5 = 10. With fewer lines than places the start
    // stays at 0 and the count drops to what exists.
    EXPECT_EQ(ChatWindow(30, 10, 0.5f), (std::pair{10, 10}));
    EXPECT_EQ(ChatWindow(5, 10, 1), (std::pair{0, 5}));
    EXPECT_EQ(ChatWindow(0, 10, 1), (std::pair{0, 0}));
}

TEST(HudRules, ACheckedChatAnswerSplitsAtItsFirstDot) {
    // Later dots belong to the text and stay in it. A dot in first place is still a split, with an
    // empty first part, while text without any dot gives a result that tests false.
    EXPECT_EQ(SplitCheckedText("c2ln.gg. well played..."),
              (std::pair<std::string, std::string>{"c2ln", "gg. well played..."}));
    EXPECT_EQ(SplitCheckedText(".hello"), (std::pair<std::string, std::string>{"", "hello"}));
    EXPECT_FALSE(SplitCheckedText("no key here"));
}

TEST_F(HudRulesTest, TheChatKeepsFiftyLinesAndEachForFifteenSeconds) {
    auto chat = Make<HUDChat>("chat");
    chat->textLabel = Make<engine::Label>("lines", chat->object());
    chat->textLabel->size = {400, 100};
    RunFrames(1);
    for (int i = 0; i < 51; ++i) chat->Add("line " + std::to_string(i));
    ASSERT_EQ(chat->paragraphs().size(), 50u);
    EXPECT_EQ(chat->paragraphs().front().text, "line 1") << "the 51st drops the oldest";
    chat->SetScrollValue(0);
    // Expiry takes one line a frame, so fifty lines need fifty frames. Half a second past the
    // limit some are gone, and the further second is enough for the rest.
    RunSeconds(15.5);
    EXPECT_LT(chat->paragraphs().size(), 50u) << "old lines go even while scrolled up";
    RunSeconds(1);
    EXPECT_TRUE(chat->paragraphs().empty()) << "one a frame, all added at once";
}

TEST(HudRules, TheMinimapShowsAlliesAndLoudEnemiesOnly) {
    struct Case {
        bool alive, ally, fired, loud, spectator;
        float distance;
        bool shown;
        const char* what;
    };
    for (const Case& c : {
             Case{true, true, false, false, false, 10, true, "an ally always"},
             Case{true, false, false, false, true, 20, false, "a quiet enemy near a spectator"},
             Case{true, false, false, false, true, 40, true, "a quiet enemy far from a spectator"},
             Case{true, false, false, false, false, 40, false, "a quiet enemy far from a player"},
             Case{true, false, true, true, false, 20, true, "an enemy firing loudly"},
             Case{true, false, true, false, false, 20, false, "an enemy firing a silenced or melee weapon"},
             Case{false, true, false, false, false, 10, false, "a dead ally"},
         }) {
        // The last argument, 30, is the range for quiet enemies, and only a spectator sees them
        // beyond it: 40 shows and 20 does not. For a living player a quiet enemy stays hidden at
        // 40 too.
        EXPECT_EQ(MiniMap::DotVisible(c.alive, c.ally, c.fired, c.loud, c.spectator, c.distance, 30), c.shown)
            << c.what;
    }
}

TEST(HudRules, TheMinimapTurnsWithThePlayersHeading) {
    // Turning by an angle leaves small rounding remains, so the offsets are compared by their
    // distance and not for equality.
    auto near = [](engine::Vec2 a, engine::Vec2 b) { return glm::length(a - b) < 1e-4f; };
    // The window's y grows downward, so a point ahead gets a negative y. The last argument is the
    // zoom: 10 units at zoom 2 become 20.
    EXPECT_TRUE(near(MiniMap::WindowOffset({0, 10}, 0, 2), {0, -20})) << "ahead is up";
    EXPECT_TRUE(near(MiniMap::WindowOffset({10, 0}, 0, 2), {20, 0})) << "right is right";
    EXPECT_TRUE(near(MiniMap::WindowOffset({10, 0}, 90, 1), {0, -10})) << "facing +x, +x is ahead";
}

TEST(HudRules, WorldPointMarkersShrinkWithDistance) {
    // The scale is the second argument divided by the distance, kept between the third argument
    // and 1: 20 / 40 = 0.5, 20 / 100 = 0.2 is raised to 0.4, and 20 / 5 = 4 is cut to 1.
    EXPECT_FLOAT_EQ(HUDPoints::ScaleAt(40, 20, 0.4f), 0.5f);
    EXPECT_FLOAT_EQ(HUDPoints::ScaleAt(100, 20, 0.4f), 0.4f);
    EXPECT_FLOAT_EQ(HUDPoints::ScaleAt(5, 20, 0.4f), 1);
}

// Another player's profile text is his own to write: it must not index past the catalogue.
TEST(HudRules, AnotherPlayersLookTakesDefaultsForWhatItLacksOrCannotBe) {
    struct Case {
        const char* text;
        int avatar, title;
    };
    for (const Case& c : {Case{"3;7", 3, 7}, Case{"", 1, 24}, Case{"x;7", 1, 7}, Case{"999;7", 1, 7},
                          Case{"3;-2", 3, 24}, Case{"3", 3, 24}, Case{"3;7;9;junk", 3, 7}, Case{";", 1, 24}}) {
        // 1 and 24 are the defaults, the two 30s the limits of avatar and title. Each field falls
        // back by itself: "x;7" loses only the avatar and "3;-2" only the title. Fields after the
        // second are ignored.
        ProfileLook look = ParseProfileLook(c.text, 1, 24, 30, 30);
        EXPECT_EQ(look.avatar, c.avatar) << c.text;
        EXPECT_EQ(look.title, c.title) << c.text;
    }
}

// The board stands as tall as its rows and never reaches down over the weapon row: a table too tall shrinks, and
// past the smallest scale what is left is cut off at the room's bottom.
TEST(HudRules, TheScoreBoardFitsItsRowsIntoTheRoomAboveTheWeaponRow) {
    struct Case {
        float content, chrome, room;
        float height, scale;
    };
    for (const Case& c : {Case{207, 96, 348, 303, 1}, Case{252, 96, 348, 348, 1}, Case{0, 96, 348, 96, 1},
                          Case{504, 96, 348, 348, 0.5f}, Case{600, 96, 348, 348, kSmallestTableScale},
                          Case{100, 96, 40, 40, kSmallestTableScale}}) {
        // Rows and chrome that fit keep scale 1: 207 + 96 = 303. Otherwise the rows share what the
        // chrome leaves: 348 - 96 = 252, and 252 / 504 = 0.5. For 600 rows' height the quotient
        // 0.42 is under the smallest scale, which is used instead. A room of 40 is less than the
        // chrome, and the height still stops at 40.
        BoardFit fit = FitBoard(c.content, c.chrome, c.room);
        EXPECT_FLOAT_EQ(fit.height, c.height) << c.content << " in " << c.room;
        EXPECT_FLOAT_EQ(fit.scale, c.scale) << c.content << " in " << c.room;
    }
}

TEST(HudRules, AnotherPlayersWeaponSetupKeepsOnlyKnownSkins) {
    // With 12 skins the valid numbers are 0 to 11, so 12 is already out. Whatever is out of range
    // becomes -1, the mark for no skin, and the other places keep their values.
    WeaponSetup checked = CheckedSetup({4, -1, 12, 99, -7, 0, 11}, 12);
    EXPECT_EQ(checked, (WeaponSetup{4, -1, -1, -1, -1, 0, 11}));
}

TEST_F(HudRulesTest, ABattleCrosshairShowsItsLinesStyledByTheStoredSettings) {
    // The first half needs a state without stored settings, so this scope opens before anything
    // reads or writes preferences.
    DataFolderScope device;
    auto cross = Make<HUDCrosshair>("cross");
    // The object stays inactive until its four lines and the point are attached, so its activation
    // finds them in place.
    cross->object()->SetActive(false);
    for (auto* line : {&cross->l, &cross->r, &cross->t, &cross->b})
        *line = Make<engine::Sprite>("line", cross->object());
    cross->Point = Make<engine::Sprite>("point", cross->object());
    cross->object()->SetActive(true);
    EXPECT_TRUE(cross->LinesActive()) << "without settings a battle shows the lines";
    EXPECT_FALSE(cross->Point->object()->activeSelf());
    EXPECT_FLOAT_EQ(cross->TargetPosition, 3);
    // Side lines lie and the top line stands, so the same length 10 and thickness 4 appear with
    // their axes swapped.
    EXPECT_EQ(cross->l->size, (engine::Vec2{10, 4}));
    EXPECT_EQ(cross->t->size, (engine::Vec2{4, 10}));

    engine::Preferences::SetInt("Sight.LinesActive", 0);
    engine::Preferences::SetInt("Sight.PointActive", 1);
    engine::Preferences::SetInt("Sight.PointWidth", 6);
    engine::Preferences::SetText("Sight.CrosshairColor", "0;1;0");
    engine::Preferences::SetInt("Sight.dynamicCrosshair", 0);
    // Turning the object off and on enables the crosshair again, which takes up the values stored
    // above.
    cross->object()->SetActive(false);
    cross->object()->SetActive(true);
    EXPECT_FALSE(cross->LinesActive());
    EXPECT_TRUE(cross->Point->object()->activeSelf());
    EXPECT_EQ(cross->Point->size, (engine::Vec2{6, 6}));
    // The stored colour has three parts, and the alpha comes out as 1.
    EXPECT_EQ(cross->Point->color, (engine::Color{0, 1, 0, 1}));
}

TEST(HudRules, TheScopeFitsItsTextureAndFillsTheMarginsFromItsEdges) {
    // The square scope takes the full height, 900 by 900, and the remaining 700 is split into two
    // margins of 350. The quads come as margin, scope, margin, so index 1 is the scope.
    std::vector<AimQuad> wide = UIAimTexture::Quads({0, 0, 1600, 900}, {512, 512}, {0, 0, 0, 0}, 1);
    ASSERT_EQ(wide.size(), 3u) << "a square scope on 16:9: margins left and right only";
    EXPECT_FLOAT_EQ(wide[0].rect.width, 350);
    EXPECT_FLOAT_EQ(wide[1].rect.width, 900);
    EXPECT_FLOAT_EQ(wide[0].uv.width, 0) << "the margin repeats the edge pixels";
    std::vector<AimQuad> tall = UIAimTexture::Quads({0, 0, 600, 1000}, {512, 512}, {0, 0, 0, 0}, 1);
    ASSERT_EQ(tall.size(), 3u) << "on a portrait widget: top and bottom only";
    EXPECT_FLOAT_EQ(tall[0].rect.height, 200);
    // Widget and texture are both 2:1, so nothing is left for margins and one quad carries the
    // whole texture.
    std::vector<AimQuad> exact = UIAimTexture::Quads({0, 0, 800, 400}, {1024, 512}, {0, 0, 0, 0}, 1);
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(exact[0].uv, (engine::Rect{0, 0, 1, 1}));
}

TEST(HudRules, ASwipeOutsideTheCellsPicksASlotOrDrops) {
    // The longer axis of the swipe decides, and y grows downward. The small 3 on the other axis
    // must not change the choice.
    EXPECT_EQ(SwipeSlot({3, 40}), 2) << "down";
    EXPECT_EQ(SwipeSlot({3, -40}), -1) << "up drops";
    EXPECT_EQ(SwipeSlot({40, 3}), 1) << "right";
    EXPECT_EQ(SwipeSlot({-40, 3}), 0) << "left";
}

TEST_F(HudRulesTest, SystemMessagesShowThePushedNewestFirstAndAReplacementAlone) {
    auto messages = Make<SystemMessages>("messages");
    messages->panel = messages->object()->Add<engine::Widget>();
    messages->label = Make<engine::Label>("label", messages->object());
    RunFrames(1);
    messages->PushMessage("first", engine::kWhite, 1);
    messages->PushMessage("second", engine::kWhite, 1);
    RunFrames(1);
    EXPECT_EQ(messages->label->text(), "second");
    // "first" is still up after 1.1 s although its time was 1 s as well: a waiting message does
    // not use up its time.
    RunSeconds(1.1);
    EXPECT_EQ(messages->label->text(), "first");
    messages->ShowMessage("now", engine::kWhite, 0);
    RunFrames(1);
    EXPECT_EQ(messages->label->text(), "now");
    EXPECT_FLOAT_EQ(messages->panel->alpha, 1);
    RunFrames(1);
    EXPECT_FLOAT_EQ(messages->panel->alpha, 0) << "a time of 0 shows for one frame; nothing was left queued";
}

TEST_F(HudRulesTest, PrintedMessagesShowTheNewestLinesInTheirColoursForTheirTime) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("App")->Add<GameParamsScript>();
    engine::Ref<PrintedMessages> shown =
        engine::Instantiate(engine::LoadTemplate("hud/printed_messages"))->Get<PrintedMessages>();
    ASSERT_TRUE(shown && shown->lines.size() == 4);
    // Collects the texts of active lines in the order of the labels, so a comparison checks the
    // order from top to bottom too.
    auto visible = [&] {
        std::vector<std::string> texts;
        for (const engine::Ref<engine::Label>& line : shown->lines) {
            if (line->object()->active()) texts.push_back(line->text());
        }
        return texts;
    };
    RunFrames(1);
    EXPECT_TRUE(visible().empty());
    const engine::Color red{1, 0, 0};
    profile->printMessage("Could not join the room", red);
    profile->printMessage("Could not join the room", red);
    RunFrames(1);
    EXPECT_EQ(visible(), std::vector<std::string>{"Could not join the room"}) << "a repeat is dropped";
    EXPECT_EQ(shown->lines[0]->color, red);
    // With the message already shown these make five for four labels, so the oldest has to go.
    for (const char* text : {"b", "c", "d", "e"}) profile->printMessage(text, red);
    RunFrames(1);
    EXPECT_EQ(visible(), (std::vector<std::string>{"b", "c", "d", "e"})) << "the newest four, oldest at the top";
    profile->printMessage("white", engine::kWhite);
    // White text outlasts coloured text: it is still there after 7.1 s and gone after 14.1 s.
    RunSeconds(7.1);
    EXPECT_EQ(visible(), std::vector<std::string>{"white"}) << "the coloured lines are gone, the white stays";
    RunSeconds(7);
    EXPECT_TRUE(visible().empty());
}

TEST_F(HudRulesTest, KillFeedIconsGoByTheCause) {
    auto feed = Make<HUDKills>("feed");
    feed->grenade_sprite = "grenade";
    feed->landmine_sprite = "mine";
    // Negative causes have icons of their own, and those of grenade and mine come from the fields
    // set above. Other numbers index the weapon table, and one past its end gives an empty name.
    EXPECT_EQ(feed->IconName(-11), "turel_killog");
    EXPECT_EQ(feed->IconName(-7), "dead_dead_1");
    EXPECT_EQ(feed->IconName(-5), "mine");
    EXPECT_EQ(feed->IconName(-3), "grenade");
    EXPECT_EQ(feed->IconName(9999), "") << "beyond the weapon table";
}

}  // namespace
}  // namespace velk
