#include "engine/base/clock.h"
#include "engine/base/crypto.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "services/backend/keys.h"
#include "services/realtime_login.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

class SocialTest : public BackendTest {
protected:
    SocialTest() {
        options.settings.badWords = {"fuck"};
        Restart();
        ada = SignIn("mob@ada", "a", {{"newname", "Ada"}});
        bob = SignIn("mob@bob", "b", {{"newname", "Bob"}});
    }

    engine::Value Json(const HttpReply& reply) { return engine::ParseJson(reply.body).value_or(engine::Value()); }

    /// The room key of a match request's answer.
    std::string Match(const Login& player, std::string_view key, std::string_view gameType,
                      std::string_view region = "1") {
        wire::RequestFields fields{{"key", std::string(key)},
                                   {"srv", std::string(region)},
                                   {"rank", "0"},
                                   {"l", "0"},
                                   {"gt", std::string(gameType)},
                                   {"ov", "1"}};
        engine::Value answer = Json(SendAs(player, 1401, fields));
        EXPECT_EQ(answer["srv"].AsInt(), engine::ParseInt(region).value_or(-1));
        return answer["key"].ToString();
    }

    Login cyOf() { return SignIn("mob@cy", "c"); }

    Login ada, bob;
};

TEST_F(SocialTest, TheTextCheckCleansAndSignsWithTheKeyOfTheLoginReply) {
    engine::Value checked = Json(SendAs(ada, 332, {{"checkText", "my FUCK room\x07"}, {"ssl", "1"}}));
    EXPECT_EQ(checked["checkText"].AsText(), "my #### room");
    std::unique_ptr<ServerKey> key = ServerKey::LoadOrCreate(options.dataFolder / "rsa_key.pem");
    ASSERT_TRUE(key);
    std::optional<engine::Bytes> signature = engine::FromBase64(checked["checkText_ssl"].AsText());
    ASSERT_TRUE(signature);
    EXPECT_TRUE(
        engine::VerifyRsa(key->publicKey(), engine::Digest::Sha256, engine::AsBytes("my #### room"), *signature));
    EXPECT_FALSE(
        engine::VerifyRsa(key->publicKey(), engine::Digest::Sha256, engine::AsBytes("my FUCK room"), *signature));

    engine::Value unsigned_ = Json(SendAs(ada, 332, {{"checkText", "fine"}, {"ssl", "0"}}));
    EXPECT_EQ(unsigned_["checkText"].AsText(), "fine");
    EXPECT_EQ(unsigned_["checkText_ssl"].AsText(), "");
}

TEST_F(SocialTest, PlayersOfOneGameTypeMeetInOneRoom) {
    std::string first = Match(ada, "CEAAxyAB", "2");
    EXPECT_EQ(first, "CEAAxyAB");
    EXPECT_EQ(Match(bob, "CEAAzzAC", "2"), first);
    EXPECT_EQ(Match(bob, "CEAAzzAC", "2"), first);  // a retry keeps the room
    Login cy = SignIn("mob@cy", "c");
    EXPECT_EQ(Match(cy, "EEAAqqAD", "4"), "EEAAqqAD");       // another game type
    EXPECT_EQ(Match(cy, "CEAAqqAE", "2", "3"), "CEAAqqAE");  // another region

    // An announced room wins over a gathering; one of a bot match, which is offline, is ignored.
    EXPECT_EQ(SendAs(ada, 1401, {{"key", "EDAAbbMe"}, {"srv", "1"}, {"gt", "4"}, {"ov", "1"}, {"accept", "0"}}).body,
              "0");
    EXPECT_EQ(Match(bob, "EEAAwwAF", "4"), "EEAAqqAD");
    EXPECT_EQ(SendAs(ada, 1401, {{"key", "EEAAbbMe"}, {"srv", "1"}, {"gt", "4"}, {"ov", "1"}, {"accept", "0"}}).body,
              "1");
    EXPECT_EQ(Match(bob, "EEAAwwAF", "4"), "EEAAbbMe");
    engine::Clock::Advance(30);
    EXPECT_EQ(Match(bob, "EEAAwwAF", "4"), "EEAAqqAD");  // the announcement ran out

    EXPECT_EQ(SendAs(ada, 1401, {{"drop", "0"}, {"key", first}, {"srv", "1"}}).body, "1");
    EXPECT_EQ(SendAs(bob, 1401, {{"drop", "0"}, {"key", first}, {"srv", "1"}}).body, "1");
    EXPECT_EQ(Match(cy, "CEAAnnAG", "2"), "CEAAnnAG");  // the queue is empty again
    EXPECT_EQ(SendAs(ada, 1401, {{"key", "!"}, {"srv", "1"}, {"gt", "2"}}).body, "error");
}

