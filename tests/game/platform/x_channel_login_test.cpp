/*
 * Signs a player in through the channel, from the simulated SDK to a real backend on loopback.
 * Init starts the SDK, the user it gives is checked at the backend, and the check yields the
 * player id and secret that the game's own login request then uses. The fixture collects the
 * outcome, switch and logout callbacks as well as the log. Answers arrive only while frames run,
 * so each step waits by running frames.
 */
#include "game/platform/x_channel_login.h"

#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include "engine/base/bytes.h"
#include "engine/base/log.h"
#include "engine/host/credentials.h"
#include "game/platform/pub_sdk.h"
#include "services/backend/backend.h"
#include "services/publisher/simulated_sdk.h"
#include "services/wire/reply_container.h"
#include "services/wire/signature.h"
#include "tests/game/platform/data_folder_scope.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using testing::HasSubstr;
using testing::Not;

// The backend, the login and the test's own request all use this one key, and signatures match
// only while it is the same for all three.
constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";

/// A device of its own with the SDK started afresh, and a real backend on a free loopback port.
class XChannelLoginTest : public SceneTest {
protected:
    XChannelLoginTest() {
        // Listening begins before the backend and the SDK start, so their first lines are searched
        // for secrets too.
        listening = engine::ListenToLog([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        backend = services::Backend::Start(
            {.dataFolder = device.path() / "backend", .signingKey = std::string(kKey), .console = true});
        PubSDKApi::Restart();
        host = engine::Object::Create("platform")->Add<PubCallbackHolder>();
        // This flag is static and may still be set by an earlier test; cleared, a true can only
        // come from this login.
        User::IsLoginSuccess = false;
    }
    // The static SDK may still keep callbacks into this fixture, so they are dropped before its
    // members go.
    ~XChannelLoginTest() override { PubSDKApi::Restart(); }

    /// Signs in, as the platform's start-up would, and waits for the outcome.
    std::unique_ptr<XChannelLogin> StartLogin(std::string server = {}) {
        auto login = std::make_unique<XChannelLogin>(nullptr, host, server.empty() ? backend->address() : server,
                                                     std::string(kKey));
        login->Init([this](bool success) { outcomes.push_back(success); }, [this] { ++switches; },
                    [this] { ++logouts; });
        WaitForOutcome();
        return login;
    }
    // Waits for one more outcome than there was at the call. An outcome that came earlier does not
    // count, and after 300 frames it returns without failing, so the caller must check the
    // outcomes itself.
    void WaitForOutcome() {
        std::size_t before = outcomes.size();
        for (int frame = 0; frame < 300 && outcomes.size() == before; ++frame) RunFrames(1);
    }
    /// The game's login request with the identity that the check gave: the backend's id, or 0 when refused.
    std::int64_t LoginToBackend(const XChannelLogin& login) {
        std::string body = LoginAnswer(login);
        // The backend refuses a login with this bare word instead of a signed reply; a reply that
        // cannot be read gives 0 as well.
        if (body == "error") return 0;
        std::optional<engine::Value> reply = services::wire::ReadLoginReply(engine::AsBytes(body), kKey);
        return reply ? (*reply)["id"].AsInt64() : 0;
    }
    std::string LoginAnswer(const XChannelLogin& login) {
        services::wire::RequestFields fields{{"uid", login.playerUID.value_or("")},
                                             {"secret", login.secret.value_or("")},
                                             {"v", "1.01"},
                                             {"requestCode", "1"}};
        // The right side is evaluated first, so the signature covers the four fields above and not
        // an empty "sig" entry.
        fields["sig"] = services::wire::SignFields(fields, kKey);
        httplib::Params params(fields.begin(), fields.end());
        httplib::Result result = httplib::Client("127.0.0.1", backend->port()).Post("/mainScript.php", params);
        // A failed connection gives an empty text, which differs from the refusal "error".
        return result ? result->body : std::string();
    }

    // Declared before the backend, which keeps its data under this path: the members are destroyed
    // in reverse order, so the backend goes first.
    DataFolderScope device;
    std::unique_ptr<services::Backend> backend;
    engine::Ref<PubCallbackHolder> host;
    std::vector<bool> outcomes;
    int switches = 0;
    int logouts = 0;
    std::vector<std::string> log;
    engine::Subscription listening;
};

TEST_F(XChannelLoginTest, AFreshDeviceSignsInWithoutAskingAndTheNextStartIsTheSameAccount) {
    std::unique_ptr<XChannelLogin> login = StartLogin();
    ASSERT_EQ(outcomes, std::vector<bool>{true});
    std::string uid = engine::Credentials::Get("publisher.uid").value_or("");
    ASSERT_FALSE(uid.empty());
    // The game's player id is the publisher's uid behind the channel prefix "chn@".
    EXPECT_EQ(login->playerUID.value_or(""), "chn@" + uid);
    EXPECT_EQ(login->secret.value_or("").size(), 32u);
    EXPECT_THAT(login->defaultNickname.value_or(""), testing::StartsWith("Player "));
    EXPECT_TRUE(User::IsLoginSuccess);
    EXPECT_EQ(User::pubUser().uid, uid);
    EXPECT_EQ(User::pubRole().roleId, uid + "-v1");
    EXPECT_EQ(User::pubRole().serverId, "2");
    EXPECT_EQ(User::pubRole().roleLevel, "116");
    std::int64_t account = LoginToBackend(*login);
    EXPECT_GT(account, 0);

    // Stands for a new start of the game: the SDK begins again but the device keeps its stored
    // credentials, which is why the same account returns.
    PubSDKApi::Restart();
    std::unique_ptr<XChannelLogin> again = StartLogin();
    ASSERT_EQ(outcomes, (std::vector<bool>{true, true}));
    EXPECT_EQ(again->playerUID.value_or(""), login->playerUID.value_or(""));
    EXPECT_NE(again->secret.value_or(""), login->secret.value_or(""));
    // The new secret must lead to the same backend account, and only after that is the first
    // login's secret tried again.
    EXPECT_EQ(LoginToBackend(*again), account);
    EXPECT_EQ(LoginAnswer(*login), "error");  // each check gives a new secret
    EXPECT_EQ(logouts + switches, 0);
}

TEST_F(XChannelLoginTest, ALogoutOffersTheAccountAndCancellingRejectsTheLogin) {
    std::unique_ptr<XChannelLogin> login = StartLogin();
    std::string playerUID = login->playerUID.value_or("");
    login->Logout();
    // No outcome is due here, because the SDK is waiting for a choice of account. The wait runs
    // through its 300 frames and gives the logout time to arrive.
    WaitForOutcome();
    EXPECT_EQ(logouts, 1);
    ASSERT_NE(PubSDKApi::client(), nullptr);
    // The reference stays good only until the next restart, which replaces the client that holds
    // the SDK.
    services::publisher::SimulatedSdk& sdk = PubSDKApi::client()->sdk();
    ASSERT_TRUE(sdk.choosingAccount());
    sdk.CancelChoice();
    WaitForOutcome();
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(User::IsLoginSuccess);
    EXPECT_THAT(log, testing::Contains("LOGIN_CANCEL"));

    // The login menu starts another: the account is offered again, and choosing it signs in.
    login->Init([](bool) {}, {}, {});
    RunFrames(1);
    ASSERT_TRUE(sdk.choosingAccount());
    sdk.ChooseAccount(0);
    WaitForOutcome();
    // The second Init was given callbacks that record nothing, yet the new true is counted here:
    // the callbacks from the first Init stay in use.
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(login->playerUID.value_or(""), playerUID);
    EXPECT_GT(LoginToBackend(*login), 0);
}

TEST_F(XChannelLoginTest, ASdkThatFailsToStartOrACheckWithoutAnswerEndsInARejectedLogin) {
    // The SDK reports a failed start at once.
    struct FailingClient : PubClient {
        std::optional<std::string> invoke(std::string_view api, std::string_view json) override {
            PubParam param(json);
            if (api == "setCallbackInitState") {
                // This answers while the invoker's own call is still running, so the callback must
                // be kept before the client is called, or this answer would find none.
                invoker->onCallbackDefault(R"({"code":-1,"msg":"no SDK","_id_":")" + param.get("_id_").value_or("") +
                                           "\"}");
            }
            return std::nullopt;
        }
        bool isSupport(std::string_view) override { return true; }
        bool setCallbackDefault(std::string_view, std::string_view) override { return true; }
        // Gives the client its way back to the invoker; without it the failed start could not be
        // reported.
        void setInvoker(PubInvoker& given) override { invoker = &given; }
        PubInvoker* invoker = nullptr;
    };
    PubSDKApi::Restart(std::make_unique<FailingClient>());
    // The returned login is dropped at once, as only the recorded outcome matters here.
    StartLogin();
    EXPECT_EQ(outcomes, std::vector<bool>{false});

    // Nothing listens where the backend should be.
    PubSDKApi::Restart();
    // The SDK part succeeds this time and the check at the backend is what fails; no player id may
    // be left behind.
    std::unique_ptr<XChannelLogin> login = StartLogin("http://127.0.0.1:1/");
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
    EXPECT_TRUE(login->playerUID.value_or("").empty());
    EXPECT_FALSE(User::IsLoginSuccess);
}

TEST_F(XChannelLoginTest, NoLogLineHoldsTheChannelCredentialOrTheLoginSecret) {
    std::unique_ptr<XChannelLogin> login = StartLogin();
    // Copied now, because the second sign-in puts a new secret into the same login object.
    std::string firstSecret = login->secret.value_or("");
    login->Logout();
    WaitForOutcome();
    PubSDKApi::client()->sdk().ChooseAccount(0);
    WaitForOutcome();
    ASSERT_EQ(outcomes, (std::vector<bool>{true, true}));

    std::string ext = engine::Credentials::Get("publisher.ext").value_or("");
    // An empty text is part of any line, so the search below says something only if the secrets
    // are not empty.
    ASSERT_FALSE(ext.empty());
    ASSERT_FALSE(firstSecret.empty());
    // Shows that the check request was logged at all; otherwise an empty log would pass the
    // search.
    EXPECT_THAT(log, testing::Contains(HasSubstr("pubsdk: get ")));
    for (const std::string& line : log) {
        // The credential is searched for in its escaped form too, since that is how it would
        // appear inside an address.
        for (const std::string& secret : {ext, DemoUtil::UrlEncode(ext), firstSecret, login->secret.value_or("")}) {
            EXPECT_THAT(line, Not(HasSubstr(secret)));
        }
    }
}

}  // namespace
}  // namespace velk
