/*
 * Checks the rules behind the clan screens: how a member's absence is shown, which actions a role
 * allows, which clan settings are refused, how requests are filtered and how the clan chat builds
 * its lines. Most of these rules are called directly with values made up on the spot. The clan
 * list and the text table are shared static state, so the fixture sets both up before each test.
 * The chat is the exception: it runs as a component and compares each row's player with the
 * profile's id 7.
 */
#include <gtest/gtest.h>

#include "engine/base/bytes.h"
#include "engine/base/json.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/social/clans/clan_chat_tab.h"
#include "game/social/clans/clan_members.h"
#include "game/social/clans/clan_menu.h"
#include "game/social/clans/find_clan_menu.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using data::ClanRole;

class ClanScreensTest : public SceneTest {
protected:
    ClanScreensTest() {
        data::Clans::Reset();
        // Short formats of known text, so that the absence can be compared letter for letter.
        Localize::table().Load(engine::AsBytes(
            "key;en\nui_onlinenow;now\nui_onlineminutes;{0} min\nui_onlinehours;{0} h\nui_onlinedays;{0} d\n"
            "ui_onlinemonth;{0} mo\n"));
        app = engine::Object::Create("app");
        profile = app->Add<GameParamsScript>();
        profile->playerId = 7;
    }

    engine::Ref<engine::Object> app;
    engine::Ref<GameParamsScript> profile;
};

TEST_F(ClanScreensTest, ARowIsInTheAwayColourPastTenMinutes) {
    constexpr double kNow = 1'800'000'000;
    MemberTab tab;
    // Nine and eleven minutes lie on either side of the limit of ten.
    EXPECT_EQ(tab.colorImhere(kNow - 9 * 60, kNow), tab.presentColor);
    EXPECT_EQ(tab.colorImhere(kNow - 11 * 60, kNow), tab.awayColor);
    // A day that has begun counts in full: 25 hours are one day and one hour, shown as 2.
    EXPECT_EQ(MemberTab::formatImhere(kNow - 25 * 3600, kNow), "2 d");
}

TEST_F(ClanScreensTest, ThePopupOffersWhatTheCallersRoleMayDo) {
    struct Case {
        ClanRole caller, member;
        bool self, edit, remove;
    };
    // An officer may remove a plain member but not edit him, and can do nothing to the owner. An
    // admin may do both to an officer. Nobody gets buttons on his own row here, not even the
    // owner.
    for (const Case& c : {Case{ClanRole::def, ClanRole::def, false, false, false},
                          Case{ClanRole::officer, ClanRole::def, false, false, true},
                          Case{ClanRole::officer, ClanRole::owner, false, false, false},
                          Case{ClanRole::admin, ClanRole::officer, false, true, true},
                          Case{ClanRole::owner, ClanRole::owner, true, false, false}}) {
        UIPopupClanMember::Buttons shown = UIPopupClanMember::ButtonsFor(c.caller, c.member, c.self);
        EXPECT_EQ(shown.edit, c.edit) << static_cast<int>(c.caller) << " on " << static_cast<int>(c.member);
        EXPECT_EQ(shown.remove, c.remove) << static_cast<int>(c.caller) << " on " << static_cast<int>(c.member);
    }
    // The role dialog never offers the owner's role, and only his own role for one who outranks the player.
    EXPECT_EQ(EditClanMemberDialog::selectRoles(ClanRole::owner, ClanRole::def),
              (std::vector<ClanRole>{ClanRole::def, ClanRole::old, ClanRole::officer, ClanRole::admin}));
    EXPECT_EQ(EditClanMemberDialog::selectRoles(ClanRole::officer, ClanRole::admin),
              std::vector<ClanRole>{ClanRole::admin});
}

