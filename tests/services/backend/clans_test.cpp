/*
 * Drives the clan requests of a running backend through signed-in players and checks the answers,
 * the silver spent and the roles that result. The fixture creates the accounts through ordinary
 * logins, closes the backend to edit their profiles in the database file, and starts it again.
 * Small helpers wrap one request code apiece, so a test reads as a sequence of clan actions. The
 * order within a test matters, because silver, pending requests and memberships carry over from
 * step to step. Reading a balance replaces a player's login, so the helper that does it stores the
 * new one back.
 */
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

// The stored level counts from zero: index 4 is the lowest that may join, and Cy is given 4 - 1 =
// 3.
constexpr int kJoinLevelIndex = 4;  // level 5

/// Ada founds clans; Bob and Dan may join them; Cy is below the join level; Eve owns a clan of her own.
class ClanServiceTest : public BackendTest {
protected:
    // The profile rows must exist before SQL can change them, hence a first round of sign-ins with
    // names, then the edit, then a second round whose logins the tests keep.
    ClanServiceTest() {
        options.settings.badWords = {"fuck"};
        Restart();
        std::int64_t low = 0;
        for (const char* name : {"Ada", "Bob", "Cy", "Dan", "Eve"}) {
            std::int64_t id = SignIn(Uid(name), "s", {{"newname", name}}).id;
            // The view makes this a comparison of text; two plain char pointers would compare
            // addresses.
            if (name == std::string_view("Cy")) low = id;
        }
        // The backend lets go of its database before the test opens the same file, and the block
        // below closes that second connection before Restart.
        backend.reset();
        {
            std::unique_ptr<Database> database = Database::Open(options.dataFolder / "backend.sqlite");
            // A rating of 150 is the second rank, the lowest entry rank that a clan may ask for.
            database->Execute(
                fmt::format("UPDATE profiles SET silver = 12000, rating = 150, level_index = {}", kJoinLevelIndex));
            // Runs after the update of the whole table, which would otherwise lift Cy back to the
            // join level.
            database->Execute(
                fmt::format("UPDATE profiles SET level_index = {} WHERE account_id = {}", kJoinLevelIndex - 1, low));
        }
        Restart();
        ada = SignIn(Uid("Ada"), "s");
        bob = SignIn(Uid("Bob"), "s");
        cy = SignIn(Uid("Cy"), "s");
        dan = SignIn(Uid("Dan"), "s");
        eve = SignIn(Uid("Eve"), "s");
    }

    static std::string Uid(std::string_view name) { return "mob@" + engine::ToLower(name); }

    // A body that is not JSON yields a default Value, so the caller's own expectation on the
    // answer decides rather than a failed access here.
    engine::Value Json(const Login& player, int code, wire::RequestFields fields = {}) {
        return engine::ParseJson(SendAs(player, code, std::move(fields)).body).value_or(engine::Value());
    }

    std::string Text(const Login& player, int code, wire::RequestFields fields = {}) {
        return SendAs(player, code, std::move(fields)).body;
    }

    /// The stored silver, through a new login, which the player's session takes.
    std::int64_t Silver(Login& player, std::string_view name) {
        // Column 5 of the row is the silver. Reading the row signs the player in anew, so the next
        // line must replace the caller's login before he sends anything else.
        std::int64_t silver = RowOf(Uid(name), "s")[5].AsInt64();
        player = SignIn(Uid(name), "s");
        return silver;
    }

    /// The clan's id, or 0.
    std::int64_t Found(const Login& owner, std::string tag, std::string type = "0") {
        // The entry rank is fixed at the lowest, 1; a test that needs a higher one sends request
        // 831 itself. Tag "ABC" gives the name "Clan ABC", which the list search relies on.
        engine::Value made =
            Json(owner, 831, {{"name", "Clan " + tag}, {"sname", tag}, {"home", ""}, {"type", type}, {"minrank", "1"}});
        // Any refusal comes out as 0, so callers can test the id alone.
        return made["r"].ToString() == "1" ? engine::ParseInt64(made["cid"].ToString()).value_or(0) : 0;
    }

    // Without an id the request carries no "cid" and the answer is about the player's own clan.
    engine::Value Clan(const Login& player, std::int64_t clan = 0) {
        return Json(player, 832, clan ? wire::RequestFields{{"cid", std::to_string(clan)}} : wire::RequestFields{});
    }

