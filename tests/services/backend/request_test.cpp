/*
 * Sends requests to a running backend over HTTP and compares the answers, from the signature check
 * through the token check to repeated fields and oversized bodies. Signed makes the fields for
 * requests that go out as they stand through Post, Get or PostBody, while Send and SendAs need no
 * signature from the test. A refusal mostly comes as the body "error" under status 200, so the
 * tests look at the body; the oversized request alone is checked for another status.
 */
#include "engine/base/text.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

using RequestTest = BackendTest;

wire::RequestFields Signed(wire::RequestFields fields, std::string_view key = kTestKey) {
    // The right side of the assignment is evaluated first, so the signature covers the fields as
    // they were before sig joined them.
    fields["sig"] = wire::SignFields(fields, key);
    return fields;
}

TEST_F(RequestTest, OnlySignedKnownRequestsAreAnswered) {
    const struct {
        std::string_view what;
        wire::RequestFields fields;
        std::string_view answer;
    } cases[] = {
        {"signed", Signed({{"requestCode", "32"}}), "1"},
        {"another key", Signed({{"requestCode", "32"}}, "ffeeddccbbaa99887766554433221100"), "error"},
        {"no signature", {{"requestCode", "32"}}, "error"},
        {"a changed field",
         [] {
             // The signature is made over a = 1, so the later 2 no longer matches it.
             wire::RequestFields fields = Signed({{"requestCode", "32"}, {"a", "1"}});
             fields["a"] = "2";
             return fields;
         }(),
         "error"},
        {"an added field",
         [] {
             wire::RequestFields fields = Signed({{"requestCode", "32"}});
             fields["a"] = "1";
             return fields;
         }(),
         "error"},
        {"an unknown code", Signed({{"requestCode", "31999"}}), "error"},
        {"no code", Signed({{"a", "1"}}), "error"},
        {"a code that is no number", Signed({{"requestCode", "3x"}}), "error"},
    };
    for (const auto& [what, fields, answer] : cases) {
        HttpReply reply = Post(fields);
        EXPECT_EQ(reply.status, 200) << what;
        EXPECT_EQ(reply.body, answer) << what;
    }
}

TEST_F(RequestTest, PlayerRequestsNeedTheIdAndTokenOfTheLastLogin) {
    Login ada = SignIn("mob@ada", "a");
    Login bob = SignIn("mob@bob", "b");
    ASSERT_GT(ada.id, 0);
    ASSERT_GT(bob.id, 0);
    // Ids travel as text; the refused requests below build on this one, as with the "x" added to
    // it.
    std::string adaId = std::to_string(ada.id);

    HttpReply money = SendAs(ada, 8);
    std::vector<std::string> fields = engine::Split(money.body, '^');
    ASSERT_EQ(fields.size(), 6u) << money.body;
    EXPECT_EQ(fields[2], "300");
    EXPECT_EQ(fields[3], "7");
    EXPECT_EQ(fields[5], std::to_string(static_cast<std::int64_t>(kTestStart)));
    // The answer's signature is bound to the player: the same body and key fail with Bob's id.
    EXPECT_TRUE(wire::HasValidAnswerSignature(money.body, ada.id, kTestKey));
    EXPECT_FALSE(wire::HasValidAnswerSignature(money.body, bob.id, kTestKey));

    const struct {
        std::string_view what;
        wire::RequestFields fields;
    } refused[] = {
        {"no token", {{"id", adaId}}},
        {"no id", {{"token", ada.token}}},
        {"an empty token", {{"id", adaId}, {"token", ""}}},
        {"another player's token", {{"id", adaId}, {"token", bob.token}}},
        {"an id that is no number", {{"id", adaId + "x"}, {"token", ada.token}}},
        {"an unknown id", {{"id", "999"}, {"token", ada.token}}},
    };
    for (const auto& [what, request] : refused) EXPECT_EQ(Send(8, request).body, "error") << what;

    // A new login replaces the token.
    Login again = SignIn("mob@ada", "a");
    // The variable ada still holds the token of the first login; only again holds the new one.
    EXPECT_EQ(Send(8, {{"id", adaId}, {"token", ada.token}}).body, "error");
    EXPECT_NE(SendAs(again, 8).body, "error");
}

TEST_F(RequestTest, ThePresenceProbeIsASignedGetWithoutAToken) {
    Login ada = SignIn("mob@ada", "a");
    std::string id = std::to_string(ada.id);
    EXPECT_EQ(Get("mainScript.php", Signed({{"id", id}, {"requestCode", "32"}})).body, "1");
    EXPECT_EQ(Get("mainScript.php", {{"id", id}, {"requestCode", "32"}, {"sig", "0"}}).body, "error");
    EXPECT_EQ(Get("mainScript.php", Signed({{"id", "999"}, {"requestCode", "32"}})).body, "error");
    // Signature, id and token are all right here, yet code 8 gets no answer by GET.
    EXPECT_EQ(Get("mainScript.php", Signed({{"id", id}, {"requestCode", "8"}, {"token", ada.token}})).body, "error");
    // The error screen's probe comes as a POST, perhaps before any login.
    EXPECT_EQ(Send(32, {}).body, "1");
}

TEST_F(RequestTest, AFieldSentTwiceIsRefused) {
    wire::RequestFields fields = Signed({{"requestCode", "32"}});
    std::string body;
    // The fields hold a key only once, so the body is written by hand. The closing "&" of each
    // pair lets a second requestCode follow the signed 32.
    for (const auto& [key, value] : fields) body += key + "=" + engine::UrlEncode(value) + "&";
    body += "requestCode=1";
    EXPECT_EQ(PostBody(body).body, "error");
}

TEST_F(RequestTest, APortInUseOrABadKeyStartsNothing) {
    BackendOptions taken = options;
    // A folder of its own leaves the port as the thing the two backends share.
    taken.dataFolder = folder.path() / "second";
    taken.port = backend->port();
    EXPECT_FALSE(Backend::Start(taken));
    // Port 0 asks the system for a free port, which leaves the key as the reason to refuse.
    taken.port = 0;
    taken.signingKey = "not a key";
    EXPECT_FALSE(Backend::Start(taken));
    // The failed starts must leave the first backend answering.
    EXPECT_EQ(Send(32, {}).body, "1");
}

TEST_F(RequestTest, AnOversizedRequestIsRefusedUnread) {
    // 2 << 20 is 2,097,152 bytes, two more with "a=". The 1000 bytes below pass, and show that the
    // backend still answers afterwards.
    EXPECT_EQ(PostBody("a=" + std::string(2 << 20, 'x')).status, 413);
    EXPECT_EQ(Send(32, {{"a", std::string(1000, 'x')}}).body, "1");
}

}  // namespace
}  // namespace services