TEST_F(SocialTest, TheLoginListsTheRegionsAndPlayersMeetOnlyInThose) {
    options.regions = {{0, 0}, {1, 9940}};
    Restart();
    Login cy = cyOf();
    // The first region is on the port number at which the client reached the backend.
    EXPECT_EQ(engine::WriteJson(cy.reply["rgn"]), R"([["eu",0],["us",9940]])");
    EXPECT_EQ(Match(cy, "EEAAbbMe", "4", "1"), "EEAAbbMe");
    for (std::string_view unlisted : {"7", "4", "-1"})
        EXPECT_EQ(
            SendAs(cy, 1401, {{"key", "EEAAbbMe"}, {"srv", std::string(unlisted)}, {"gt", "4"}, {"ov", "1"}}).body,
            "error")
            << unlisted;
}

TEST_F(SocialTest, FriendListsNameThePlatformFriendsWhoPlay) {
    EXPECT_EQ(SendAs(ada, 905, {{"ids", "mob@bob^mob@nobody^mob@ada"}}).body, "1mob@bob^" + std::to_string(bob.id));
    EXPECT_EQ(SendAs(ada, 905, {}).body, "");
    SendAs(bob, 29, {{"c", "0;24"}});
    engine::Value profiles = Json(SendAs(ada, 906, {{"ids", std::to_string(bob.id) + ",999999"}}));
    ASSERT_EQ(profiles["p"].size(), 1u);
    EXPECT_EQ(profiles["p"][0]["name"].AsText(), "Bob");
    EXPECT_EQ(profiles["p"][0]["curchar"].AsText(), "0;24");
    EXPECT_EQ(profiles["p"][0]["level"].AsInt(), 1);
    EXPECT_EQ(SendAs(ada, 906, {{"ids", "1,x"}}).body, "error");

    engine::Value bans = Json(SendAs(ada, 1601, {{"t", "0"}}));
    EXPECT_TRUE(bans["ban"].isArray());
}

TEST_F(SocialTest, AFriendshipIsAskedAcceptedAndEndedOnBothSidesByThePlayersThemselves) {
    Login cy = cyOf();
    std::string a = std::to_string(ada.id), b = std::to_string(bob.id), c = std::to_string(cy.id);
    auto ask = [&](const Login& player, const std::string& other, std::string_view type = "") {
        wire::RequestFields fields{{"oid", other}};
        if (!type.empty()) fields["type"] = std::string(type);
        return SendAs(player, 907, fields).body;
    };
    // What the realtime server reads of the same store: a player's confirmed friends, who alone hear his presence.
    std::shared_ptr<BackendLoginCheck> realtime = BackendLoginCheck::Open(options.dataFolder / "backend.sqlite");
    ASSERT_TRUE(realtime);
    using Friends = std::set<std::string, std::less<>>;
    // Nobody accepts a request that was never sent, for himself or for another.
    EXPECT_EQ(ask(cy, a, "1"), "2");
    EXPECT_EQ(SendAs(ada, 905, {}).body, "");

    EXPECT_EQ(ask(ada, b), "3");
    EXPECT_EQ(ask(ada, b), "3");  // asking again changes nothing
    EXPECT_EQ(SendAs(ada, 905, {}).body, "3^" + b);
    EXPECT_EQ(SendAs(bob, 905, {}).body, "0^" + a);
    EXPECT_EQ(realtime->FriendsOf(a), Friends{});  // asked, not yet a friend
    EXPECT_EQ(realtime->FriendsOf(b), Friends{});
    EXPECT_EQ(ask(ada, b, "1"), "3");  // the asker cannot accept his own request
    EXPECT_EQ(ask(cy, b, "1"), "2");
    EXPECT_EQ(ask(bob, a, "1"), "1");
    EXPECT_EQ(SendAs(ada, 905, {}).body, "1mob@bob^" + b);
    EXPECT_EQ(SendAs(bob, 905, {}).body, "1mob@ada^" + a);
    EXPECT_EQ(realtime->FriendsOf(a), Friends{b});
    EXPECT_EQ(realtime->FriendsOf(b), Friends{a});
    // The platform's friend already listed is not listed twice; only friends are told a user id.
    EXPECT_EQ(ask(cy, a), "3");
    EXPECT_EQ(SendAs(ada, 905, {{"ids", "mob@bob"}}).body, "1mob@bob^" + b + "^0^" + c);

    EXPECT_EQ(ask(bob, a, "2"), "2");
    EXPECT_EQ(SendAs(ada, 905, {}).body, "2^" + b + "^0^" + c);
    EXPECT_EQ(realtime->FriendsOf(a), Friends{});  // ended on both sides
    EXPECT_EQ(realtime->FriendsOf(b), Friends{});
    EXPECT_EQ(ask(ada, c, "2"), "2");  // a refused request
    EXPECT_EQ(SendAs(cy, 905, {}).body, "2^" + a);
    EXPECT_EQ(ask(cy, a), "3");   // and asked again
    EXPECT_EQ(ask(ada, c), "1");  // meets the request waiting for him
    EXPECT_EQ(realtime->FriendsOf(c), Friends{a});
    EXPECT_EQ(realtime->FriendsOf("x"), Friends{});

    EXPECT_EQ(ask(ada, a), "2");
    EXPECT_EQ(ask(ada, "999999"), "2");  // no such player, such as a bot
    EXPECT_EQ(ask(ada, "x"), "error");
    EXPECT_EQ(ask(ada, b, "3"), "error");
}

