/*
 * Starts real service hosts in temporary folders and talks to them over loopback sockets. One port
 * number serves both the backend, over HTTP on TCP, and the realtime server, over UDP, and the
 * tests cover starting, stopping and a port that is already in use. ServiceLoginTest then follows
 * a player through both: SignIn gets an id and a token from the backend, and RealtimeLogin
 * presents them to the realtime server. The host has to be running before either helper is called.
 */
#include "services/service_host.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "tests/services/service_login.h"

namespace services {
namespace {

constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";

// The agreement's links open these pages at the backend's address.
TEST(ServiceHostTest, TheBackendServesTheContentsPagesByNameAndNothingElse) {
    engine::TemporaryFolder folder;
    ServiceOptions options = EmbeddedServiceOptions(folder.path() / "services");
    std::unique_ptr<ServiceHost> host = ServiceHost::Start(options);
    ASSERT_TRUE(host);
    httplib::Client client("127.0.0.1", host->backend().port());
    for (std::string page : {"agreement.html", "privacy.html"}) {
        httplib::Result answer = client.Get("/" + page);
        ASSERT_TRUE(answer) << page;
        EXPECT_EQ(answer->status, 200) << page;
        EXPECT_EQ(answer->body, engine::ReadFile(options.contentFolder / "pages" / page)) << page;
        EXPECT_THAT(answer->get_header_value("Content-Type"), testing::StartsWith("text/html")) << page;
    }
    // The second path names a file that exists under the content folder, but pages are served
    // directly below the root, so the folder's name in the path finds nothing. The third tries to
    // climb out of the pages folder.
    for (std::string other : {"/missing.html", "/pages/agreement.html", "/../config/backend.yaml"})
        EXPECT_EQ(client.Get(other)->status, 404) << other;
}

TEST(ServiceHostTest, TheEmbeddedServicesStartOnAFreeLoopbackPortAndStop) {
    engine::TemporaryFolder folder;
    ServiceOptions options = EmbeddedServiceOptions(folder.path() / "services");
    EXPECT_EQ(options.listenAddress, "127.0.0.1");
    EXPECT_TRUE(options.console);
    std::unique_ptr<ServiceHost> first = ServiceHost::Start(options);
    ASSERT_TRUE(first);
    std::unique_ptr<ServiceHost> second = ServiceHost::Start(EmbeddedServiceOptions(folder.path() / "other"));
    ASSERT_TRUE(second);
    EXPECT_GT(first->backend().port(), 0);
    EXPECT_NE(first->backend().port(), second->backend().port());
    EXPECT_EQ(first->backend().address(), "http://127.0.0.1:" + std::to_string(first->backend().port()) + "/");
    // Without a key of its own, each data folder keeps one.
    EXPECT_NE(first->backend().signingKey(), second->backend().signingKey());
    // The key is copied out before the stop, to compare it with that of a new host on the same
    // data folder.
    std::string key = first->backend().signingKey();
    first->Stop();
    // A second Stop must do no harm.
    first->Stop();
    // The new host starts before the assignment destroys the old one, so Stop itself must have let
    // go of whatever the two would share, such as the data folder.
    first = ServiceHost::Start(options);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->backend().signingKey(), key);
}

/// A UDP socket on a port that the system chose, for as long as it lives.
struct TakenUdpPort {
    // Binding to port 0 lets the system choose a free port, and getsockname then reads the choice
    // back into the same address. If a step fails, port stays 0, which the test checks for before
    // it goes on.
    TakenUdpPort() {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t length = sizeof(address);
        if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
    }
    ~TakenUdpPort() { close(socket); }