    /// The roles of the members, by name.
    std::map<std::string, std::int64_t> Roles(std::int64_t clan) {
        std::map<std::string, std::int64_t> roles;
        // The page is asked for with Ada's login, which must therefore be current. The map orders
        // by name, so expectations don't depend on the order of the members in the answer.
        engine::Value page = Clan(ada, clan);
        for (const engine::Value& member : page["members"].AsArray())
            roles[member["name"].ToString()] = member["role"].AsInt64();
        return roles;
    }

    // The tests use t = "1" to accept a pending request and "2" to remove a member; "1" in the
    // answer means done and "0" refused.
    std::string Change(const Login& by, std::int64_t clan, const Login& other, std::string_view t) {
        return Text(by, 833,
                    {{"clan", std::to_string(clan)}, {"other", std::to_string(other.id)}, {"t", std::string(t)}});
    }

    // Role 0 is a plain member, 2 an officer, 3 an admin and 4 the owner.
    std::string SetRole(const Login& by, std::int64_t clan, const Login& other, int role) {
        return Text(
            by, 8351,
            {{"cid", std::to_string(clan)}, {"other", std::to_string(other.id)}, {"role", std::to_string(role)}});
    }

    // Gives 1 when the player is in at once, 0 when a request now waits, and -1 when he is turned
    // away.
    std::int64_t Join(const Login& player, std::int64_t clan) {
        return Json(player, 835, {{"cid", std::to_string(clan)}})["type"].AsInt64();
    }

    Login ada, bob, cy, dan, eve;
};

TEST_F(ClanServiceTest, AClanIsFoundedForItsPriceAndJoinedByRequestOrAtOnce) {
    std::int64_t clan = Found(ada, "AB");
    EXPECT_EQ(clan, 0);  // a two-letter tag
    clan = Found(ada, "ABC");
    ASSERT_NE(clan, 0);
    // 12000 - 5000 = 7000: one founding was paid for, and the refused two-letter tag before it
    // cost nothing.
    EXPECT_EQ(Silver(ada, "Ada"), 7000);
    EXPECT_EQ(Json(ada, 831, {{"name", "Again"}, {"sname", "XYZ"}, {"type", "0"}, {"minrank", "1"}})["err"].AsInt(), 3)
        << "one clan a player";
    engine::Value taken = Json(eve, 831, {{"name", "Other"}, {"sname", "abc"}, {"type", "0"}, {"minrank", "1"}});
    EXPECT_EQ(taken["r"].AsInt(), 0);
    EXPECT_EQ(taken["err"].AsInt(), 2) << "the tag in another letter case";
    EXPECT_EQ(Json(eve, 831, {{"name", "Other"}, {"sname", "EVE"}, {"type", "0"}, {"minrank", "0"}})["err"].AsInt(), 3)
        << "an entry rank below 1";
    // Both refusals left Eve's silver whole. She needs it below, where she founds two clans at
    // 5000 each.
    EXPECT_EQ(Silver(eve, "Eve"), 12000);

    // The login carries the own clan.
    ada = SignIn(Uid("Ada"), "s");
    EXPECT_EQ(ada.reply["clan"]["sname"].ToString(), "ABC");

    // A request waits for an officer; the level below 5 is refused.
    EXPECT_EQ(Join(bob, clan), 0);
    EXPECT_EQ(Join(cy, clan), -1);
    engine::Value page = Clan(ada);
    EXPECT_EQ(page["info"]["id"].AsInt64(), clan);
    // Bob's request alone is listed, so Cy's refused attempt left none behind.
    ASSERT_EQ(page["items"].size(), 1u);
    EXPECT_EQ(page["items"][0]["name"].ToString(), "Bob");
    // The uid is what an account signs in with, so the page must not show it to other players.
    EXPECT_FALSE(page["items"][0].Has("uid"));
    EXPECT_EQ(page["members"][0]["imhere"].AsInt64(), static_cast<std::int64_t>(engine::Clock::Unix()))
        << "the last signed-in request";
    EXPECT_EQ(Clan(dan, clan)["items"].size(), 0u) << "others see only their own request";
    EXPECT_EQ(Clan(bob, clan)["items"].size(), 1u);
    // "1" is the answer while there is nothing to tell. After the acceptance the same request
    // gives the clan once, then falls back to "1".
    EXPECT_EQ(Text(bob, 8331), "1");
    EXPECT_EQ(Change(ada, clan, bob, "1"), "1");
    EXPECT_EQ(Json(bob, 8331)["id"].AsInt64(), clan) << "the accepted request is told once";
    EXPECT_EQ(Text(bob, 8331), "1");
    EXPECT_EQ(Clan(bob)["info"]["players"].AsInt(), 2);

    // An open clan takes a player at once; leaving frees him. One that asks a higher entry rank takes nobody below it.
    engine::Value high = Json(eve, 831, {{"name", "High"}, {"sname", "TOP"}, {"type", "1"}, {"minrank", "3"}});
    std::int64_t highClan = engine::ParseInt64(high["cid"].ToString()).value_or(0);
    ASSERT_NE(highClan, 0);
    EXPECT_EQ(Join(dan, highClan), -1) << "his rank is below the entry rank";
    // Eve may own one clan at a time, so this one has to go before she founds the next.
    ASSERT_EQ(Text(eve, 837, {{"clan", std::to_string(highClan)}}), "1");
    std::int64_t open = Found(eve, "EVE", "1");
    ASSERT_NE(open, 0);
    EXPECT_EQ(Join(dan, open), 1);
    EXPECT_EQ(Join(dan, clan), -1) << "he has a clan";
    EXPECT_EQ(Text(dan, 836, {{"cid", std::to_string(open)}}), "1");
    EXPECT_EQ(Text(eve, 836, {{"cid", std::to_string(open)}}), "0") << "the owner dissolves instead";

    // The list filters by type and finds by name or tag.
    auto tags = [&](wire::RequestFields fields) {
        std::vector<std::string> found;
        engine::Value list = Json(cy, 830, std::move(fields));
        for (const engine::Value& item : list["items"].AsArray()) found.push_back(item["sname"].ToString());
        return found;
    };
    // The dissolved clan was of type 1 too, so its absence shows that it left the list.
    EXPECT_EQ(tags({{"type", "1"}, {"accept", "1"}}), std::vector<std::string>{"EVE"});
    EXPECT_EQ(tags({{"find", "clan ab"}}), std::vector<std::string>{"ABC"});
    // A percent sign matches everything in an SQL LIKE pattern. Here it must count as an ordinary
    // character, or both clans would be found.
    EXPECT_EQ(tags({{"find", "%"}}), std::vector<std::string>{});
}