TEST_F(SocialTest, AFloodOfQueuesIsBoundedAndGoesWhenItRunsOut) {
    auto announce = [&](int version, std::string_view room = "EEAAbbMe") {
        return SendAs(ada, 1401,
                      {{"key", std::string(room)},
                       {"srv", "1"},
                       {"gt", "4"},
                       {"ov", std::to_string(version)},
                       {"accept", "0"}})
            .body;
    };
    auto match = [&](int version, std::string_view key) {
        return Json(SendAs(
            bob, 1401, {{"key", std::string(key)}, {"srv", "1"}, {"gt", "2"}, {"ov", std::to_string(version)}}))["key"]
            .ToString();
    };
    // Each version is a queue of its own: past the bound a new one is not kept.
    for (int version = 0; version < 1024; ++version) ASSERT_EQ(announce(version), "1") << version;
    EXPECT_EQ(announce(5000), "0");
    EXPECT_EQ(announce(7), "1");  // a queue that is kept takes its room again
    for (int version = 0; version < 1024; ++version) ASSERT_EQ(match(version, "CEAAxyAB"), "CEAAxyAB");
    EXPECT_EQ(match(5000, "CEAAzzAC"), "CEAAzzAC");
    EXPECT_EQ(Match(ada, "CEAAqqAD", "2"), "CEAAxyAB");  // version "1", kept
    // Rooms and gatherings that ran out take their queues with them.
    engine::Clock::Advance(61);
    EXPECT_EQ(announce(5000), "1");
    EXPECT_EQ(match(5001, "CEAAzzAD"), "CEAAzzAD");
    EXPECT_EQ(match(5002, "CEAAzzAE"), "CEAAzzAE");
    EXPECT_EQ(Match(ada, "CEAAqqAF", "2", "1"), "CEAAqqAF");
    EXPECT_EQ(Match(cyOf(), "CEAAqqAG", "2", "1"), "CEAAqqAF");
    // Keys and versions longer than any the game makes are refused.
    EXPECT_EQ(announce(1, "EEAAbbMe" + std::string(100, 'x')), "error");
    EXPECT_EQ(SendAs(ada, 1401, {{"key", "EEAAbbMe"}, {"srv", "1"}, {"gt", "4"}, {"ov", std::string(100, '1')}}).body,
              "error");
}

