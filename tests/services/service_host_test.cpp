#include "services/service_host.h"

#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <gtest/gtest.h>

#include <thread>

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/text.h"
#include "services/wire/reply_container.h"
#include "services/wire/signature.h"
#include "tests/services/realtime/realtime_fixture.h"

namespace services {
namespace {

constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";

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
    std::string key = first->backend().signingKey();
    first->Stop();
    first->Stop();
    first = ServiceHost::Start(options);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->backend().signingKey(), key);
}

/// The services on a free port, a backend login over HTTP and realtime logins over UDP on that same port number.
class ServiceLoginTest : public testing::Test {
protected:
    ServiceLoginTest() {
        ServiceOptions options = EmbeddedServiceOptions(folder.path() / "services");
        options.signingKey = std::string(kKey);
        host = ServiceHost::Start(options);
    }
    ~ServiceLoginTest() override {
        if (host) host->Stop();
    }

    struct Login {
        std::int64_t id = 0;
        std::string token;
    };
    Login SignIn(std::string_view uid) {
        wire::RequestFields fields{{"requestCode", "1"}, {"uid", std::string(uid)}, {"secret", "s3cret"}, {"v", "1"}};
        fields["sig"] = wire::SignFields(fields, kKey);
        httplib::Params params(fields.begin(), fields.end());
        httplib::Result result = httplib::Client("127.0.0.1", host->port()).Post("/mainScript.php", params);
        if (!result) return {};
        std::optional<engine::Value> reply = wire::ReadLoginReply(engine::AsBytes(result->body), kKey);
        if (!reply) return {};
        return {(*reply)["id"].AsInt64(), (*reply)["token"].AsText()};
    }

    /// "login" with the user's name, "loginError", or nothing when neither came.
    std::string RealtimeLogin(const std::string& get) {
        realtime::HeardClient& heard = *clients.emplace_back(std::make_unique<realtime::HeardClient>());
        heard.client.Connect({.port = host->port(), .zone = "velk"});
        if (!PumpUntil(heard, [&] { return heard.client.IsConnected(); })) return "not connected";
        heard.client.Login("guest", "velk", engine::Table{{"t", std::uint8_t{0}}, {"get", get}});
        if (!PumpUntil(heard, [&] { return heard.Count("login") + heard.Count("loginError") > 0; })) return "no answer";
        if (!heard.Count("login")) return "loginError";
        return heard.client.MySelf() ? heard.client.MySelf()->name : "nobody";
    }

    static bool PumpUntil(realtime::HeardClient& heard, const std::function<bool()>& done) {
        for (double deadline = engine::Clock::Wall() + 5; !done();) {
            if (engine::Clock::Wall() > deadline) return false;
            heard.client.ProcessEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    engine::TemporaryFolder folder;
    std::unique_ptr<ServiceHost> host;
    std::vector<std::unique_ptr<realtime::HeardClient>> clients;
};

std::string Get(std::int64_t id, std::string_view token) {
    return fmt::format("id={}&uid=u1&token={}&v=1.0&from={}", id, engine::UrlEncode(token),
                       engine::UrlEncode("http://127.0.0.1:1/mainScript.php"));
}

TEST_F(ServiceLoginTest, ARealtimeLoginTakesTheTokenOfTheNewestBackendLogin) {
    ASSERT_TRUE(host);
    Login first = SignIn("u1");
    ASSERT_FALSE(first.token.empty());
    EXPECT_EQ(RealtimeLogin(Get(first.id, first.token)), std::to_string(first.id));

    Login second = SignIn("u1");
    ASSERT_EQ(second.id, first.id);
    ASSERT_NE(second.token, first.token);
    EXPECT_EQ(RealtimeLogin(Get(second.id, second.token)), std::to_string(second.id));
    EXPECT_EQ(RealtimeLogin(Get(first.id, first.token)), "loginError");

    // The token of one account does not log in another.
    Login other = SignIn("u2");
    ASSERT_NE(other.id, first.id);
    EXPECT_EQ(RealtimeLogin(Get(first.id, other.token)), "loginError");

    const std::string id = std::to_string(second.id);
    const std::string token = engine::UrlEncode(second.token);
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