TEST_F(ClanServiceTest, AnyPlayersStatisticsNameTheClanOfAMemberOnly) {
    std::int64_t clan = Found(ada, "ABC");
    ASSERT_NE(clan, 0);
    engine::Value member = Json(bob, 200, {{"oid", std::to_string(ada.id)}})["data"];
    EXPECT_EQ(member["clan"].AsInt64(), clan);
    EXPECT_EQ(member["clanName"].AsText(), "Clan ABC");
    EXPECT_EQ(member["clanSName"].AsText(), "ABC");
    engine::Value clanless = Json(ada, 200, {{"oid", std::to_string(bob.id)}})["data"];
    // The name proves that a real answer came back, so the missing clan below is not just an empty
    // reply.
    EXPECT_EQ(clanless["name"].AsText(), "Bob");
    EXPECT_FALSE(clanless.Has("clan"));
    ASSERT_EQ(Text(ada, 837, {{"clan", std::to_string(clan)}}), "1");
    EXPECT_FALSE(Json(bob, 200, {{"oid", std::to_string(ada.id)}})["data"].Has("clan"));
}

TEST_F(ClanServiceTest, EveryActionIsCheckedAgainstTheRoleHeldInThatClan) {
    std::int64_t clan = Found(ada, "ABC");
    std::int64_t other = Found(eve, "EVE");
    ASSERT_TRUE(clan && other);
    // Both requests wait, and Bob's alone is accepted. Dan's stays open so that the checks below
    // have a request that the wrong people try to answer.
    Join(bob, clan);
    Join(dan, clan);
    ASSERT_EQ(Change(ada, clan, bob, "1"), "1");
    std::string id = std::to_string(clan);

    // Another clan's owner holds no role here.
    EXPECT_EQ(Change(eve, clan, dan, "1"), "0");
    EXPECT_EQ(Change(eve, clan, bob, "2"), "0");
    EXPECT_EQ(SetRole(eve, clan, bob, 3), "0");
    EXPECT_EQ(Text(eve, 834, {{"clan", id}, {"name", "Mine"}, {"sname", "MIN"}, {"type", "1"}, {"minrank", "1"}}), "0");
    EXPECT_EQ(Text(eve, 8341, {{"cid", id}}), "0");
    EXPECT_EQ(Text(eve, 837, {{"clan", id}}), "0");
    EXPECT_EQ(Text(eve, 839, {{"cid", id}, {"text", "hi"}}), "0");
    EXPECT_EQ(Json(eve, 838, {{"cid", id}, {"mid", "0"}})["data"].size(), 0u);
    EXPECT_EQ(Json(eve, 8332, {{"clan", id}, {"mid", "0"}}).size(), 0u);

    // A member cannot kick the owner, answer requests, give roles or upgrade.
    EXPECT_EQ(Change(bob, clan, ada, "2"), "0");
    EXPECT_EQ(Change(bob, clan, dan, "1"), "0");
    EXPECT_EQ(SetRole(bob, clan, bob, 3), "0");
    EXPECT_EQ(Text(bob, 8341, {{"cid", id}}), "0");
    // The refused upgrade just above took no silver from Bob.
    EXPECT_EQ(Silver(bob, "Bob"), 12000);

    // An officer answers requests but gives no roles and cannot dissolve; nobody becomes owner.
    EXPECT_EQ(SetRole(ada, clan, bob, 4), "0");
    EXPECT_EQ(SetRole(ada, clan, bob, 2), "1");
    EXPECT_EQ(Change(bob, clan, dan, "1"), "1");
    EXPECT_EQ(SetRole(bob, clan, dan, 1), "0");
    EXPECT_EQ(Text(bob, 837, {{"clan", id}}), "0");
    EXPECT_EQ(Change(bob, clan, ada, "2"), "0");
    // The whole map is compared, so a refused action that still changed a role or removed somebody
    // would show. Dan enters with role 0.
    EXPECT_EQ(Roles(clan), (std::map<std::string, std::int64_t>{{"Ada", 4}, {"Bob", 2}, {"Dan", 0}}));

    // An admin gives roles up to his own and removes those not above him.
    EXPECT_EQ(SetRole(ada, clan, dan, 3), "1");
    // Dan is an admin, role 3, and may raise Bob from 2 to 3, level with himself. Bob then still
    // cannot touch the owner, as the next line checks.
    EXPECT_EQ(SetRole(dan, clan, bob, 3), "1");
    EXPECT_EQ(SetRole(bob, clan, ada, 0), "0");
    EXPECT_EQ(Change(dan, clan, ada, "2"), "0");

    // The upgrade costs its catalogue price once per level; the owner alone dissolves.
    std::int64_t before = Silver(ada, "Ada");
    EXPECT_EQ(Text(ada, 8341, {{"cid", id}}), "1");
    // Ada had 7000 left after founding, so 2000 remain.
    EXPECT_EQ(Silver(ada, "Ada"), before - 5000);
    EXPECT_EQ(Clan(ada)["info"]["level"].AsInt(), 1);
    EXPECT_EQ(Text(ada, 837, {{"clan", id}}), "1");
    EXPECT_FALSE(Clan(bob).Has("info"));
    // The clan went with its owner's request, so Bob has nothing left to leave.
    EXPECT_EQ(Text(bob, 836, {{"cid", id}}), "0");
}

