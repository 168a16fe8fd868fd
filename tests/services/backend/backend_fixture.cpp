/*
 * Runs a Backend inside the test process and talks to it over HTTP on 127.0.0.1. The constructor
 * prepares the clock, the options and the payment service, and Restart starts the backend from
 * those options, so a test that changes them must call Restart again. SignIn yields the Login that
 * SendAs turns into session fields; from there a request passes through Send, which signs it, and
 * Post, which delivers it. Get carries the requests whose fields travel in the query.
 */
#include "tests/services/backend/backend_fixture.h"

#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include "engine/base/clock.h"
#include "engine/base/text.h"
#include "services/publisher/payment_service.h"
#include "services/wire/reply_container.h"

namespace services {
namespace {

httplib::Params ParamsOf(const wire::RequestFields& fields) {
    httplib::Params params;
    for (const auto& [key, value] : fields) params.emplace(key, value);
    return params;
}

HttpReply ReplyOf(const httplib::Result& result) {
    // A failed request holds no response, so the result may be dereferenced only after this check.
    return result ? HttpReply{result->status, result->body} : HttpReply{};
}

}  // namespace

BackendTest::BackendTest() {
    // Comes before both services start, so that they begin at kTestStart.
    engine::Clock::MakeVirtual(kTestStart);
    options = {
        .dataFolder = folder.path() / "backend",
        .signingKey = std::string(kTestKey),
        .console = true,
        .settings = TestSettings(),
        .prices = GamePrices(),
    };
    EXPECT_TRUE(publisher::ServePaymentsBeside(options));
    Restart();
}

// Members end in reverse order, so the backend goes before the folder that holds its data.
BackendTest::~BackendTest() = default;

std::shared_ptr<const PriceList> BackendTest::GamePrices() {
    static const std::shared_ptr<const PriceList> prices = [] {
        std::shared_ptr<const PriceList> offered = OfferedPrices();
        if (!offered) return offered;
        // The offered list is shared by the whole process, so the offers are cleared in a copy.
        auto plain = std::make_shared<PriceList>(*offered);
        plain->offers.clear();
        return std::shared_ptr<const PriceList>(std::move(plain));
    }();
    return prices;
}

std::shared_ptr<const PriceList> BackendTest::OfferedPrices() {
    static const std::shared_ptr<const PriceList> prices = [] {
        // Read once per process; a failed read is kept too, as null.
        std::optional<PriceList> read = ReadPriceList(engine::ProgramFolder() / "content");
        return read ? std::make_shared<const PriceList>(std::move(*read)) : nullptr;
    }();
    return prices;
}

BackendSettings BackendTest::TestSettings() {
    // Tests count from these amounts: 300 silver plus a battle's bound of 500 is the 800 they
    // expect.
    return {
        .newPlayer = {.silver = 300,
                      .gold = 7,
                      .skin = 2,
                      .weapons = {0, 5},
                      .quickSlots = {5, 0},
                      .items = {{3, 4}},
                      .skins = {2},
                      .avatars = {1}},
        .losePoints = {.endGameAccrue = 1, .kdAccrue = 0.5f, .botMatchThreshold = 3, .maximum = 6},
    };
}

void BackendTest::Restart() {
    // Without this the new backend would start on the same data folder while the old one still
    // ran.
    backend.reset();
    backend = Backend::Start(options);
    ASSERT_TRUE(backend);
}

HttpReply BackendTest::Send(int code, wire::RequestFields fields) {
    fields["requestCode"] = std::to_string(code);
    // Signed last, so that the signature covers "requestCode" too.
    fields["sig"] = wire::SignFields(fields, kTestKey);
    return Post(fields);
}

HttpReply BackendTest::Post(const wire::RequestFields& fields) {
    // The port is asked for on each call, as a restart may change it.
    httplib::Client client("127.0.0.1", backend->port());
    return ReplyOf(client.Post("/mainScript.php", ParamsOf(fields)));
}

HttpReply BackendTest::PostBody(const std::string& body) {
    httplib::Client client("127.0.0.1", backend->port());
    return ReplyOf(client.Post("/mainScript.php", body, "application/x-www-form-urlencoded"));
}

HttpReply BackendTest::Get(std::string_view script, const wire::RequestFields& query) {
    httplib::Client client("127.0.0.1", backend->port());
    std::string path = "/" + std::string(script);
    char separator = '?';
    for (const auto& [key, value] : query) {
        // Fields a=1 and b=2 become "?a=1&b=2"; an empty query adds nothing.
        path += separator + engine::UrlEncode(key) + "=" + engine::UrlEncode(value);
        separator = '&';
    }
    return ReplyOf(client.Get(path));
}

HttpReply BackendTest::ChannelCheck(wire::RequestFields query) {
    query["sig"] = wire::SignFields(query, kTestKey);
    return Get("pubapi.php", query);
}

BackendTest::Login BackendTest::SignIn(std::string_view uid, std::string_view secret, wire::RequestFields more) {
    more["uid"] = std::string(uid);
    more["secret"] = std::string(secret);
    more["v"] = "1.01";
    HttpReply reply = Send(1, more);
    Login login{.body = reply.body};
    // When the reply can't be read, id stays 0 and token empty, and body still shows the answer.
    if (std::optional<engine::Value> merged = wire::ReadLoginReply(engine::AsBytes(reply.body), kTestKey)) {
        login.reply = *merged;
        login.id = merged->operator[]("id").AsInt64();
        login.token = merged->operator[]("token").AsText();
    }
    return login;
}

HttpReply BackendTest::SendAs(const Login& login, int code, wire::RequestFields fields) {
    fields["id"] = std::to_string(login.id);
    fields["token"] = login.token;
    // The counter moves even when the fields bring their own number: after form 1, such a request
    // uses up 2 and the next sends 3.
    fields.try_emplace(std::string(wire::kFormNumberField), std::to_string(++*login.lastForm));
    return Send(code, std::move(fields));
}

engine::Value BackendTest::RowOf(std::string_view uid, std::string_view secret) {
    return SignIn(uid, secret).reply["r"];
}

}  // namespace services