TEST_F(SocialTest, ASquadIsOpenedByItsMasterAndJoinedByItsCode) {
    EXPECT_EQ(SendAs(bob, 2100, {{"key", "abcd"}, {"master", "0"}}).body, "0");
    EXPECT_EQ(SendAs(ada, 2100, {{"key", "abcd"}, {"master", "1"}}).body, std::to_string(ada.id));
    EXPECT_EQ(SendAs(bob, 2100, {{"key", "ABCD"}, {"master", "0"}}).body, std::to_string(ada.id));
    EXPECT_EQ(SendAs(bob, 2100, {{"key", "ABCD"}, {"master", "1"}}).body, "0");  // another's code
    EXPECT_EQ(SendAs(bob, 2100, {{"key", ""}, {"master", "1"}}).body, "error");
    // A master holds one code: a new one lets the last go. Codes longer than the game makes are not kept.
    EXPECT_EQ(SendAs(ada, 2100, {{"key", "efgh"}, {"master", "1"}}).body, std::to_string(ada.id));
    EXPECT_EQ(SendAs(bob, 2100, {{"key", "ABCD"}, {"master", "0"}}).body, "0");
    EXPECT_EQ(SendAs(bob, 2100, {{"key", "EFGH"}, {"master", "0"}}).body, std::to_string(ada.id));
    EXPECT_EQ(SendAs(bob, 2100, {{"key", std::string(33, 'Q')}, {"master", "1"}}).body, "0");
    EXPECT_EQ(SendAs(bob, 2100, {{"key", std::string(32, 'Q')}, {"master", "1"}}).body, std::to_string(bob.id));
    // The codes are stored: a restarted backend still knows them.
    Restart();
    EXPECT_EQ(SendAs(bob, 2100, {{"key", "efgh"}, {"master", "0"}}).body, std::to_string(ada.id));
    engine::Clock::Advance(2 * 24 * 3600);
    EXPECT_EQ(SendAs(bob, 2100, {{"key", "EFGH"}, {"master", "0"}}).body, "0");
}

// A squad's master asks once for all his members, who take as many places of one gathering; only a master who
// opened a squad may ask for more than his own place, and for no more than a squad holds.
TEST_F(SocialTest, ASquadTakesItsPlacesInOneGathering) {
    auto match = [&](const Login& player, std::string_view key, std::string_view count) {
        wire::RequestFields fields{{"key", std::string(key)}, {"srv", "1"}, {"gt", "4"}, {"ov", "1"}};
        if (!count.empty()) fields.emplace("cnt", std::string(count));
        return Json(SendAs(player, 1401, fields))["key"].ToString();
    };
    EXPECT_EQ(match(bob, "EEAAaaAA", "9"), "EEAAaaAA");  // no squad: one place
    ASSERT_EQ(SendAs(ada, 2100, {{"key", "SQUADAA"}, {"master", "1"}}).body, std::to_string(ada.id));
    EXPECT_EQ(match(ada, "EEAAbbAB", "5"), "EEAAaaAA");  // 1 + 5
    std::vector<Login> others;
    for (int i = 0; i < 4; ++i) others.push_back(SignIn("mob@p" + std::to_string(i), "p"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(match(others[static_cast<std::size_t>(i)], "EEAAccAC", ""), "EEAAaaAA");
    EXPECT_EQ(match(ada, "EEAAbbAB", "5"), "EEAAaaAA");  // a retry keeps his places
    // Ten places are taken: the next player gathers anew.
    Login late = SignIn("mob@late", "l");
    EXPECT_EQ(match(late, "EEAAddAD", ""), "EEAAddAD");
    // A squad of five fits beside him; then single players do, and a squad of three no longer.
    ASSERT_EQ(SendAs(bob, 2100, {{"key", "SQUADBB"}, {"master", "1"}}).body, std::to_string(bob.id));
    EXPECT_EQ(match(bob, "EEAAeeAE", "5"), "EEAAddAD");
    EXPECT_EQ(match(ada, "EEAAbbAB", "6"), "EEAAddAD");        // more than a squad holds: one place
    EXPECT_EQ(match(others[0], "EEAAffAF", "2"), "EEAAddAD");  // no master: one place
    EXPECT_EQ(SendAs(ada, 1401, {{"drop", "0"}, {"key", "EEAAddAD"}, {"srv", "1"}}).body, "1");
    EXPECT_EQ(match(others[1], "EEAAggAG", ""), "EEAAddAD");  // the dropped place is free again
    EXPECT_EQ(match(ada, "EEAAbbAB", "3"), "EEAAbbAB");       // eight taken: three do not fit
}

}  // namespace
}  // namespace services