TEST_F(ClanServiceTest, TheClanChatCarriesMembersLinesNewerThanTheLastSeen) {
    std::int64_t clan = Found(ada, "ABC");
    Join(bob, clan);
    Change(ada, clan, bob, "1");
    std::string id = std::to_string(clan);
    EXPECT_EQ(Text(ada, 839, {{"cid", id}, {"text", "hello FUCK [ff0000]x"}}), "1");
    EXPECT_EQ(Text(bob, 839, {{"cid", id}, {"text", "  "}}), "0");
    EXPECT_EQ(Text(bob, 839, {{"cid", id}, {"text", "hi"}}), "1");
    engine::Value all = Json(bob, 838, {{"cid", id}, {"mid", "0"}})["data"];
    // Two lines, not three: the message of blanks was refused and not stored.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["nick"].ToString(), "Ada");
    // The banned word is found in capitals too and masked letter for letter, while the colour code
    // stays as written.
    EXPECT_EQ(all[0]["text"].ToString(), "hello #### [ff0000]x");
    EXPECT_EQ(all[1]["player"].AsInt64(), bob.id);
    std::string first = all[0]["id"].ToString();
    // The given id is excluded: asking from Ada's line returns Bob's alone.
    engine::Value newer = Json(ada, 838, {{"cid", id}, {"mid", first}})["data"];
    ASSERT_EQ(newer.size(), 1u);
    EXPECT_EQ(newer[0]["text"].ToString(), "hi");
    // The answer is the bare id of the newest line, not the lines themselves; someone outside the
    // clan gets "0".
    EXPECT_EQ(Text(ada, 8381, {{"cid", id}, {"mid", first}}), all[1]["id"].ToString());
    EXPECT_EQ(Text(eve, 8381, {{"cid", id}, {"mid", "0"}}), "0");
}

}  // namespace
}  // namespace services