    // The leading :: is needed because the member hides the function of the same name. Both
    // members get their values before the constructor's body runs.
    int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    int port = 0;
};

TEST(ServiceHostTest, BothOrNeitherHaveThePortNumber) {
    engine::TemporaryFolder folder;
    ServiceOptions options = EmbeddedServiceOptions(folder.path() / "services");
    // Held by pointer so that the test can free the port halfway through, while the options keep
    // its number.
    auto taken = std::make_unique<TakenUdpPort>();
    ASSERT_GT(taken->port, 0);
    options.port = taken->port;
    std::vector<std::string> errors;
    // Declared after errors, so the listener goes away before the vector that it fills.
    engine::Subscription listening = engine::ListenToLog([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    EXPECT_FALSE(ServiceHost::Start(options));
    // Exactly one error line is expected, and it must name the UDP port: a TCP failure or a second
    // message would fail here.
    EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("UDP port")));
    // The backend let its TCP port go again.
    taken.reset();
    // The same number works once the socket is closed. Had the failed start kept its TCP port,
    // this one would fail as well.
    std::unique_ptr<ServiceHost> host = ServiceHost::Start(options);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->port(), options.port);
    host->Stop();
}

/// The services on a free port, with a key of their own.
class ServiceLoginTest : public testing::Test {
protected:
    ServiceLoginTest() {
        ServiceOptions options = EmbeddedServiceOptions(folder.path() / "services");
        // SignIn signs its requests and checks the replies with this same key, so the host must
        // not make up its own.
        options.signingKey = std::string(kKey);
        host = ServiceHost::Start(options);
    }
    ~ServiceLoginTest() override {
        if (host) host->Stop();
    }

    BackendLogin SignIn(std::string_view uid) { return SignInAt("127.0.0.1", host->port(), kKey, uid); }
    std::string RealtimeLogin(const std::string& get) { return RealtimeLoginAt("127.0.0.1", host->port(), get); }

    // The folder comes before the host so that it is destroyed after it; the host's data lies
    // inside.
    engine::TemporaryFolder folder;
    std::unique_ptr<ServiceHost> host;
};

TEST_F(ServiceLoginTest, ARealtimeLoginTakesTheTokenOfTheNewestBackendLogin) {
    ASSERT_TRUE(host);
    BackendLogin first = SignIn("u1");
    ASSERT_FALSE(first.token.empty());
    // A successful login answers with the user's name, which is the player id as text.
    EXPECT_EQ(RealtimeLogin(LoginText(first.id, first.token)), std::to_string(first.id));

    BackendLogin second = SignIn("u1");
    ASSERT_EQ(second.id, first.id);
    ASSERT_NE(second.token, first.token);
    // The newer token is tried before the older one, so the refusal that follows comes from the
    // second sign-in and not from a broken server.
    EXPECT_EQ(RealtimeLogin(LoginText(second.id, second.token)), std::to_string(second.id));
    EXPECT_EQ(RealtimeLogin(LoginText(first.id, first.token)), "loginError");

    // The token of one account does not log in another.
    BackendLogin other = SignIn("u2");
    ASSERT_NE(other.id, first.id);
    EXPECT_EQ(RealtimeLogin(LoginText(first.id, other.token)), "loginError");

    const std::string id = std::to_string(second.id);
    const std::string token = engine::UrlEncode(second.token);
    // Each text is wrong in one way: a missing or empty field, a changed token, an id not written
    // in its plain form (a leading 0 or +), a field given twice, or an id that the token does not
    // belong to. The id and token used here are still the valid pair of u1, because signing in u2
    // replaced nothing of that account.
    const std::vector<std::string> refused{
        "",
        "id=" + id,
        "token=" + token,
        "id=" + id + "&token=",
        "id=" + id + "&token=" + token + "x",
        "id=0" + id + "&token=" + token,
        "id=+" + id + "&token=" + token,
        "id=" + id + "&token=" + token + "&id=" + std::to_string(other.id),
        "id=" + id + "&token=" + token + "&token=" + engine::UrlEncode(other.token),
        "id=99999&token=" + token,
        "id=-1&token=" + token,
    };
    for (const std::string& get : refused) EXPECT_EQ(RealtimeLogin(get), "loginError") << get;
    // The fields may come in any order.
    EXPECT_EQ(RealtimeLogin("token=" + token + "&v=1&id=" + id), id);
}

}  // namespace
}  // namespace services