TEST_F(ClanScreensTest, TheSettingsAreCheckedInOrderAndAnEditedClanMayKeepItsTag) {
    std::optional<engine::Value> list = engine::ParseJson(
        R"([{"id": 3, "name": "Owls", "sname": "OWL", "players": 1, "level": 0, "frags": 0, "kills": 0, "wins": 0,
             "loses": 0, "owner": 9, "type": 1, "rating": 0, "minrank": 1}])");
    // The clan must be in the list first, since the busy tag below is looked up there.
    ASSERT_TRUE(list && data::Clans::parse(*list));
    // The first fault found is returned as a text key. A tag of seven letters is too long, one of
    // two is too short, and a name of two letters gives the same key as the short tag.
    EXPECT_EQ(ClanSettingsFault("Name", "TOOLONG", "", nullptr), "ui_errorclanmaxtag");
    EXPECT_EQ(ClanSettingsFault("Name", "AB", "", nullptr), "ui_inputnametag");
    EXPECT_EQ(ClanSettingsFault("Na", "ABC", "", nullptr), "ui_inputnametag");
    // Tags are compared without regard to case, so owl collides with OWL. Passing the edited clan
    // itself exempts its own tag from that check.
    EXPECT_EQ(ClanSettingsFault("Name", "owl", "", nullptr), "ui_tagbusy");
    EXPECT_EQ(ClanSettingsFault("Name", "OWL", "", data::Clans::Find(3).get()), "");
    EXPECT_EQ(ClanSettingsFault("Name", "NEW", "", nullptr), "");
}

TEST_F(ClanScreensTest, TheRequestFilterIgnoresCaseAndTheWinShareOfNoWarIsWhole) {
    std::vector<data::ClanMember> requests(2);
    requests[0].name = "Cab";
    requests[1].name = "Dog";
    // The text may stand anywhere in the name, not just at its start.
    std::vector<data::ClanMember> kept = RequestTab::Filter(requests, "ab");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].name, "Cab");
    EXPECT_EQ(RequestTab::Filter(requests, "").size(), 2u);
    // With no wars fought the share is 1, which avoids dividing by zero. Otherwise it is wins over
    // all wars: 1 / (1 + 3) = 0.25.
    EXPECT_FLOAT_EQ(ClanMenu::WinShare(0, 0), 1.f);
    EXPECT_FLOAT_EQ(ClanMenu::WinShare(1, 3), 0.25f);
}

TEST_F(ClanScreensTest, TheChatKeepsNewerRowsReplacesOwnLinesAndStripsOthersMarkup) {
    engine::Ref<ChatTab> chat = engine::Object::Create("chat")->Add<ChatTab>();
    auto read = [&](std::string_view text) { chat->ReadResponce(engine::ParseJson(text).value_or(engine::Value())); };
    // Id 4 becomes the newest row held. Of the next answer, 5 and 7 are newer and stay, while 3 is
    // dropped, which makes three lines in all.
    read(R"({"data": [{"id": 4, "player": 2, "nick": "B", "text": "old"}]})");
    read(R"({"data": [{"id": 5, "player": 2, "nick": "[ff0000]Bob[-]", "text": "hi [00ff00]all"},
                      {"id": 3, "player": 2, "nick": "B", "text": "older"},
                      {"id": 7, "player": 7, "nick": "Me", "text": "mine"}]})");
    EXPECT_EQ(chat->heldLines(), 3) << "the row of id 3 is older than the newest held";
    // The newest id is also written to the preferences.
    EXPECT_EQ(engine::Preferences::GetInt("cc_top", 0), 7);
    engine::Value others =
        engine::ParseJson(R"({"player": 2, "nick": "[ff0000]Bob[-]", "text": "hi [00ff00]all"})").value();
    // Markup is stripped from both the name and the text before the row adds its own colour, so a
    // sender cannot colour his line.
    EXPECT_EQ(chat->RowText(others), "[93A1B8][Bob][-] : hi all");
    engine::Value own = engine::ParseJson(R"({"player": 7, "nick": "Me", "text": "x"})").value();
    // The player's own line differs only in the colour, chosen because player 7 is the profile's
    // id.
    EXPECT_EQ(chat->RowText(own), "[FFB81C][Me][-] : x");
}

}  // namespace
}  // namespace velk
