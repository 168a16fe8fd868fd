/*
 * Plays the game's side of both logins for the tests. Backend requests go through PostSigned,
 * which signs the form fields and posts them; SignInAt reads the id and token from the reply, and
 * SendAt uses them for later numbered requests. RealtimeLoginAt connects a realtime client, logs
 * in with a text such as LoginText builds, and turns the outcome into a string. The realtime
 * client advances only while PumpUntil runs it.
 */
#include "tests/services/service_login.h"

#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <thread>

#include "engine/base/clock.h"
#include "engine/base/text.h"
#include "services/wire/reply_container.h"
#include "services/wire/signature.h"
#include "tests/services/realtime/realtime_fixture.h"

namespace services {
namespace {

// The condition is tested before the clock, so one that already holds succeeds without any
// pumping. False means that the wall clock moved more than 5 past the start first.
bool PumpUntil(realtime::HeardClient& heard, const std::function<bool()>& done) {
    for (double deadline = engine::Clock::Wall() + 5; !done();) {
        if (engine::Clock::Wall() > deadline) return false;
        heard.client.ProcessEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

std::optional<BackendAnswer> PostSigned(const std::string& host, int port, std::string_view signingKey,
                                        wire::RequestFields fields) {
    // The right side is evaluated first, so the signature covers the fields as they are before
    // "sig" joins them.
    fields["sig"] = wire::SignFields(fields, signingKey);
    httplib::Params params(fields.begin(), fields.end());
    httplib::Result result = httplib::Client(host, port).Post("/mainScript.php", params);
    if (!result) return std::nullopt;
    return BackendAnswer{result->status, result->body};
}

}  // namespace

BackendLogin SignInAt(const std::string& host, int port, std::string_view signingKey, std::string_view uid,
                      std::string_view secret) {
    std::optional<BackendAnswer> answer =
        PostSigned(host, port, signingKey,
                   {{"requestCode", "1"}, {"uid", std::string(uid)}, {"secret", std::string(secret)}, {"v", "1"}});
    if (!answer) return {};
    std::optional<engine::Value> reply = wire::ReadLoginReply(engine::AsBytes(answer->body), signingKey);
    if (!reply) return {};
    // The new login gets its own counter at 0, so its first form is number 1.
    return {(*reply)["id"].AsInt64(), (*reply)["token"].AsText()};
}

std::optional<BackendAnswer> SendAt(const std::string& host, int port, std::string_view signingKey,
                                    const BackendLogin& login, int code, wire::RequestFields fields) {
    fields["requestCode"] = std::to_string(code);
    fields["id"] = std::to_string(login.id);
    fields["token"] = login.token;
    // try_emplace keeps a number that the caller put in, but its argument is evaluated either way:
    // with the counter at 4, it moves to 5 even when the caller's number is sent.
    fields.try_emplace(std::string(wire::kFormNumberField), std::to_string(++*login.lastForm));
    return PostSigned(host, port, signingKey, std::move(fields));
}

std::string LoginText(std::int64_t id, std::string_view token) {
    // Token and address are encoded so that a character such as & or = in them cannot split the
    // text into other fields.
    return fmt::format("id={}&uid=u1&token={}&v=1.0&from={}", id, engine::UrlEncode(token),
                       engine::UrlEncode("http://127.0.0.1:1/mainScript.php"));
}

std::string RealtimeLoginAt(const std::string& host, int port, const std::string& get) {
    realtime::HeardClient heard;
    heard.client.Connect({.host = host, .port = port, .zone = "velk"});
    if (!PumpUntil(heard, [&] { return heard.client.IsConnected(); })) return "not connected";
    heard.client.Login("guest", "velk", engine::Table{{"t", std::uint8_t{0}}, {"get", get}});
    // Either event ends the wait, so a refusal is reported at once instead of running into the
    // deadline.
    if (!PumpUntil(heard, [&] { return heard.Count("login") + heard.Count("loginError") > 0; })) return "no answer";
    if (!heard.Count("login")) return "loginError";
    return heard.client.MySelf() ? heard.client.MySelf()->name : "nobody";
}

}  // namespace services
