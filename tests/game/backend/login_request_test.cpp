/*
 * Drives the client's login twice over: against a scripted backend that keeps what was posted, and
 * against a real one that answers. The first test compares the form fields sent for two
 * identities; the second reads the replies with the key that both sides share, using a right, a
 * wrong and again the right secret. Both end by checking that no secret turns up in the lines that
 * LinesHolding searches.
 */
#include "engine/base/files.h"
#include "game/backend/server_script.h"
#include "services/backend/backend.h"
#include "services/wire/reply_container.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

namespace wire = services::wire;
using testing::Contains;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// The parameters are a multimap, which gives its keys in sorted order and repeats a key that was
// sent twice, so the comparison catches doubled fields as well.
std::vector<std::string> KeysOf(const httplib::Params& params) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : params) keys.push_back(key);
    return keys;
}

TEST_F(BackendClientTest, TheLoginSendsThePlatformValuesThatItHasAndNoTokenOrIdAtFirst) {
    LoginIdentity guest{.playerUID = "mob@guest", .platformName = "mobile", .secret = "s1"};
    // The fields that the guest leaves unset are what add guid, newname, ref and session_key to
    // the expected keys; sex, age and sn are sent for both.
    LoginIdentity moved{.playerUID = "mob@ada",
                        .prewUID = "mob@guest",
                        .defaultNickname = "Ada",
                        .platformName = "steam",
                        .sn = snType::steam,
                        .sex = 2,
                        .age = 30,
                        .sessionKey = "k",
                        .secret = "s2",
                        .refSite = "friend"};
    const struct {
        std::string_view what;
        LoginIdentity identity;
        std::vector<std::string> keys;  // in byte order
        std::string snt;
    } cases[] = {
        {"a guest",
         guest,
         {"age", "b", "pt", "requestCode", "secret", "sex", "sig", "sn", "snt", "uid", "v"},
         "mobile"},
        {"a player who moved",
         moved,
         {"age", "b", "guid", "newname", "pt", "ref", "requestCode", "secret", "session_key", "sex", "sig", "sn", "snt",
          "uid", "v"},
         "steam"},
    };
    ScriptedBackend backend;
    PointAt(backend.address());
    for (const auto& [what, identity, keys, snt] : cases) {
        server->LoadPlayersParams(identity, {}, {});
        RunFrames(3);
        // The backend gathers the posts of both cases, so the last one belongs to the login just
        // made.
        std::vector<httplib::Params> posts = backend.posts();
        ASSERT_FALSE(posts.empty()) << what;
        const httplib::Params& sent = posts.back();
        EXPECT_THAT(KeysOf(sent), ElementsAreArray(keys)) << what;
        // The code is 1 for the second login as well, so it does not count logins.
        EXPECT_EQ(sent.find("requestCode")->second, "1") << what;
        EXPECT_EQ(sent.find("v")->second, "1.01") << what;
        EXPECT_EQ(sent.find("b")->second, "808") << what;
        EXPECT_EQ(sent.find("pt")->second, "Android") << what;
        EXPECT_EQ(sent.find("snt")->second, snt) << what;
        EXPECT_EQ(sent.find("secret")->second, *identity.secret) << what;
    }
    EXPECT_THAT(LinesHolding({"s1", "s2"}), IsEmpty());
}

TEST_F(BackendClientTest, TheLoginReplyPassesTheContainerCheckWithTheSharedKeyAndAWrongSecretChangesNothing) {
    engine::TemporaryFolder folder;
    std::unique_ptr<services::Backend> backend = services::Backend::Start({
        .dataFolder = folder.path(),
        .signingKey = std::string(kClientKey),
        .settings = {.newPlayer = {.silver = 300},
                     .losePoints = {.endGameAccrue = 1, .kdAccrue = 0.5f, .botMatchThreshold = 3, .maximum = 6}},
    });
    ASSERT_TRUE(backend);
    PointAt(backend->address());

    // The callbacks refer to locals, so the frames that deliver the answer must run before the
    // return. An empty result means that no answer came: an answer that cannot be read fails the
    // comparison of answered with reply.
    auto login = [&](std::string secret) {
        std::optional<engine::Value> reply;
        bool answered = false;
        LoginIdentity identity{.playerUID = "mob@ada", .platformName = "mobile", .secret = std::move(secret)};
        server->LoadPlayersParams(identity, ServerCallbackBytes([&](engine::ByteView bytes) {
                                      answered = true;
                                      reply = wire::ReadLoginReply(bytes, server->signingKey());
                                  }),
                                  ServerCallback([](const std::string& error) { ADD_FAILURE() << error; }));
        RunFrames(3);
        EXPECT_EQ(answered, reply.has_value());
        return reply;
    };

    // The first login under this UID creates the account and ties the secret to it.
    std::optional<engine::Value> first = login("right-secret-1");
    ASSERT_TRUE(first);
    std::int64_t id = (*first)["id"].AsInt64();
    EXPECT_GT(id, 0);
    EXPECT_FALSE((*first)["token"].AsText().empty());
    EXPECT_EQ((*first)["price"].kind(), engine::Value::Kind::Table);

    // The backend's "error" never reaches the login's callback; the server-error screen opens instead.
    EXPECT_FALSE(login("wrong-secret-2"));
    EXPECT_TRUE(holder->isError);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Server Error: ")));

    // The same id shows that the refused attempt neither replaced the account nor its secret.
    std::optional<engine::Value> again = login("right-secret-1");
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)["id"].AsInt64(), id);
    EXPECT_THAT(LinesHolding({"right-secret-1", "wrong-secret-2", (*again)["token"].AsText()}), IsEmpty());
}

}  // namespace
}  // namespace velk
